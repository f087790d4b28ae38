// Parsing and formatting of PLAYERS.DAT records.
#include "game/player_record.h"

#include <cmath>

#include "doorkit/text_utils.h"
#include "game/record_field.h"

namespace velmorathane {

PlayerRecord ParsePlayerRecord(std::string_view bytes) {
  PlayerRecord record;
  record.playerName = RecordField(bytes, kPlayerNameOffset, kPlayerNameWidth);
  record.gold = RecordField(bytes, kPlayerGoldOffset, kPlayerGoldWidth);
  record.experience = RecordField(bytes, kPlayerExperienceOffset, kPlayerExperienceWidth);
  record.levelTitle = RecordField(bytes, kPlayerLevelOffset, kPlayerLevelWidth);
  record.kingFlag = RecordField(bytes, kPlayerKingFlagOffset, kPlayerKingFlagWidth);
  record.lastPlayed = RecordField(bytes, kPlayerDateOffset, kPlayerDateWidth);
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
