#include <gtest/gtest.h>

#include "doorkit/text_utils.h"
#include "game/high_scores.h"
#include "king_test_fixture.h"

namespace velmorathane {
namespace {

using kingtest::Count;
using kingtest::PlayerBytes;
using testsupport::Attr;
using testsupport::RenderScreen;

class HighScoresScreenTest : public ::testing::Test, public kingtest::GameFixture {
 protected:
  HighScoresScreenTest() { door.PresetRemoteAnsi(); }
  // n players P1..Pn, Pk with k * 10 gold, so the table ranks Pn first.
  void WritePlayersWithGold(int n) {
    std::string bytes;
    for (int k = 1; k <= n; ++k) {
      bytes += PlayerBytes("P" + std::to_string(k), std::to_string(k * 10), "5", "Peasant", "N", "12-01-2026");
    }
    WritePlayers(bytes);
  }
  std::string NameAt(const platform::ScreenModel& screen, int row) { return lintrove::Trim(screen.Text(row, 3, 30)); }
};

TEST_F(HighScoresScreenTest, EighteenPlayersFitOnePage) {
  WritePlayersWithGold(18);
  CollectHighScores(game);
  door.fake.script.Caller("\r");
  ShowHighScores(game);
  platform::ScreenModel screen = door.CallerScreen();
  EXPECT_EQ(screen.Text(1, 29, 21), "H i g h   S c o r e s");
  EXPECT_EQ(screen.At(1, 29).attr, Attr(13, 0));
  struct Heading {
    int col;
    const char* word;
  } headings[] = {{3, "Name"}, {35, "Level"}, {47, "Gold"}, {57, "Exp."}, {67, "Last Played"}};
  for (const Heading& h : headings) {
    SCOPED_TRACE(h.word);
    EXPECT_EQ(screen.Text(3, h.col, static_cast<int>(std::string(h.word).size())), h.word);
    EXPECT_EQ(screen.At(3, h.col).attr, Attr(14, 0));
  }
  EXPECT_EQ(screen.Text(4, 3, 74), game.state.highScoreLines[1]);
  EXPECT_EQ(NameAt(screen, 4), "P18");
  EXPECT_EQ(NameAt(screen, 21), "P1");
  EXPECT_EQ(screen.At(21, 3).attr, Attr(13, 0));
  EXPECT_EQ(Count(door.Sent(), "to Continue or"), 0U);
  EXPECT_EQ(Count(door.Sent(), "to Continue"), 1U);
}

TEST_F(HighScoresScreenTest, NineteenPlayersPutTheLastOnASecondPageAndBlankBelowIt) {
  WritePlayersWithGold(19);
  CollectHighScores(game);
  door.fake.script.Caller("\r").Caller("\r");
  ShowHighScores(game);
  platform::ScreenModel first = RenderScreen(door.Sent().substr(0, door.Sent().find("to Continue or")));
  EXPECT_EQ(NameAt(first, 4), "P19");
  EXPECT_EQ(NameAt(first, 21), "P2");
  platform::ScreenModel last = door.CallerScreen();
  EXPECT_EQ(NameAt(last, 4), "P1");
  for (int row = 5; row <= 21; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(last.Text(row, 3, 74), std::string(74, ' '));
  }
  EXPECT_EQ(last.Text(3, 3, 4), "Name");  // the headings stay
  EXPECT_EQ(Count(door.Sent(), "to Continue or"), 1U);
  EXPECT_EQ(Count(door.Sent(), "to Continue"), 2U);
}

TEST_F(HighScoresScreenTest, EAtThePageBreakReturnsWithoutTheLastPrompt) {
  for (const char* key : {"E", "e"}) {
    SCOPED_TRACE(key);
    door.TakeSent();
    WritePlayersWithGold(40);
    CollectHighScores(game);
    door.fake.script.Caller(key);
    ShowHighScores(game);
    EXPECT_EQ(Count(door.Sent(), "to Continue or"), 1U);
    EXPECT_EQ(Count(door.Sent(), "to Continue"), 1U);
    EXPECT_TRUE(door.fake.script.empty());
  }
}

TEST_F(HighScoresScreenTest, ManyPagesHoldEighteenLinesEachWithoutALimit) {
  WritePlayersWithGold(600);  // more than the 500 slots the table once had
  CollectHighScores(game);
  ASSERT_EQ(game.state.highScoreCount, 600);
  for (int page = 1; page < 34; ++page) door.fake.script.Caller("\r");
  door.fake.script.Caller("\r");
  ShowHighScores(game);
  EXPECT_EQ(Count(door.Sent(), "to Continue or"), 33U);  // 34 pages: 33 full and one of 6
  platform::ScreenModel last = door.CallerScreen();
  EXPECT_EQ(NameAt(last, 4), "P6");
  EXPECT_EQ(NameAt(last, 9), "P1");
  EXPECT_EQ(last.Text(10, 3, 74), std::string(74, ' '));
}

TEST_F(HighScoresScreenTest, NoScoresShowsTheNoticeOverTheMenuForThreeSeconds) {
  WritePlayers(PlayerBytes("The King", "90000", "100", "Lord", "Y", "12-01-2026"));
  std::int64_t before = door.fake.clock.MonotonicMs();
  CollectHighScores(game);
  EXPECT_FALSE(game.state.haveScores);
  EXPECT_GE(door.fake.clock.MonotonicMs() - before, 2900);
  const std::string notice = "No player scores have been recorded.";
  std::size_t at = door.Sent().find(notice);
  ASSERT_NE(at, std::string::npos);
  platform::ScreenModel during = RenderScreen(door.Sent().substr(0, at + notice.size()));
  EXPECT_EQ(during.Text(22, 23, 36), notice);
  EXPECT_EQ(during.At(22, 23).attr, Attr(13, 0));
  EXPECT_EQ(door.CallerScreen().Text(22, 23, 36), std::string(36, ' '));
  EXPECT_EQ(door.Sent().find("\x1b[2J"), std::string::npos);
}

}  // namespace
}  // namespace velmorathane
