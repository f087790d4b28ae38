// Parsing and formatting of PLAYERS.DAT records.
#include "game/player_record.h"

#include <cmath>

#include "doorkit/text_utils.h"

namespace velmorathane {

namespace {

std::string Field(std::string_view bytes, std::size_t offset, std::size_t width) {
  std::string field = offset < bytes.size() ? std::string(bytes.substr(offset, width)) : std::string();
  field.resize(width, ' ');
  return field;
}

}  // namespace

PlayerRecord ParsePlayerRecord(std::string_view bytes) {
  PlayerRecord record;
  record.playerName = Field(bytes, kPlayerNameOffset, kPlayerNameWidth);
  record.gold = Field(bytes, kPlayerGoldOffset, kPlayerGoldWidth);
  record.experience = Field(bytes, kPlayerExperienceOffset, kPlayerExperienceWidth);
  record.levelTitle = Field(bytes, kPlayerLevelOffset, kPlayerLevelWidth);
  record.kingFlag = Field(bytes, kPlayerKingFlagOffset, kPlayerKingFlagWidth);
  record.lastPlayed = Field(bytes, kPlayerDateOffset, kPlayerDateWidth);
  return record;
}

std::string FormatPlayerRecord(const PlayerRecord& record) {
  std::string bytes;
  bytes.reserve(kPlayerRecordLength);
  bytes += lintrove::FitText(record.playerName, kPlayerNameWidth);
  bytes += lintrove::FitText(record.gold, kPlayerGoldWidth);
  bytes += lintrove::FitText(record.experience, kPlayerExperienceWidth);
  bytes += lintrove::FitText(record.levelTitle, kPlayerLevelWidth);
  bytes += lintrove::FitText(record.kingFlag, kPlayerKingFlagWidth);
  bytes += lintrove::FitText(record.lastPlayed, kPlayerDateWidth);
  return bytes;
}

std::string StoredNumberText(double value) {
  if (!std::isfinite(value)) return value < 0 ? "-999999" : "9999999";
  if (value >= kLargestStoredNumber) return "9999999";
  if (value <= -999999.0) return "-999999";
  return lintrove::PlainNumber(lintrove::RoundHalfEven(value));
}

}  // namespace velmorathane
