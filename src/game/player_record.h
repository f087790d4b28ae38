// PLAYERS.DAT: 65-byte records of fixed-width, blank-padded text fields, one per
// player, numbered from 1.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velmorathane {

inline constexpr std::size_t kPlayerRecordLength = 65;
inline constexpr std::size_t kPlayerNameWidth = 30;
inline constexpr std::size_t kPlayerGoldWidth = 7;
inline constexpr std::size_t kPlayerExperienceWidth = 7;
inline constexpr std::size_t kPlayerLevelWidth = 10;
inline constexpr std::size_t kPlayerKingFlagWidth = 1;
inline constexpr std::size_t kPlayerDateWidth = 10;

inline constexpr std::size_t kPlayerNameOffset = 0;
inline constexpr std::size_t kPlayerGoldOffset = 30;
inline constexpr std::size_t kPlayerExperienceOffset = 37;
inline constexpr std::size_t kPlayerLevelOffset = 44;
inline constexpr std::size_t kPlayerKingFlagOffset = 54;
inline constexpr std::size_t kPlayerDateOffset = 55;

// The largest number a 7-character field holds; larger totals are stored as it.
inline constexpr double kLargestStoredNumber = 9999999.0;

// Each field as stored, at its full width (trailing blanks included).
struct PlayerRecord {
  std::string playerName;
  std::string gold;
  std::string experience;
  std::string levelTitle;
  std::string kingFlag;
  std::string lastPlayed;
};

// Splits a record; a short image is read as if padded with blanks.
PlayerRecord ParsePlayerRecord(std::string_view bytes);
// The 65 bytes: every field padded with blanks or cut to its width.
std::string FormatPlayerRecord(const PlayerRecord& record);

// A total as a 7-character field takes it: whole-number decimal text without
// blanks, rounded, and 9999999 for anything larger (-999999 for anything lower).
std::string StoredNumberText(double value);

// Byte offset of record number n (1-based).
inline constexpr std::size_t PlayerRecordOffset(std::size_t recordNumber) {
  return (recordNumber - 1) * kPlayerRecordLength;
}

// The number of whole records in a PLAYERS.DAT image; a partial last record is not counted.
inline constexpr std::size_t PlayerRecordCount(std::string_view fileBytes) {
  return fileBytes.size() / kPlayerRecordLength;
}

// The bytes of record number n (1-based) of an image holding at least n records.
inline constexpr std::string_view PlayerRecordBytes(std::string_view fileBytes, std::size_t recordNumber) {
  return fileBytes.substr(PlayerRecordOffset(recordNumber), kPlayerRecordLength);
}

}  // namespace velmorathane
