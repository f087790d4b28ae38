// The King's rules: finding him, crowning, dethroning, his earnings, and the
// King's-list entries they open, close and refresh.
#include "game/king.h"

#include <cstdint>
#include <optional>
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
  s.kingRecordNumber = recordNumber;
  s.kingExists = true;
}

// The record number the snapshot names, 0 when it is no record of the image.
std::size_t SnapshotRecordNumber(const GameState& s, const std::string& bytes) {
  const std::size_t n = s.kingRecordNumber;
  return n >= 1 && n <= PlayerRecordCount(bytes) ? n : 0;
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

// The snapshot from a PLAYERS.DAT image, as FindKing makes it from the file.
void FindKingIn(GameState& s, const std::string& bytes) {
  s.kingExists = false;
  std::size_t n = FindKingRecord(bytes);
  if (n != 0) CopyKing(s, PlayerAt(bytes, n), n);
}

// Record n (1-based) of a PLAYERS.DAT image set to record; one past the last
// appends it in place of a partial last record.
void PutPlayer(std::string& bytes, std::size_t n, const PlayerRecord& record) {
  const std::size_t count = PlayerRecordCount(bytes);
  bytes.resize(count * kPlayerRecordLength);
  if (n > count) {
    bytes += FormatPlayerRecord(record);
  } else {
    bytes.replace(PlayerRecordOffset(n), kPlayerRecordLength, FormatPlayerRecord(record));
  }
}

std::string FormatKingsList(const std::vector<KingRecord>& entries) {
  std::string bytes;
  bytes.reserve(entries.size() * KingRecord::kSize);
  for (const KingRecord& entry : entries) bytes += entry.Format();
  return bytes;
}

// Ends an open reign today: the days since its crowning, 0 counting as 1.
void CloseReign(Game& game, KingRecord& entry) {
  std::int32_t crowned = 0;
  std::int32_t today = 0;
  Date2Julian(game, entry.crownedDate, crowned);
  Date2Julian(game, TodayText(game), today);
  std::int32_t days = today - crowned;
  if (days == 0) days = 1;
  entry.reignDays = ReignDaysText(days);
}

KingRecord NewReign(Game& game) {
  const GameState& s = game.state;
  KingRecord entry;
  entry.reignName = s.playerName;
  entry.reignGold = StoredNumberText(static_cast<double>(s.playerGold));
  entry.reignExperience = StoredNumberText(static_cast<double>(s.playerExperience));
  entry.reignDays = "C";
  entry.crownedDate = TodayText(game);
  return entry;
}

bool SameName(std::string_view a, std::string_view b) { return UpperCase(Trim(a)) == UpperCase(Trim(b)); }

// A King's record after he lost the crown by the dethroning rule.
PlayerRecord Dethroned(PlayerRecord record) {
  record.gold = StoredText(record.experience);
  record.levelTitle = DethronedTitle(NumericValue(Trim(record.gold)), record.levelTitle);
  record.experience = "0";
  record.kingFlag = "N";
  return record;
}

}  // namespace

void FindKing(Game& game) {
  GameState& s = game.state;
  s.kingExists = false;
  ForEachRecord(s.playersFilePath, kPlayerRecordLength, [&s](std::size_t number, std::string_view record) {
    if (!IsKingFlag(record.substr(kPlayerKingFlagOffset, kPlayerKingFlagWidth))) return true;
    CopyKing(s, ParsePlayerRecord(record), number);
    return false;
  });
}

void TryCrown(Game& game) {
  GameState& s = game.state;
  // A tie leaves the King in place; with no King the first Lord is crowned.
  const bool crowned = !s.kingExists || static_cast<double>(s.playerGold) > NumericValue(s.kingGoldText);
  s.becameKing = crowned ? Crowning::Crowned : Crowning::NotCrowned;
  if (!crowned) return;
  s.kingFlag = "Y";
  s.kingStoredFlag = "N";
}

bool CrowningSequence(Game& game) {
  GameState& s = game.state;
  {
    // Every crowning holds PLAYERS.DAT for its whole length, so crownings on
    // different nodes follow one another, each deciding on the file as the one
    // before left it.
    LockedFile players(s.playersFilePath, LockedFile::Lock::Exclusive, true);
    const std::string bytes = players.ReadAll();
    FindKingIn(s, bytes);
    TryCrown(game);
    if (s.becameKing != Crowning::Crowned) {
      // Another node crowned a Lord at least as rich since this play began.
      s.kingFlag = "N";
      s.levelTitle = "Lord";
      return false;
    }
    LockedFile list(s.kingsListFilePath, LockedFile::Lock::Exclusive, true);
    std::vector<KingRecord> entries = ParseKingsList(list.ReadAll());
    // The old reign ends (EndReign); so does any reign left open by a reset of
    // the player file, so that only the new one is open.
    for (KingRecord& entry : entries) {
      if (entry.IsOpen()) CloseReign(game, entry);
    }
    entries.push_back(NewReign(game));  // AddKingEntry

    // SavePlayer and UpdateKingRecord, made on one image of the file that
    // replaces it in one step: no reader ever sees two Kings, or none.
    std::string updated = bytes;
    const std::size_t own = PlayerSlot(s, bytes);
    PutPlayer(updated, own, CurrentPlayerRecord(game));
    if (s.kingExists) {
      Dethrone(s);
      PutPlayer(updated, SnapshotRecordNumber(s, bytes), KingRecordFromSnapshot(s));
    }
    players.Replace(updated);
    s.playerRecordNumber = own;
    // The history follows. Were the door stopped between the two, the next
    // start-up finds the King without his entry and writes it (MendKings).
    list.Replace(FormatKingsList(entries));
  }
  ShowCrowning(game);
  return true;
}

void MendKings(Game& game) {
  GameState& s = game.state;
  platform::RemoveStaleTemporaries(s.playersFilePath);
  platform::RemoveStaleTemporaries(s.kingsListFilePath);
  if (!platform::FileExists(s.playersFilePath)) return;
  LockedFile players(s.playersFilePath, LockedFile::Lock::Exclusive, false);
  std::string bytes = players.ReadAll();
  std::vector<std::size_t> kings;
  for (std::size_t n = 1; n <= PlayerRecordCount(bytes); ++n) {
    if (IsKingFlag(PlayerAt(bytes, n).kingFlag)) kings.push_back(n);
  }
  if (kings.empty()) return;

  std::optional<LockedFile> list;
  std::vector<KingRecord> entries;
  if (platform::FileExists(s.kingsListFilePath)) {
    list.emplace(s.kingsListFilePath, LockedFile::Lock::Exclusive, false);
    entries = ParseKingsList(list->ReadAll());
  }
  auto reigns = [&entries](const PlayerRecord& king) {
    for (const KingRecord& entry : entries) {
      if (entry.IsOpen() && SameName(entry.reignName, king.playerName)) return true;
    }
    return false;
  };

  // Of several Kings the one whose reign is open stays; when that does not
  // decide, the richer (the first in the file of equals).
  std::size_t keep = 0;
  std::size_t withReign = 0;
  for (std::size_t n : kings) {
    if (reigns(PlayerAt(bytes, n))) ++withReign;
  }
  for (std::size_t n : kings) {
    const PlayerRecord king = PlayerAt(bytes, n);
    if (withReign == 1 && !reigns(king)) continue;
    if (keep == 0 || NumericValue(Trim(king.gold)) > NumericValue(Trim(PlayerAt(bytes, keep).gold))) keep = n;
  }
  const PlayerRecord king = PlayerAt(bytes, keep);

  std::string updated = bytes;
  for (std::size_t n : kings) {
    if (n != keep) PutPlayer(updated, n, Dethroned(PlayerAt(bytes, n)));
  }

  // Reigns still open for anyone else end; when the King has none although
  // others were open, the crown changed hands and the list was not written
  // yet: his reign is added as the crowning writes it, dated by his record.
  bool listChanged = false;
  bool othersOpen = false;
  for (KingRecord& entry : entries) {
    if (entry.IsOpen() && !SameName(entry.reignName, king.playerName)) {
      CloseReign(game, entry);
      othersOpen = listChanged = true;
    }
  }
  if (othersOpen && !reigns(king)) {
    KingRecord entry;
    entry.reignName = king.playerName;
    entry.reignGold = Trim(king.gold);
    entry.reignExperience = Trim(king.experience);
    entry.reignDays = "C";
    entry.crownedDate = Trim(king.lastPlayed);
    entries.push_back(entry);
  }
  if (updated != bytes) players.Replace(updated);
  if (listChanged) list->Replace(FormatKingsList(entries));
}

void EndReign(Game& game) {
  GameState& s = game.state;
  if (!s.kingExists) return;
  LockedFile file(s.kingsListFilePath, LockedFile::Lock::Exclusive, true);
  std::vector<KingRecord> entries = ParseKingsList(file.ReadAll());
  std::ptrdiff_t open = FirstOpenEntry(entries);
  if (open < 0) return;
  KingRecord& entry = entries[static_cast<std::size_t>(open)];
  CloseReign(game, entry);
  WriteKingEntry(file, static_cast<std::size_t>(open), entry);
}

void AddKingEntry(Game& game) {
  GameState& s = game.state;
  const KingRecord entry = NewReign(game);
  LockedFile file(s.kingsListFilePath, LockedFile::Lock::Exclusive, true);
  // Entry count + 1: a partial last record, if any, is overwritten.
  std::int64_t count = file.Size() / kKingRecordSize;
  WriteKingEntry(file, static_cast<std::size_t>(count), entry);
}

void UpdateKingEntry(Game& game) {
  GameState& s = game.state;
  if (!s.kingExists || s.becameKing != Crowning::NotCrowned) return;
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
  // changes anything: the entry is refreshed only after a check without a
  // crowning, the King is dethroned only after a crowning.
  if (!s.kingExists) return;  // UpdateKingEntry would do nothing either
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
      if (s.becameKing == Crowning::Crowned) Dethrone(s);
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
  if (s.kingExists) {
    // The King as he stands in the file now: his earnings from other nodes
    // since this play began are kept, and the sum is stored under the same lock.
    LockedFile file(s.playersFilePath, LockedFile::Lock::Exclusive, true);
    std::string bytes = file.ReadAll();
    std::size_t n = FindKingRecord(bytes);
    if (n == 0) {
      s.kingExists = false;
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
