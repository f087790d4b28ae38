// Collecting, ranking and showing the high scores.
#include "game/high_scores.h"

#include <utility>

#include "doorkit/continue_prompts.h"
#include "doorkit/display_text.h"
#include "doorkit/text_utils.h"
#include "game/data_file.h"
#include "game/play_screen.h"

namespace velmorathane {
namespace {

using namespace colour;

constexpr int kFirstRow = 4;
constexpr int kLastRow = 21;
constexpr int kLinesPerPage = kLastRow - kFirstRow + 1;

// Characters 45-51 of a line: the gold field.
constexpr std::size_t kGoldColumn = 44;
constexpr std::size_t kGoldWidth = 7;

double GoldKey(const std::string& line) {
  if (line.size() <= kGoldColumn) return 0.0;
  return lintrove::NumericValue(lintrove::Trim(std::string_view(line).substr(kGoldColumn, kGoldWidth)));
}

}  // namespace

std::string HighScoreLine(const PlayerRecord& r) {
  using lintrove::FitText;
  return FitText(lintrove::CleanName(r.playerName), kPlayerNameWidth) + "  " + FitText(r.levelTitle, kPlayerLevelWidth) + "  " +
         FitText(r.gold, kPlayerGoldWidth) + "   " + FitText(r.experience, kPlayerExperienceWidth) + "   " +
         FitText(r.lastPlayed, kPlayerDateWidth);
}

void CollectHighScores(Game& game) {
  GameState& s = game.state;
  s.haveScores = false;
  s.highScoreCount = 0;
  const std::string bytes = ReadDataFile(s.playersFilePath);
  const std::size_t count = PlayerRecordCount(bytes);
  s.highScoreLines.assign(1, std::string());  // slot 0 unused
  s.highScoreLines.reserve(count + 1);
  for (std::size_t n = 1; n <= count; ++n) {
    PlayerRecord r = ParsePlayerRecord(PlayerRecordBytes(bytes, n));
    if (lintrove::UpperCase(lintrove::Trim(r.kingFlag)) == "Y") continue;
    s.highScoreLines.push_back(HighScoreLine(r));
    s.haveScores = true;
  }
  s.highScoreCount = static_cast<std::int32_t>(s.highScoreLines.size() - 1);
  if (s.haveScores) SortByGold(game);

  if (!s.collectingForBulletins && !s.haveScores) {
    WriteAt(game, "No player scores have been recorded.", 22, 23, kLightMagenta, kBlack);
    lintrove::WaitSeconds(game.door, 3);
    WriteAt(game, std::string(36, ' '), 22, 23, kLightMagenta, kBlack);
  }
}

void SortByGold(std::vector<std::string>& lines, std::int32_t n) {
  if (n < 1) return;
  // Keys once per line, exchanged with their lines, so a pass costs no parsing.
  std::vector<double> keys(static_cast<std::size_t>(n) + 1, 0.0);
  for (std::int32_t i = 1; i <= n; ++i) keys[static_cast<std::size_t>(i)] = GoldKey(lines[static_cast<std::size_t>(i)]);

  std::int32_t gap = 1;
  while (n >= gap) gap *= 2;
  while (gap > 1) {
    gap = (gap - 1) / 2;
    bool exchanged = true;
    while (exchanged) {
      exchanged = false;
      for (std::int32_t i = 1; i <= n - gap; ++i) {
        auto a = static_cast<std::size_t>(i);
        auto b = static_cast<std::size_t>(i + gap);
        if (keys[b] > keys[a]) {
          std::swap(keys[a], keys[b]);
          std::swap(lines[a], lines[b]);
          exchanged = true;
        }
      }
    }
  }
}

void SortByGold(Game& game) { SortByGold(game.state.highScoreLines, game.state.highScoreCount); }

void ShowHighScores(Game& game) {
  GameState& s = game.state;
  lintrove::ClearScreen(game.door);
  WriteAt(game, "H i g h   S c o r e s", 1, 29, kLightMagenta, kBlack);
  WriteAt(game, "Name", 3, 3, kYellow, kBlack);
  WriteAt(game, "Level", 3, 35, kYellow, kBlack);
  WriteAt(game, "Gold", 3, 47, kYellow, kBlack);
  WriteAt(game, "Exp.", 3, 57, kYellow, kBlack);
  WriteAt(game, "Last Played", 3, 67, kYellow, kBlack);

  int onPage = 0;
  bool severalPages = false;
  for (std::int32_t i = 1; i <= s.highScoreCount; ++i) {
    if (onPage == kLinesPerPage) {
      lintrove::PressEnterOrExit(game.door);
      if (lintrove::UpperCase(game.door.session.inputText) == "E") return;
      onPage = 0;
      severalPages = true;
    }
    WriteAt(game, s.highScoreLines[static_cast<std::size_t>(i)], kFirstRow + onPage, 3, kLightMagenta, kBlack);
    ++onPage;
  }
  if (severalPages) {
    for (int row = kFirstRow + onPage; row <= kLastRow; ++row) {
      WriteAt(game, std::string(74, ' '), row, 3, kLightMagenta, kBlack);
    }
  }
  lintrove::PressEnter(game.door);
}

}  // namespace velmorathane
