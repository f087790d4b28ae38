// Writing and copying the high-score bulletins.
#include "game/bulletins.h"

#include <filesystem>
#include <system_error>

#include "doorkit/text_utils.h"
#include "game/high_scores.h"
#include "game/king.h"
#include "game/player_record.h"
#include "game/web_scores.h"
#include "platform/files.h"

namespace velmorathane {
namespace {

constexpr int kPlaces = 15;
const std::string kLineEnd = "\r\n";

// Line k of the table, or an empty text for a place nobody holds.
std::string Ranked(const GameState& s, int k) {
  if (k < 1 || k > s.highScoreCount || static_cast<std::size_t>(k) >= s.highScoreLines.size()) return std::string();
  return s.highScoreLines[static_cast<std::size_t>(k)];
}

// The King's columns at full field width, lined up with the players' lines.
std::string KingColumns(const GameState& s) {
  using lintrove::FitText;
  return FitText(lintrove::CleanName(s.kingName), kPlayerNameWidth) + "  " + "King     " + "   " +
         FitText(s.kingGoldText, kPlayerGoldWidth) + "   " + FitText(s.kingExperienceText, kPlayerExperienceWidth) +
         "   " + FitText(s.kingLastPlayed, kPlayerDateWidth);
}

std::string Place(int n) { return std::to_string(n) + ". "; }

void Announce(Game& game, std::string_view message) {
  platform::LocalConsole& console = game.door.platform.console;
  console.Write(message);
  console.LineEnd();
}

void WriteAndCopy(Game& game, const std::string& fileName, const std::string& bytes, const std::string& destination,
                  std::string_view message) {
  std::string source = lintrove::Trim(game.state.settings.dataPath) + fileName;
  platform::ReplaceFile(source, bytes);
  std::string target = lintrove::Trim(destination);
  if (target.empty()) return;
  Announce(game, message);
  CopyBulletin(platform::ResolveFileName(source), target);
}

}  // namespace

std::string AnsiBulletinText(const GameState& s) {
  const std::string e = "\x1b[";
  std::string out;
  auto line = [&out](const std::string& text) { out += text + kLineEnd; };
  line(e + "40m" + e + "2J" + e + "17C" + e + "0;1;35mV e l m o r a t h a n e   H i g h   S c o r e s");
  line(e + "35C" + e + "37m( Top 15 )");
  line("");
  line("    " + e + "33mName" + e + "28CLevel" + e + "7CGold" + e + "6CExp." + e + "6CLast Played");
  if (s.kingExists) {
    line(" " + e + "31m" + Place(1) + KingColumns(s));
    line(" " + e + "37m" + Place(2) + Ranked(s, 1));
    for (int n = 3; n <= 10; ++n) line(" " + Place(n) + Ranked(s, n - 1));
    for (int n = 11; n <= kPlaces; ++n) line(Place(n) + Ranked(s, n - 1));
  } else {
    for (int n = 1; n <= 9; ++n) line(" " + e + "37m" + Place(n) + Ranked(s, n));
    for (int n = 10; n <= kPlaces; ++n) line(Place(n) + Ranked(s, n));
  }
  return out;
}

std::string AsciiBulletinText(const GameState& s) {
  std::string out;
  auto line = [&out](const std::string& text) { out += text + kLineEnd; };
  line(std::string(17, ' ') + "V e l m o r a t h a n e   H i g h   S c o r e s");
  line(std::string(35, ' ') + "( Top 15 )");
  line("");
  line("    Name                            Level       Gold      Exp.      Last Played");
  if (s.kingExists) {
    line(" " + Place(1) + KingColumns(s));
    for (int n = 2; n <= kPlaces; ++n) line(" " + Place(n) + Ranked(s, n - 1));
  } else {
    for (int n = 1; n <= 9; ++n) line(" " + Place(n) + Ranked(s, n));
    for (int n = 10; n <= kPlaces; ++n) line(Place(n) + Ranked(s, n));
  }
  return out;
}

void WriteAnsiBulletin(Game& game) {
  GameState& s = game.state;
  s.collectingForBulletins = true;
  CollectHighScores(game);
  FindKing(game);
  if (!s.haveScores) return;
  WriteAndCopy(game, "HIGH15.ANS", AnsiBulletinText(s), s.settings.ansiBulletinPath,
               "Creating and copying ANSI bulletin...");
}

void WriteAsciiBulletin(Game& game) {
  GameState& s = game.state;
  if (!s.haveScores) return;
  WriteAndCopy(game, "HIGH15.ASC", AsciiBulletinText(s), s.settings.asciiBulletinPath,
               "Creating and copying ASCII bulletin...");
  WriteWebScores(game);
}

void WriteBulletins(Game& game) {
  WriteAnsiBulletin(game);
  WriteAsciiBulletin(game);
}

void CopyBulletin(const std::string& source, const std::string& destination) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (destination.empty()) return;
  const bool endsInSeparator = destination.back() == '/' || destination.back() == '\\';
  std::string named = destination;
  while (named.size() > 1 && named.back() == '/') named.pop_back();
  named = platform::ResolveFileName(named);
  fs::path target;
  if (endsInSeparator || fs::is_directory(named, ec)) {
    // Into the directory under the file's own name; a file of that name
    // already there in another case is the one replaced.
    target = platform::ResolveFileName((fs::path(named) / fs::path(source).filename()).string());
  } else {
    target = named;
  }
  if (platform::SameFile(source, target.string())) return;  // a file onto itself
  // Read whole and replaced atomically (std::filesystem::copy_file cannot
  // overwrite on every system: MinGW's takes any two files for the same one).
  try {
    platform::ReplaceFile(target.string(), platform::ReadFile(source));
  } catch (const platform::FileError&) {
    // A destination that cannot be written is left alone, as the copy command would.
  }
}

}  // namespace velmorathane
