// Collecting, ranking and showing the high scores.
#include "game/high_scores.h"

#include <algorithm>
#include <utility>

#include "doorkit/continue_prompts.h"
#include "doorkit/display_text.h"
#include "doorkit/text_utils.h"
#include "game/best_records.h"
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
  // A record that cannot rank among the table's lines is passed over without
  // being made a line.
  BestRecords<std::string> best(kHighScoreTableSize);
  ForEachRecord(s.playersFilePath, kPlayerRecordLength, [&](std::size_t number, std::string_view record) {
    if (lintrove::UpperCase(lintrove::Trim(record.substr(kPlayerKingFlagOffset, kPlayerKingFlagWidth))) == "Y") {
      return true;
    }
    const double key = lintrove::NumericValue(lintrove::Trim(record.substr(kPlayerGoldOffset, kPlayerGoldWidth)));
    if (best.Admits(key)) best.Add(number, key, HighScoreLine(ParsePlayerRecord(record)));
    return true;
  });
  std::vector<BestRecords<std::string>::Kept> ranked = std::move(best).Take();

  s.highScoreLines.assign(1, std::string());  // slot 0 unused
  s.highScoreLines.reserve(ranked.size() + 1);
  for (auto& r : ranked) s.highScoreLines.push_back(std::move(r.item));
  s.haveScores = !ranked.empty();
  s.highScoreCount = static_cast<std::int32_t>(s.highScoreLines.size() - 1);
  if (s.haveScores) SortByGold(game);

  if (!s.collectingForBulletins && !s.haveScores) {
    WriteAt(game, "No player scores have been recorded.", 22, 23, kLightMagenta, kBlack);
    lintrove::WaitSeconds(game.door, 3);
    WriteAt(game, std::string(36, ' '), 22, 23, kLightMagenta, kBlack);
  }
}

std::vector<std::size_t> GoldRanking(std::vector<double> keys) {
  const auto n = static_cast<std::int64_t>(keys.size());
  std::vector<std::size_t> order(keys.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::int64_t gap = 1;
  while (n >= gap) gap *= 2;
  while (gap > 1) {
    gap = (gap - 1) / 2;
    bool exchanged = true;
    while (exchanged) {
      exchanged = false;
      for (std::int64_t i = 0; i < n - gap; ++i) {
        const auto a = static_cast<std::size_t>(i);
        const auto b = static_cast<std::size_t>(i + gap);
        if (keys[b] > keys[a]) {
          std::swap(keys[a], keys[b]);
          std::swap(order[a], order[b]);
          exchanged = true;
        }
      }
    }
  }
  return order;
}

void SortByGold(std::vector<std::string>& lines, std::int32_t n) {
  if (n < 1) return;
  const auto count = static_cast<std::size_t>(n);
  std::vector<double> keys(count);
  for (std::size_t i = 0; i < count; ++i) keys[i] = GoldKey(lines[i + 1]);
  std::vector<std::string> sorted(count);
  const std::vector<std::size_t> order = GoldRanking(std::move(keys));
  for (std::size_t i = 0; i < count; ++i) sorted[i] = std::move(lines[order[i] + 1]);
  std::move(sorted.begin(), sorted.end(), lines.begin() + 1);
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
