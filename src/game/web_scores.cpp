// Gathering the web scoreboard's data and putting HIGH15.HTM and SCORES.JSON in
// place beside the bulletins.
#include "game/web_scores.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "doorkit/text_utils.h"
#include "game/bulletins.h"
#include "game/data_file.h"
#include "platform/files.h"

namespace velmorathane {
namespace {

constexpr int kPlaces = 15;

// Columns of a high-score line (name, level, gold, experience, last played).
std::string Column(const std::string& line, std::size_t offset, std::size_t width) {
  if (offset >= line.size()) return std::string();
  return lintrove::Trim(std::string_view(line).substr(offset, width));
}

ScoreboardPlace FromLine(int rank, const std::string& line) {
  ScoreboardPlace p;
  p.rank = rank;
  p.held = true;
  p.name = Column(line, 0, 30);
  p.level = Column(line, 32, 10);
  p.gold = Column(line, 44, 7);
  p.experience = Column(line, 54, 7);
  p.lastPlayed = Column(line, 64, 10);
  return p;
}

// A stored name is shown as the screens show it (an older file's name may hold
// control bytes).
KingRecord Trimmed(KingRecord r) {
  r.reignName = lintrove::CleanName(r.reignName);
  for (std::string* field : {&r.reignName, &r.reignGold, &r.reignExperience, &r.reignDays, &r.crownedDate}) {
    *field = lintrove::Trim(*field);
  }
  return r;
}

// The folder a bulletin destination puts its copy in: the destination itself
// when it is a folder, else the folder of the file it names ("" for the
// current one). Either separator counts, as the settings are written for DOS.
std::string DestinationFolder(const std::string& destination) {
  std::error_code ec;
  if (destination.back() == '/' || destination.back() == '\\') return destination;
  if (std::filesystem::is_directory(platform::ResolveFileName(destination), ec)) return destination + "/";
  const std::size_t cut = destination.find_last_of("/\\");
  return cut == std::string::npos ? std::string() : destination.substr(0, cut + 1);
}

}  // namespace

std::optional<std::int64_t> StoredWholeNumber(std::string_view text) {
  std::string t = lintrove::Trim(text);
  bool negative = !t.empty() && t[0] == '-';
  std::string_view digits = std::string_view(t).substr(negative ? 1 : 0);
  if (digits.empty() || digits.size() > 15) return std::nullopt;
  std::int64_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return negative ? -value : value;
}

std::string IsoDateTime(const platform::LocalTime& t) {
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                t.second);
  return text;
}

std::optional<std::string> IsoDate(std::string_view d) {
  std::string t = lintrove::Trim(d);
  if (t.size() != 10 || t[2] != '-' || t[5] != '-') return std::nullopt;
  for (std::size_t i : {0, 1, 3, 4, 6, 7, 8, 9}) {
    if (t[i] < '0' || t[i] > '9') return std::nullopt;
  }
  const int month = (t[0] - '0') * 10 + (t[1] - '0');
  const int day = (t[3] - '0') * 10 + (t[4] - '0');
  if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
  return t.substr(6, 4) + "-" + t.substr(0, 2) + "-" + t.substr(3, 2);
}

Scoreboard ScoreboardFrom(const GameState& s, std::vector<KingRecord> reigns, const platform::LocalTime& written) {
  Scoreboard board;
  board.written = written;
  // The bulletins' numbering: the King takes place 1 and the players follow.
  const int firstPlayerRank = s.kingExists ? 2 : 1;
  if (s.kingExists) {
    ScoreboardPlace king;
    king.rank = 1;
    king.held = true;
    king.king = true;
    king.name = lintrove::Trim(lintrove::CleanName(s.kingName));
    king.level = lintrove::Trim(s.kingLevelTitle);
    king.gold = lintrove::Trim(s.kingGoldText);
    king.experience = lintrove::Trim(s.kingExperienceText);
    king.lastPlayed = lintrove::Trim(s.kingLastPlayed);
    board.places.push_back(king);
  }
  for (int rank = firstPlayerRank; rank <= kPlaces; ++rank) {
    const int slot = rank - firstPlayerRank + 1;
    if (slot <= s.highScoreCount && static_cast<std::size_t>(slot) < s.highScoreLines.size()) {
      board.places.push_back(FromLine(rank, s.highScoreLines[static_cast<std::size_t>(slot)]));
    } else {
      ScoreboardPlace empty;
      empty.rank = rank;
      board.places.push_back(empty);
    }
  }
  if (reigns.size() > kScoreboardReigns) reigns.erase(reigns.begin(), reigns.end() - kScoreboardReigns);
  for (KingRecord& r : reigns) board.reigns.push_back(Trimmed(std::move(r)));
  return board;
}

void WriteWebScores(Game& game) {
  GameState& s = game.state;
  if (!s.haveScores) return;
  std::vector<KingRecord> reigns;
  // Read only when present: writing the scoreboard creates no King's list.
  if (platform::FileExists(platform::ResolveFileName(s.kingsListFilePath))) {
    reigns = ParseKingsList(ReadDataFile(s.kingsListFilePath));
  }
  const Scoreboard board = ScoreboardFrom(s, std::move(reigns), game.door.platform.clock.Now());
  const std::string dataPath = lintrove::Trim(s.settings.dataPath);
  const std::string page = dataPath + "HIGH15.HTM";
  const std::string json = dataPath + "SCORES.JSON";
  platform::ReplaceFile(page, ScoreboardPage(board));
  platform::ReplaceFile(json, ScoresJson(board));

  std::vector<std::string> folders;
  for (const std::string* destination : {&s.settings.ansiBulletinPath, &s.settings.asciiBulletinPath}) {
    const std::string target = lintrove::Trim(*destination);
    if (target.empty()) continue;
    const std::string folder = DestinationFolder(target);
    if (std::find(folders.begin(), folders.end(), folder) != folders.end()) continue;
    folders.push_back(folder);
    const std::string into = folder.empty() ? std::string("./") : folder;
    CopyBulletin(platform::ResolveFileName(page), into);
    CopyBulletin(platform::ResolveFileName(json), into);
  }
}

}  // namespace velmorathane
