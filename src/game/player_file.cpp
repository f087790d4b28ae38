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

std::string TodayText(Game& game) { return platform::DateText(game.door.platform.clock.Now()); }

void FindOrCreatePlayer(Game& game) {
  GameState& s = game.state;
  s.isNewPlayer = false;

  const std::string bytes = ReadDataFile(s.playersFilePath);
  const std::string& caller = lintrove::PlayerNameOf(game.door.session);
  const std::size_t found = FindPlayerRecord(bytes, caller);
  if (found != 0) {
    const PlayerRecord record = ParsePlayerRecord(PlayerRecordBytes(bytes, found));
    s.playerName = record.playerName;
    s.levelTitle = record.levelTitle;
    s.kingFlag = record.kingFlag;
    s.goldText = record.gold;
    s.experienceText = record.experience;
    s.lastPlayed = record.lastPlayed;
    s.playerGold = static_cast<float>(lintrove::NumericValue(lintrove::Trim(s.goldText)));
    s.playerExperience = static_cast<float>(lintrove::NumericValue(lintrove::Trim(s.experienceText)));
    s.playerRecordNumber = std::to_string(found);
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
  s.playerRecordNumber = std::to_string(PlayerRecordCount(bytes) + 1);
}

void SavePlayer(Game& game) {
  GameState& s = game.state;
  const std::string goldText = StoredNumberText(s.playerGold);
  if (goldText == "0") return;

  PlayerRecord record;
  record.playerName = s.playerName;
  record.levelTitle = s.levelTitle;
  record.kingFlag = s.kingFlag;
  record.gold = goldText;
  record.experience = StoredNumberText(s.playerExperience);
  record.lastPlayed = lintrove::Trim(TodayText(game));

  LockedFile file(s.playersFilePath, LockedFile::Lock::Exclusive, true);
  const std::string bytes = file.ReadAll();
  const std::size_t count = PlayerRecordCount(bytes);

  // The record held since the start of the run is his as long as it still
  // carries his name; otherwise (a new player, or a file the sysop replaced)
  // look for him again and append him when he is not there.
  std::size_t number = 0;
  const double held = lintrove::NumericValue(s.playerRecordNumber);
  if (held >= 1 && held <= static_cast<double>(count)) {
    const auto heldNumber = static_cast<std::size_t>(held);
    const std::string_view stored = PlayerRecordBytes(bytes, heldNumber).substr(kPlayerNameOffset, kPlayerNameWidth);
    if (MatchesKey(stored, PlayerNameKey(s.playerName))) number = heldNumber;
  }
  if (number == 0) number = FindPlayerRecord(bytes, s.playerName);
  if (number == 0) number = count + 1;

  file.WriteAt(static_cast<std::int64_t>(PlayerRecordOffset(number)), FormatPlayerRecord(record));
  s.playerRecordNumber = std::to_string(number);
}

}  // namespace velmorathane
