// Reading, showing and removing players, and reading and showing the King's list.
#include "roster.h"

#include <cstdio>

#include "doorkit/text_utils.h"
#include "platform/files.h"
#include "regular_file.h"

namespace admin {
namespace {

using velmorathane::kPlayerRecordLength;

std::string Column(const std::string& text, std::size_t width) { return lintrove::FitText(lintrove::Trim(text), width); }

std::string RightColumn(const std::string& text, std::size_t width) {
  std::string t = lintrove::Trim(text);
  return t.size() >= width ? t : std::string(width - t.size(), ' ') + t;
}

std::string FileOf(const std::string& dataDir, const char* name) {
  return platform::ResolveFileName(dataDir + name);
}

}  // namespace

std::vector<velmorathane::PlayerRecord> ReadPlayers(const std::string& dataDir) {
  std::vector<velmorathane::PlayerRecord> players;
  std::string path = FileOf(dataDir, "PLAYERS.DAT");
  RequireRegularFile(path);
  if (!platform::FileExists(path)) return players;
  std::string bytes = platform::ReadFile(path);
  for (std::size_t i = 0; i + kPlayerRecordLength <= bytes.size(); i += kPlayerRecordLength) {
    players.push_back(velmorathane::ParsePlayerRecord(std::string_view(bytes).substr(i, kPlayerRecordLength)));
  }
  return players;
}

std::string FormatPlayerTable(const std::vector<velmorathane::PlayerRecord>& players) {
  std::string out = "  # Name                           Rank          Gold  Experience  Last played  King\n";
  int n = 0;
  for (const auto& p : players) {
    char number[16];
    std::snprintf(number, sizeof number, "%3d", ++n);
    out += std::string(number) + " " + Column(p.playerName, 30) + " " + Column(p.levelTitle, 10) + " " +
           RightColumn(p.gold, 7) + "  " + RightColumn(p.experience, 10) + "  " + Column(p.lastPlayed, 11) + "  " +
           (lintrove::UpperCase(lintrove::Trim(p.kingFlag)) == "Y" ? "K" : "") + "\n";
    while (out.size() > 1 && out[out.size() - 2] == ' ') out.erase(out.size() - 2, 1);
  }
  if (players.empty()) out += "(no players)\n";
  return out;
}

bool RemovePlayer(const std::string& dataDir, const std::string& name) {
  std::string path = FileOf(dataDir, "PLAYERS.DAT");
  RequireRegularFile(path);
  if (!platform::FileExists(path)) return false;
  platform::LockedFile file(path, platform::LockedFile::Lock::Exclusive, false);
  std::string bytes = file.ReadAll();
  std::string wanted = lintrove::UpperCase(lintrove::Trim(name));
  for (std::size_t i = 0; i + kPlayerRecordLength <= bytes.size(); i += kPlayerRecordLength) {
    velmorathane::PlayerRecord p =
        velmorathane::ParsePlayerRecord(std::string_view(bytes).substr(i, kPlayerRecordLength));
    if (lintrove::UpperCase(lintrove::Trim(p.playerName)) != wanted) continue;
    // The records after it move up one place, in place and under the lock, so a
    // node waiting for the lock sees the new file and not a replaced one.
    file.WriteAt(static_cast<std::int64_t>(i), std::string_view(bytes).substr(i + kPlayerRecordLength));
    file.Truncate(static_cast<std::int64_t>(bytes.size() - kPlayerRecordLength));
    return true;
  }
  return false;
}

std::vector<velmorathane::KingRecord> ReadKings(const std::string& dataDir) {
  std::string path = FileOf(dataDir, "KINGSLST.DAT");
  RequireRegularFile(path);
  if (!platform::FileExists(path)) return {};
  return velmorathane::ParseKingsList(platform::ReadFile(path));
}

std::string FormatKingTable(const std::vector<velmorathane::KingRecord>& kings) {
  std::string out = "  # King                           Crowned     Days     Gold  Experience\n";
  int n = 0;
  for (const auto& k : kings) {
    char number[16];
    std::snprintf(number, sizeof number, "%3d", ++n);
    std::string days = k.IsOpen() ? "C" : lintrove::Trim(k.reignDays);
    out += std::string(number) + " " + Column(k.reignName, 30) + " " + Column(k.crownedDate, 10) + "  " +
           RightColumn(days, 4) + "  " + RightColumn(k.reignGold, 7) + "  " + RightColumn(k.reignExperience, 10) + "\n";
  }
  if (kings.empty()) out += "(no Kings yet)\n";
  return out;
}

}  // namespace admin
