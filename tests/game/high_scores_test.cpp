#include "game/high_scores.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "king_test_fixture.h"

namespace velmorathane {
namespace {

using kingtest::Pad;
using kingtest::PlayerBytes;

// A table line with the given gold and a name that tells the lines apart.
std::string LineWithGold(const std::string& name, const std::string& gold) {
  return HighScoreLine(ParsePlayerRecord(PlayerBytes(name, gold, "0", "Peasant", "N", "12-01-2026")));
}

std::vector<std::string> Names(const std::vector<std::string>& lines) {
  std::vector<std::string> names;
  for (std::size_t i = 1; i < lines.size(); ++i) names.push_back(lines[i].substr(0, lines[i].find(' ')));
  return names;
}

TEST(HighScoreLine, TakesEveryFieldAtFullWidthBetweenItsBlanks) {
  PlayerRecord r = ParsePlayerRecord(PlayerBytes("Jane Doe", "35050", "10200", "Lord", "N", "12-22-2026"));
  std::string line = HighScoreLine(r);
  EXPECT_EQ(line, Pad("Jane Doe", 30) + "  " + Pad("Lord", 10) + "  " + "35050  " + "   " + "10200  " + "   " +
                      "12-22-2026");
  EXPECT_EQ(line.size(), kHighScoreLineLength);
  EXPECT_EQ(line.substr(44, 7), "35050  ");  // characters 45-51 hold the gold
}

TEST(SortByGold, RanksHighestGoldFirstAndKeepsTheProceduresOrderOfEqualKeys) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> players;  // name, gold in file order
    std::vector<std::string> ranked;
  } cases[] = {
      {"a rich player after a poor one", {{"POOR", "120"}, {"RICH", "35050"}}, {"RICH", "POOR"}},
      {"seven digits beat six", {{"SIX", "999999"}, {"SEVEN", "1000000"}}, {"SEVEN", "SIX"}},
      {"one line stays", {{"ONLY", "5"}}, {"ONLY"}},
      // n = 4: gap 3 exchanges A and D, and gap 1 then finds nothing to do, so
      // the three equal keys end as B, C, A (a stable sort would give A, B, C).
      {"equal keys as the gaps leave them", {{"A", "1"}, {"B", "1"}, {"C", "1"}, {"D", "2"}}, {"D", "B", "C", "A"}},
      {"blank and non-numeric gold count as 0",
       {{"BLANK", ""}, {"TEN", "10"}, {"JUNK", "abc"}},
       {"TEN", "BLANK", "JUNK"}},
      {"ten lines, gaps 7, 3 and 1",
       {{"P1", "10"}, {"P2", "90"}, {"P3", "30"}, {"P4", "70"}, {"P5", "50"}, {"P6", "20"}, {"P7", "100"},
        {"P8", "40"}, {"P9", "80"}, {"P10", "60"}},
       {"P7", "P2", "P9", "P4", "P10", "P5", "P8", "P3", "P6", "P1"}},
      // Ten lines with ties: only the gaps 7, 3, 1 leave this order (halving gaps
      // 5, 2, 1, a single gap of 1 or a stable sort each order the ties otherwise).
      {"ties among ten lines",
       {{"P1", "10"}, {"P2", "30"}, {"P3", "10"}, {"P4", "10"}, {"P5", "10"}, {"P6", "20"}, {"P7", "20"},
        {"P8", "10"}, {"P9", "20"}, {"P10", "30"}},
       {"P2", "P10", "P7", "P6", "P9", "P1", "P5", "P4", "P8", "P3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> lines(1);
    for (const auto& [name, gold] : c.players) lines.push_back(LineWithGold(name, gold));
    SortByGold(lines, static_cast<std::int32_t>(c.players.size()));
    EXPECT_EQ(Names(lines), c.ranked);
  }
}

TEST(SortByGold, SortsOnlyTheFirstNLines) {
  std::vector<std::string> lines = {"", LineWithGold("LOW", "1"), LineWithGold("MID", "2"), LineWithGold("TOP", "3")};
  SortByGold(lines, 2);
  EXPECT_EQ(Names(lines), (std::vector<std::string>{"MID", "LOW", "TOP"}));
}

class CollectHighScoresTest : public ::testing::Test, public kingtest::GameFixture {};

TEST_F(CollectHighScoresTest, LeavesTheKingOutAndRanksTheRest) {
  WritePlayers(PlayerBytes("LOW", "500", "100", "Peasant", "N", "12-01-2026") +
               PlayerBytes("KING", "90000", "20000", "Lord", "y", "12-02-2026") +
               PlayerBytes("HIGH", "20000", "4000", "Myrmidon", "N", "12-03-2026") +
               PlayerBytes("SECOND KING", "95000", "9000", "Lord", "Y", "12-04-2026") +
               std::string(64, 'x'));  // a partial record is no player
  game.state.collectingForBulletins = true;
  CollectHighScores(game);
  EXPECT_TRUE(game.state.haveScores);
  ASSERT_EQ(game.state.highScoreCount, 2);
  PlayerRecord high = ParsePlayerRecord(PlayerBytes("HIGH", "20000", "4000", "Myrmidon", "N", "12-03-2026"));
  EXPECT_EQ(game.state.highScoreLines[1], HighScoreLine(high));
  EXPECT_EQ(Names(game.state.highScoreLines), (std::vector<std::string>{"HIGH", "LOW"}));
}

TEST_F(CollectHighScoresTest, FindsNoScoresInAnAbsentFileOrOneHoldingOnlyTheKing) {
  game.state.collectingForBulletins = true;  // no notice: the bulletins are being written
  game.state.haveScores = true;
  game.state.highScoreCount = 7;
  CollectHighScores(game);
  EXPECT_FALSE(game.state.haveScores);
  EXPECT_EQ(game.state.highScoreCount, 0);
  EXPECT_EQ(Players(), "");  // opening it created it empty

  WritePlayers(PlayerBytes("KING", "90000", "20000", "Lord", "Y", "12-02-2026"));
  CollectHighScores(game);
  EXPECT_FALSE(game.state.haveScores);
  EXPECT_EQ(game.state.highScoreCount, 0);
  EXPECT_EQ(door.Sent(), "");
}

// More ranked players than the table holds, the richest scattered through
// the file and many of equal gold: the table is the richest of the file (of
// equal gold the earlier record), ranked as the whole file would be, which a
// full sort of the file checks.
TEST_F(CollectHighScoresTest, AFileLargerThanTheTableKeepsItsRichestWhereverTheyStand) {
  const std::size_t players = 2 * kHighScoreTableSize + kHighScoreTableSize / 2;
  std::string bytes;
  std::vector<std::pair<int, std::size_t>> byGold;  // gold, record number
  for (std::size_t n = 1; n <= players; ++n) {
    const int gold = n % 997 == 0 ? static_cast<int>(100000 - n) : static_cast<int>((n * 7919) % 13);
    bytes += PlayerBytes("P" + std::to_string(n), std::to_string(gold), "0", "Peasant", "N", "12-01-2026");
    byGold.emplace_back(gold, n);
  }
  WritePlayers(bytes + PlayerBytes("KING", "999999", "0", "Lord", "Y", "12-01-2026"));
  game.state.collectingForBulletins = true;
  CollectHighScores(game);

  std::stable_sort(byGold.begin(), byGold.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  byGold.resize(kHighScoreTableSize);
  std::sort(byGold.begin(), byGold.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
  std::vector<std::string> expected(1);
  for (const auto& [gold, n] : byGold) expected.push_back(LineWithGold("P" + std::to_string(n), std::to_string(gold)));
  SortByGold(expected, static_cast<std::int32_t>(kHighScoreTableSize));

  ASSERT_EQ(game.state.highScoreCount, static_cast<std::int32_t>(kHighScoreTableSize));
  EXPECT_EQ(game.state.highScoreLines, expected);
  EXPECT_EQ(Names(game.state.highScoreLines).front(), "P997");
}

}  // namespace
}  // namespace velmorathane
