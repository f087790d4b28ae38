// Finding and storing the current player in PLAYERS.DAT.
#include "game/player_file.h"

#include <cstdint>
#include <string>

#include "doorkit/text_utils.h"
#include "game/data_file.h"
#include "game/player_record.h"
#include "platform/clock.h"
#include "platform/files.h"

namespace velmorathane {

namespace {

using platform::LockedFile;

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Whether a stored name field matches a key made by PlayerNameKey; compares in
// place, since a lookup runs over every record of the file.
bool MatchesKey(std::string_view field, std::string_view key) {
  field = field.substr(0, kPlayerNameWidth);
  std::size_t first = 0;
  std::size_t last = field.size();
  while (first < last && field[first] == ' ') ++first;
  while (last > first && field[last - 1] == ' ') --last;
  if (last - first != key.size()) return false;
  for (std::size_t i = 0; i < key.size(); ++i) {
    if (Upper(field[first + i]) != key[i]) return false;
  }
  return true;
}

}  // namespace

std::string PlayerNameKey(std::string_view name) {
  return lintrove::UpperCase(lintrove::Trim(name.substr(0, kPlayerNameWidth)));
}

std::size_t FindPlayerRecord(std::string_view fileBytes, std::string_view name) {
  const std::string wanted = PlayerNameKey(name);
  const std::size_t count = PlayerRecordCount(fileBytes);
  for (std::size_t number = 1; number <= count; ++number) {
    const std::string_view field = PlayerRecordBytes(fileBytes, number).substr(kPlayerNameOffset, kPlayerNameWidth);
    if (MatchesKey(field, wanted)) return number;
  }
  return 0;
}

namespace {

// FindPlayerRecord over the open file, read record by record.
std::size_t FindPlayerRecord(LockedFile& file, std::string_view name) {
  const std::string wanted = PlayerNameKey(name);
  std::size_t found = 0;
  ForEachRecord(file, kPlayerRecordLength, [&](std::size_t number, std::string_view record) {
    if (!MatchesKey(record.substr(kPlayerNameOffset, kPlayerNameWidth), wanted)) return true;
    found = number;
    return false;
  });
  return found;
}

}  // namespace

std::string TodayText(Game& game) { return platform::DateText(game.door.platform.clock.Now()); }

void FindOrCreatePlayer(Game& game) {
  GameState& s = game.state;
  s.isNewPlayer = false;

  LockedFile file(s.playersFilePath, LockedFile::Lock::Shared, true);
  const std::size_t count = static_cast<std::size_t>(file.Size()) / kPlayerRecordLength;
  const std::string& caller = lintrove::PlayerNameOf(game.door.session);
  const std::size_t found = FindPlayerRecord(file, caller);
  if (found != 0) {
    const PlayerRecord record = ParsePlayerRecord(
        file.ReadAt(static_cast<std::int64_t>(PlayerRecordOffset(found)), static_cast<std::int64_t>(kPlayerRecordLength)));
    s.playerName = record.playerName;
    s.levelTitle = record.levelTitle;
    s.kingFlag = record.kingFlag;
    s.goldText = record.gold;
    s.experienceText = record.experience;
    s.lastPlayed = record.lastPlayed;
    s.playerGold = static_cast<float>(lintrove::NumericValue(lintrove::Trim(s.goldText)));
    s.playerExperience = static_cast<float>(lintrove::NumericValue(lintrove::Trim(s.experienceText)));
    s.playerRecordNumber = found;
    return;
  }

  s.isNewPlayer = true;
  s.playerName = caller;
  s.levelTitle = "Peasant";
  s.kingFlag = "N";
  s.goldText = "0";
  s.experienceText = "0";
  s.lastPlayed = TodayText(game);
  s.playerGold = 0.0F;
  s.playerExperience = 0.0F;
  s.playerRecordNumber = count + 1;
}

PlayerRecord CurrentPlayerRecord(Game& game) {
  const GameState& s = game.state;
  PlayerRecord record;
  record.playerName = s.playerName;
  record.levelTitle = s.levelTitle;
  record.kingFlag = s.kingFlag;
  record.gold = StoredNumberText(s.playerGold);
  record.experience = StoredNumberText(s.playerExperience);
  record.lastPlayed = lintrove::Trim(TodayText(game));
  return record;
}

std::size_t PlayerSlot(const GameState& s, std::string_view bytes) {
  const std::size_t count = PlayerRecordCount(bytes);
  const std::size_t heldNumber = s.playerRecordNumber;
  if (heldNumber >= 1 && heldNumber <= count) {
    const std::string_view stored = PlayerRecordBytes(bytes, heldNumber).substr(kPlayerNameOffset, kPlayerNameWidth);
    if (MatchesKey(stored, PlayerNameKey(s.playerName))) return heldNumber;
  }
  const std::size_t found = FindPlayerRecord(bytes, s.playerName);
  return found != 0 ? found : count + 1;
}

std::size_t PlayerSlot(const GameState& s, LockedFile& file) {
  const std::size_t count = static_cast<std::size_t>(file.Size()) / kPlayerRecordLength;
  const std::size_t heldNumber = s.playerRecordNumber;
  if (heldNumber >= 1 && heldNumber <= count) {
    const std::string stored = file.ReadAt(static_cast<std::int64_t>(PlayerRecordOffset(heldNumber) + kPlayerNameOffset),
                                           static_cast<std::int64_t>(kPlayerNameWidth));
    if (MatchesKey(stored, PlayerNameKey(s.playerName))) return heldNumber;
  }
  const std::size_t found = FindPlayerRecord(file, s.playerName);
  return found != 0 ? found : count + 1;
}

void SavePlayer(Game& game) {
  GameState& s = game.state;
  const PlayerRecord record = CurrentPlayerRecord(game);
  if (record.gold == "0") return;

  LockedFile file(s.playersFilePath, LockedFile::Lock::Exclusive, true);
  const std::size_t number = PlayerSlot(s, file);
  file.WriteAt(static_cast<std::int64_t>(PlayerRecordOffset(number)), FormatPlayerRecord(record));
  s.playerRecordNumber = number;
}

}  // namespace velmorathane
