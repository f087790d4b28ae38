// The King's rules: finding him, crowning, dethroning, his earnings, and the
// King's-list entries they open, close and refresh.
#include "game/king.h"

#include <cstdint>
#include <vector>

#include "doorkit/text_utils.h"
#include "game/calendar.h"
#include "game/data_file.h"
#include "game/king_record.h"
#include "game/player_file.h"
#include "game/player_record.h"
#include "platform/files.h"

namespace velmorathane {
namespace {

using lintrove::NumericValue;
using lintrove::Trim;
using lintrove::UpperCase;
using platform::LockedFile;

constexpr std::int64_t kKingRecordSize = static_cast<std::int64_t>(KingRecord::kSize);

bool IsKingFlag(std::string_view flag) { return UpperCase(Trim(flag)) == "Y"; }

PlayerRecord PlayerAt(const std::string& bytes, std::size_t recordNumber) {
  return ParsePlayerRecord(PlayerRecordBytes(bytes, recordNumber));
}

// Record number (1-based) of the first King in a PLAYERS.DAT image, 0 when none.
std::size_t FindKingRecord(const std::string& bytes) {
  std::size_t count = PlayerRecordCount(bytes);
  for (std::size_t n = 1; n <= count; ++n) {
    std::size_t at = PlayerRecordOffset(n) + kPlayerKingFlagOffset;
    if (IsKingFlag(std::string_view(bytes).substr(at, kPlayerKingFlagWidth))) return n;
  }
  return 0;
}

void CopyKing(GameState& s, const PlayerRecord& record, std::size_t recordNumber) {
  s.kingName = record.playerName;
  s.kingLevelTitle = record.levelTitle;
  s.kingStoredFlag = record.kingFlag;
  s.kingGoldText = record.gold;
  s.kingExperienceText = record.experience;
  s.kingLastPlayed = record.lastPlayed;
  s.kingRecordNumber = lintrove::PlainNumber(static_cast<std::int64_t>(recordNumber));
  s.kingExists = "Y";
}

// The record number the snapshot names, 0 when it is no record of the image.
std::size_t SnapshotRecordNumber(const GameState& s, const std::string& bytes) {
  double n = NumericValue(s.kingRecordNumber);
  if (n < 1 || n > static_cast<double>(PlayerRecordCount(bytes))) return 0;
  return static_cast<std::size_t>(n);
}

// The record still holds the King the snapshot names: another node may have
// dethroned him, or the sysop replaced the file, since he was found.
bool StillTheSnapshotKing(const GameState& s, const PlayerRecord& record) {
  return IsKingFlag(record.kingFlag) && UpperCase(Trim(record.playerName)) == UpperCase(Trim(s.kingName));
}

// A gold or experience text as its 7-character field stores it: the text with
// blanks removed, or 9999999 for an amount too large for the field.
std::string StoredText(const std::string& text) {
  double value = NumericValue(text);
  return value > kLargestStoredNumber ? StoredNumberText(value) : Trim(text);
}

std::string AddedText(const std::string& text, float amount) {
  return lintrove::NumberText(static_cast<double>(static_cast<float>(NumericValue(text)) + amount));
}

PlayerRecord KingRecordFromSnapshot(const GameState& s) {
  PlayerRecord r;
  r.playerName = s.kingName;
  r.levelTitle = s.kingLevelTitle;
  r.kingFlag = s.kingStoredFlag;
  r.gold = StoredText(s.kingGoldText);
  r.experience = StoredText(s.kingExperienceText);
  r.lastPlayed = Trim(s.kingLastPlayed);
  return r;
}

void Dethrone(GameState& s) {
  s.kingGoldText = s.kingExperienceText;
  s.kingLevelTitle = DethronedTitle(NumericValue(Trim(s.kingGoldText)), s.kingLevelTitle);
  s.kingExperienceText = "0";
}

void WriteKingEntry(LockedFile& file, std::size_t index, const KingRecord& entry) {
  file.WriteAt(static_cast<std::int64_t>(index) * kKingRecordSize, entry.Format());
}

}  // namespace

void FindKing(Game& game) {
  GameState& s = game.state;
  s.kingExists = "N";
  const std::string bytes = ReadDataFile(s.playersFilePath);
  std::size_t n = FindKingRecord(bytes);
  if (n != 0) CopyKing(s, PlayerAt(bytes, n), n);
}

void TryCrown(Game& game) {
  GameState& s = game.state;
  s.becameKing = "N";
  bool crowned = false;
  if (s.kingExists == "Y") {
    crowned = static_cast<double>(s.playerGold) > NumericValue(s.kingGoldText);
  } else if (s.kingExists == "N") {
    crowned = true;
  }
  if (!crowned) return;
  s.becameKing = "Y";
  s.kingFlag = "Y";
  s.kingStoredFlag = "N";
}

void CrowningSequence(Game& game) {
  EndReign(game);
  AddKingEntry(game);
  SavePlayer(game);
  UpdateKingRecord(game);
  ShowCrowning(game);
}

void EndReign(Game& game) {
  GameState& s = game.state;
  if (s.kingExists != "Y") return;
  LockedFile file(s.kingsListFilePath, LockedFile::Lock::Exclusive, true);
  std::vector<KingRecord> entries = ParseKingsList(file.ReadAll());
  std::ptrdiff_t open = FirstOpenEntry(entries);
  if (open < 0) return;
  KingRecord& entry = entries[static_cast<std::size_t>(open)];
  std::int32_t crowned = 0;
  std::int32_t today = 0;
  Date2Julian(game, entry.crownedDate, crowned);
  Date2Julian(game, TodayText(game), today);
  std::int32_t days = today - crowned;
  if (days == 0) days = 1;
  entry.reignDays = ReignDaysText(days);
  WriteKingEntry(file, static_cast<std::size_t>(open), entry);
}

void AddKingEntry(Game& game) {
  GameState& s = game.state;
  KingRecord entry;
  entry.reignName = s.playerName;
  entry.reignGold = StoredNumberText(static_cast<double>(s.playerGold));
  entry.reignExperience = StoredNumberText(static_cast<double>(s.playerExperience));
  entry.reignDays = "C";
  entry.crownedDate = TodayText(game);
  LockedFile file(s.kingsListFilePath, LockedFile::Lock::Exclusive, true);
  // Entry count + 1: a partial last record, if any, is overwritten.
  std::int64_t count = file.Size() / kKingRecordSize;
  WriteKingEntry(file, static_cast<std::size_t>(count), entry);
}

void UpdateKingEntry(Game& game) {
  GameState& s = game.state;
  if (s.kingExists != "Y" || s.becameKing != "N") return;
  LockedFile file(s.kingsListFilePath, LockedFile::Lock::Exclusive, true);
  std::vector<KingRecord> entries = ParseKingsList(file.ReadAll());
  std::ptrdiff_t open = FirstOpenEntry(entries);
  if (open < 0) return;
  KingRecord& entry = entries[static_cast<std::size_t>(open)];
  entry.reignGold = StoredText(s.kingGoldText);
  entry.reignExperience = StoredText(s.kingExperienceText);
  WriteKingEntry(file, static_cast<std::size_t>(open), entry);
}

void UpdateKingRecord(Game& game) {
  GameState& s = game.state;
  // The King's record first, so that the list entry below gets the gold and
  // experience as they stand in the file. Of the two steps only one ever
  // changes anything: the entry is refreshed only when becameKing is "N", the
  // King is dethroned only when it is "Y".
  if (s.kingExists != "Y") return;  // UpdateKingEntry would do nothing either
  // The entry is written while PLAYERS.DAT is still held, so that entries and
  // records change in the same order on every node. (The lock on KINGSLST.DAT
  // is always taken after the one on PLAYERS.DAT, never before.)
  LockedFile file(s.playersFilePath, LockedFile::Lock::Exclusive, true);
  std::string bytes = file.ReadAll();
  std::size_t n = SnapshotRecordNumber(s, bytes);
  if (n != 0) {
    PlayerRecord stored = PlayerAt(bytes, n);
    if (StillTheSnapshotKing(s, stored)) {
      s.kingGoldText = stored.gold;
      s.kingExperienceText = stored.experience;
      if (s.becameKing == "Y") Dethrone(s);
      file.WriteAt(static_cast<std::int64_t>(PlayerRecordOffset(n)), FormatPlayerRecord(KingRecordFromSnapshot(s)));
    }
    // Otherwise another node has changed the record since the King was found
    // (dethroned him, say): it is left as that node wrote it.
  }
  UpdateKingEntry(game);
}

void KingEarns(Game& game) {
  game.state.kingPendingGold += 50.0F;
  game.state.kingPendingExperience += 25.0F;
}

void PayKingEarnings(Game& game) {
  GameState& s = game.state;
  if (s.kingExists == "Y") {
    // The King as he stands in the file now: his earnings from other nodes
    // since this play began are kept, and the sum is stored under the same lock.
    LockedFile file(s.playersFilePath, LockedFile::Lock::Exclusive, true);
    std::string bytes = file.ReadAll();
    std::size_t n = FindKingRecord(bytes);
    if (n == 0) {
      s.kingExists = "N";
    } else {
      PlayerRecord king = PlayerAt(bytes, n);
      CopyKing(s, king, n);
      s.kingGoldText = AddedText(s.kingGoldText, s.kingPendingGold);
      s.kingExperienceText = AddedText(s.kingExperienceText, s.kingPendingExperience);
      king.gold = StoredText(s.kingGoldText);
      king.experience = StoredText(s.kingExperienceText);
      file.WriteAt(static_cast<std::int64_t>(PlayerRecordOffset(n)), FormatPlayerRecord(king));
      return;
    }
  }
  // No King: the texts change in memory and nothing is stored.
  s.kingGoldText = AddedText(s.kingGoldText, s.kingPendingGold);
  s.kingExperienceText = AddedText(s.kingExperienceText, s.kingPendingExperience);
}

std::string DethronedTitle(double x, const std::string& currentTitle) {
  // In the order of the rules; the first band that holds x decides.
  if (x > 23000) return "Myrmidon";
  if (x <= 6000) return "Peasant";
  if (x >= 6001 && x <= 10000) return "Squire";
  if (x >= 10001 && x <= 13000) return "Warrior";
  if (x >= 13001 && x <= 18000) return "Swordsman";
  if (x >= 18001 && x <= 23000) return "Myrmidon";
  return currentTitle;
}

}  // namespace velmorathane
