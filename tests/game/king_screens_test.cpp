#include <gtest/gtest.h>

#include <filesystem>

#include "doorkit/text_utils.h"
#include "game/king.h"
#include "king_test_fixture.h"

namespace velmorathane {
namespace {

using kingtest::EntryBytes;
using kingtest::Pad;
using kingtest::Count;
using kingtest::PlayerBytes;
using testsupport::Attr;
using testsupport::RenderScreen;

class KingScreensTest : public ::testing::Test, public kingtest::GameFixture {
 protected:
  KingScreensTest() { door.PresetRemoteAnsi(); }

  // n entries named KING1..KINGn, crowned on days 1..n of 2026.
  void WriteEntries(int n) {
    std::string bytes;
    for (int i = 1; i <= n; ++i) {
      char date[32];
      std::snprintf(date, sizeof date, "%02d-%02d-2026", (i - 1) / 28 + 1, (i - 1) % 28 + 1);
      bytes += EntryBytes("KING" + std::to_string(i), std::to_string(1000 * i), std::to_string(10 * i),
                          i == n ? "C" : std::to_string(i), date);
    }
    WriteKingsList(bytes);
  }
  // The caller's screen as it stood when the first continue-or-exit prompt came.
  platform::ScreenModel ScreenAtFirstPageBreak() const {
    std::size_t at = door.Sent().find("to Continue or");
    EXPECT_NE(at, std::string::npos);
    return RenderScreen(door.Sent().substr(0, at));
  }
  std::string NameAt(const platform::ScreenModel& screen, int row) const {
    return lintrove::Trim(screen.Text(row, 5, 30));
  }
};

TEST_F(KingScreensTest, FifteenEntriesShowNewestFirstThenTheLastOnAFreshPage) {
  WritePlayers(PlayerBytes("KING15", "15000", "150", "Lord", "Y", "01-15-2026"));
  WriteEntries(15);
  door.fake.script.Caller("\r").Caller("\r");
  EXPECT_FALSE(ShowKingsList(game));

  platform::ScreenModel first = ScreenAtFirstPageBreak();
  for (int row = 8; row <= 21; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(NameAt(first, row), "KING" + std::to_string(23 - row));  // 15 down to 2
  }
  EXPECT_EQ(first.Text(8, 5, 30), Pad("KING15", 30));
  EXPECT_EQ(first.Text(8, 36, 10), "01-15-2026");
  EXPECT_EQ(first.Text(8, 49, 3), "C  ");
  EXPECT_EQ(first.Text(8, 59, 7), "15000  ");
  EXPECT_EQ(first.Text(8, 69, 7), "150    ");
  EXPECT_EQ(first.Text(9, 49, 3), "14 ");
  EXPECT_EQ(first.At(9, 69).attr, Attr(13, 0));
  EXPECT_EQ(first.Text(3, 31, 6), "KING15");
  EXPECT_EQ(first.At(3, 31).attr, Attr(14, 7));

  platform::ScreenModel last = door.CallerScreen();
  EXPECT_EQ(last.Text(8, 5, 30), Pad("KING1", 30));
  EXPECT_EQ(last.Text(8, 36, 10), "01-01-2026");
  for (int row = 9; row <= 21; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(last.Text(row, 3, 74), std::string(74, ' '));
  }
  EXPECT_EQ(Count(door.Sent(), "to Continue or"), 1U);
  EXPECT_EQ(Count(door.Sent(), "to Continue"), 2U);  // and the final continue prompt
  EXPECT_TRUE(door.fake.script.empty());
}

TEST_F(KingScreensTest, FourteenEntriesFitOnePageWithoutTheExitPrompt) {
  WritePlayers(PlayerBytes("KING14", "14000", "140", "Lord", "Y", "01-14-2026"));
  WriteEntries(14);
  door.fake.script.Caller("\r");
  EXPECT_FALSE(ShowKingsList(game));
  EXPECT_EQ(Count(door.Sent(), "to Continue or"), 0U);
  EXPECT_EQ(Count(door.Sent(), "to Continue"), 1U);
  platform::ScreenModel screen = door.CallerScreen();
  EXPECT_EQ(NameAt(screen, 8), "KING14");
  EXPECT_EQ(NameAt(screen, 21), "KING1");
}

TEST_F(KingScreensTest, EAtThePageBreakLeavesAtOnce) {
  for (const char* key : {"E", "e"}) {
    SCOPED_TRACE(key);
    door.TakeSent();
    WritePlayers(PlayerBytes("KING30", "30000", "300", "Lord", "Y", "02-02-2026"));
    WriteEntries(30);
    door.fake.script.Caller(key);
    EXPECT_FALSE(ShowKingsList(game));
    EXPECT_EQ(Count(door.Sent(), "to Continue or"), 1U);
    EXPECT_EQ(Count(door.Sent(), "to Continue"), 1U);  // no final prompt
    EXPECT_EQ(NameAt(door.CallerScreen(), 21), "KING17");
    EXPECT_TRUE(door.fake.script.empty());
  }
}

TEST_F(KingScreensTest, TwoFullPagesLeaveNoRowToBlank) {
  WritePlayers(PlayerBytes("KING28", "1", "1", "Lord", "Y", "01-28-2026"));
  WriteEntries(28);
  door.fake.script.Caller("\r").Caller("\r");
  EXPECT_FALSE(ShowKingsList(game));
  platform::ScreenModel screen = door.CallerScreen();
  EXPECT_EQ(NameAt(screen, 8), "KING14");
  EXPECT_EQ(NameAt(screen, 21), "KING1");
  EXPECT_EQ(Count(door.Sent(), "to Continue or"), 1U);
}

TEST_F(KingScreensTest, MoreThanTwoHundredEntriesArePagedDownToTheFirst) {
  WritePlayers(PlayerBytes("KING215", "1", "1", "Lord", "Y", "08-19-2026"));
  WriteEntries(215);  // 15 full pages and one of 5
  for (int i = 0; i < 16; ++i) door.fake.script.Caller("\r");
  EXPECT_FALSE(ShowKingsList(game));
  EXPECT_EQ(game.state.kingsList.size(), 215U);
  EXPECT_EQ(Count(door.Sent(), "to Continue or"), 15U);
  platform::ScreenModel screen = door.CallerScreen();
  EXPECT_EQ(NameAt(screen, 8), "KING5");
  EXPECT_EQ(NameAt(screen, 12), "KING1");
  EXPECT_EQ(screen.Text(13, 3, 74), std::string(74, ' '));
  EXPECT_TRUE(door.fake.script.empty());
}

TEST_F(KingScreensTest, HistoryWithoutAKingSaysTheScoresWereReset) {
  WritePlayers(PlayerBytes("Somebody", "100", "10", "Peasant", "N", "01-01-2026"));
  WriteEntries(2);
  door.fake.script.Caller("\r");
  EXPECT_FALSE(ShowKingsList(game));
  platform::ScreenModel screen = door.CallerScreen();
  EXPECT_EQ(screen.Text(3, 31, 31), "The sysop has reset the scores.");
  EXPECT_EQ(screen.At(3, 31).attr, Attr(14, 7));
  EXPECT_EQ(game.state.kingsList.size(), 2U);
}

TEST_F(KingScreensTest, EmptyListShowsTheNoticeOverTheMenuForThreeSeconds) {
  WritePlayers(PlayerBytes("Somebody", "100", "10", "Peasant", "N", "01-01-2026"));
  std::int64_t before = door.fake.clock.MonotonicMs();
  EXPECT_TRUE(ShowKingsList(game));
  EXPECT_GE(door.fake.clock.MonotonicMs() - before, 2900);
  const std::string notice = "Nobody has ever been crowned King.  Will you be the first?";
  std::size_t at = door.Sent().find(notice);
  ASSERT_NE(at, std::string::npos);
  platform::ScreenModel during = RenderScreen(door.Sent().substr(0, at + notice.size()));
  EXPECT_EQ(during.Text(22, 12, 58), notice);
  EXPECT_EQ(during.At(22, 12).attr, Attr(13, 0));
  EXPECT_EQ(door.CallerScreen().Text(22, 12, 58), std::string(58, ' '));
  EXPECT_EQ(door.Sent().find("\x1b[2J"), std::string::npos);  // the menu stays on the screen
  EXPECT_TRUE(std::filesystem::exists(dir.File("KINGSLST.DAT")));
}

TEST_F(KingScreensTest, GreetingShowsTheRecordsAmountsUnlessCrownedInThisRun) {
  struct Case {
    Crowning becameKing;
    const char* gold;
    const char* experience;
  } cases[] = {{Crowning::NotChecked, "41000", "9300"},
               {Crowning::NotCrowned, "41000", "9300"},
               {Crowning::Crowned, "42500", "9600"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gold);
    door.TakeSent();
    game.state.becameKing = c.becameKing;
    game.state.goldText = "41000  ";
    game.state.experienceText = "9300   ";
    game.state.playerGold = 42500.0F;
    game.state.playerExperience = 9600.0F;
    door.fake.script.Caller("\r");
    ShowKingGreeting(game);
    platform::ScreenModel screen = door.CallerScreen();
    const std::string lines[] = {"You do not need to answer anymore of", "my questions.  You are currently the",
                                 "King of Vellingrad.  You still will",  "collect gold pieces and experience",
                                 "points if another player answers a",   "question wrong.  You currently have"};
    for (int i = 0; i < 6; ++i) {
      SCOPED_TRACE(lines[i]);
      EXPECT_EQ(screen.Text(7 + i, 32, static_cast<int>(lines[i].size())), lines[i]);
      EXPECT_EQ(screen.At(7 + i, 32).attr, Attr(14, 7));
    }
    EXPECT_EQ(screen.Text(14, 41, 12), "Gold Pieces:");
    EXPECT_EQ(screen.At(14, 41).attr, Attr(4, 7));
    EXPECT_EQ(screen.Text(15, 41, 12), "Experience.:");
    EXPECT_EQ(lintrove::Trim(screen.Text(14, 54, 10)), c.gold);
    EXPECT_EQ(screen.At(14, 54).attr, Attr(14, 7));
    EXPECT_EQ(lintrove::Trim(screen.Text(15, 54, 10)), c.experience);
    EXPECT_EQ(Count(door.Sent(), "to Continue"), 1U);
  }
  EXPECT_FALSE(std::filesystem::exists(dir.File("PLAYERS.DAT")));  // his records are not touched
}

TEST_F(KingScreensTest, CrowningAnnouncesTheNewKingsAmounts) {
  game.state.playerGold = 41000.0F;
  game.state.playerExperience = 9300.0F;
  door.fake.script.Caller("\r");
  ShowCrowning(game);
  platform::ScreenModel screen = door.CallerScreen();
  const char* lines[] = {"Congratulations!  You are now the",   "King of Vellingrad.  I will not be",
                         "asking you any more questions.  You", "still will collect gold pieces and",
                         "experience points if another player", "answers a question wrong.  You have:"};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(screen.Text(7 + i, 32, static_cast<int>(std::string(lines[i]).size())), lines[i]);
  }
  EXPECT_EQ(screen.Text(14, 54, 6), "41000 ");
  EXPECT_EQ(screen.Text(15, 54, 5), "9300 ");
}

// The whole sequence, screen included: a Knight with 41000 gold takes the crown
// from a King with 40000 gold and 13500 experience.
TEST_F(KingScreensTest, CrowningSequenceStoresEverythingThenAnnounces) {
  SetToday(12, 23, 2026);
  WritePlayers(PlayerBytes("Old King", "40000", "13500", "Lord", "Y", "12-20-2026") +
               PlayerBytes("Sir Lancelot", "40000", "9000", "Knight", "N", "12-22-2026"));
  WriteKingsList(EntryBytes("Old King", "39000", "13000", "C", "12-20-2026"));
  game.state.playerName = Pad("Sir Lancelot", 30);
  game.state.playerGold = 41000.0F;
  game.state.playerExperience = 9300.0F;
  game.state.levelTitle = "Knight";
  game.state.kingFlag = "N";
  game.state.playerRecordNumber = 2;
  FindKing(game);
  for (int i = 0; i < 3; ++i) KingEarns(game);  // missed earlier in the play: paid to nobody
  TryCrown(game);
  door.fake.script.Caller("\r");
  CrowningSequence(game);
  EXPECT_EQ(Players(), PlayerBytes("Old King", "13500", "0", "Swordsman", "N", "12-20-2026") +
                           PlayerBytes("Sir Lancelot", "41000", "9300", "Knight", "Y", "12-23-2026"));
  EXPECT_EQ(KingsList(), EntryBytes("Old King", "39000", "13000", "3", "12-20-2026") +
                             EntryBytes("Sir Lancelot", "41000", "9300", "C", "12-23-2026"));
  EXPECT_EQ(door.CallerScreen().Text(7, 32, 33), "Congratulations!  You are now the");
}

}  // namespace
}  // namespace velmorathane
