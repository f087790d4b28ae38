#include "game/king.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "game/player_file.h"
#include "king_test_fixture.h"

namespace velmorathane {
namespace {

using kingtest::EntryBytes;
using kingtest::PlayerBytes;

class KingTest : public ::testing::Test, public kingtest::GameFixture {
 protected:
  // The current player as FindOrCreatePlayer leaves him for an existing record.
  void SetPlayer(const std::string& name, float gold, float experience, const std::string& level,
                 std::size_t recordNumber) {
    GameState& s = game.state;
    s.playerName = kingtest::Pad(name, 30);
    s.playerGold = gold;
    s.playerExperience = experience;
    s.levelTitle = level;
    s.kingFlag = "N";
    s.playerRecordNumber = recordNumber;
    s.isNewPlayer = false;
  }
};

TEST_F(KingTest, FindKingTakesTheFirstKingRecordWholeAndNumbersIt) {
  WritePlayers(PlayerBytes("PEASANT", "10", "5", "Peasant", "N", "12-01-2026") +
               PlayerBytes("OLD KING", "40000", "13500", "Lord", "y", "12-20-2026") +
               PlayerBytes("ANOTHER", "50000", "100", "Lord", "Y", "12-21-2026"));
  FindKing(game);
  const GameState& s = game.state;
  EXPECT_TRUE(s.kingExists);
  EXPECT_EQ(s.kingName, kingtest::Pad("OLD KING", 30));
  EXPECT_EQ(s.kingGoldText, "40000  ");
  EXPECT_EQ(s.kingExperienceText, "13500  ");
  EXPECT_EQ(s.kingLevelTitle, "Lord      ");
  EXPECT_EQ(s.kingStoredFlag, "y");
  EXPECT_EQ(s.kingLastPlayed, "12-20-2026");
  EXPECT_EQ(s.kingRecordNumber, 2U);
}

TEST_F(KingTest, FindKingWithoutAKingSaysSo) {
  game.state.kingExists = true;
  WritePlayers(PlayerBytes("PEASANT", "10", "5", "Peasant", "N", "12-01-2026") +
               PlayerBytes("PARTIAL KING", "1", "1", "Lord", "Y", "12-01-2026").substr(0, 64));
  FindKing(game);
  EXPECT_FALSE(game.state.kingExists);
}

TEST(TryCrown, CrownsOnlyAboveTheKingsGoldOrWhenNobodyReigns) {
  struct Case {
    bool kingExists;
    const char* kingGold;
    float playerGold;
    bool crowned;
  } cases[] = {
      {true, "40000  ", 40000.0F, false},  // a tie leaves the King in place
      {true, "40000  ", 40001.0F, true},   // one more gold piece crowns
      {true, "40000  ", 33001.0F, false},
      {false, "", 33001.0F, true},         // the first Lord, or the first after a reset
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kingExists ? "King " : "no King ") + c.kingGold + " " + std::to_string(c.playerGold));
    testsupport::DoorFixture door;
    Game game{door.door, GameState{}};
    GameState& s = game.state;
    s.kingExists = c.kingExists;
    s.kingGoldText = c.kingGold;
    s.kingStoredFlag = "Y";
    s.kingFlag = "N";
    s.playerGold = c.playerGold;
    TryCrown(game);
    EXPECT_EQ(s.becameKing, c.crowned ? Crowning::Crowned : Crowning::NotCrowned);
    EXPECT_EQ(s.kingFlag, c.crowned ? "Y" : "N");
    EXPECT_EQ(s.kingStoredFlag, c.crowned ? "N" : "Y");
  }
}

TEST(DethronedTitle, FollowsTheExperienceBandsInOrder) {
  struct Case {
    double experience;
    const char* title;
  } cases[] = {
      {0, "Peasant"},        {6000, "Peasant"},    {6001, "Squire"},     {10000, "Squire"},
      {10001, "Warrior"},    {13000, "Warrior"},   {13001, "Swordsman"}, {13500, "Swordsman"},
      {18000, "Swordsman"},  {18001, "Myrmidon"},  {23000, "Myrmidon"},  {23001, "Myrmidon"},
      {30000, "Myrmidon"},   {6000.5, "Lord"},     {13000.5, "Lord"},    {-5, "Peasant"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.experience);
    EXPECT_EQ(DethronedTitle(c.experience, "Lord"), c.title);
  }
}

// A Knight answers right, reaches 41000 gold and takes the crown from a King
// with 40000 gold and 13500 experience who was crowned three days earlier.
TEST_F(KingTest, CrowningRewritesBothPlayersAndBothListEntries) {
  SetToday(12, 23, 2026);
  WritePlayers(PlayerBytes("Old King", "40000", "13500", "Lord", "Y", "12-20-2026") +
               PlayerBytes("Sir Lancelot", "40000", "9000", "Knight", "N", "12-22-2026"));
  WriteKingsList(EntryBytes("Long Ago", "50000", "20000", "300", "01-05-2025") +
                 EntryBytes("Old King", "39000", "13000", "C", "12-20-2026"));
  SetPlayer("Sir Lancelot", 41000.0F, 9300.0F, "Knight", 2);
  FindKing(game);
  TryCrown(game);
  ASSERT_EQ(game.state.becameKing, Crowning::Crowned);

  EndReign(game);
  AddKingEntry(game);
  SavePlayer(game);
  UpdateKingRecord(game);

  EXPECT_EQ(Players(), PlayerBytes("Old King", "13500", "0", "Swordsman", "N", "12-20-2026") +
                           PlayerBytes("Sir Lancelot", "41000", "9300", "Knight", "Y", "12-23-2026"));
  EXPECT_EQ(KingsList(), EntryBytes("Long Ago", "50000", "20000", "300", "01-05-2025") +
                             EntryBytes("Old King", "39000", "13000", "3", "12-20-2026") +
                             EntryBytes("Sir Lancelot", "41000", "9300", "C", "12-23-2026"));
}

TEST_F(KingTest, DethroningByExperience) {
  struct Case {
    const char* experience;
    const char* title;
  } cases[] = {{"13500", "Swordsman"}, {"30000", "Myrmidon"}, {"6000", "Peasant"}, {"0", "Peasant"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.experience);
    WritePlayers(PlayerBytes("The King", "40000", c.experience, "Lord", "Y", "11-30-2026"));
    FindKing(game);
    game.state.becameKing = Crowning::Crowned;
    game.state.kingStoredFlag = "N";
    UpdateKingRecord(game);
    EXPECT_EQ(Players(), PlayerBytes("The King", c.experience, "0", c.title, "N", "11-30-2026"));
  }
}

TEST_F(KingTest, EndReignCountsDaysAndNeverZero) {
  struct Case {
    const char* crowned;
    int month, day, year;
    const char* days;
  } cases[] = {
      {"12-23-2026", 12, 23, 2026, "1"},    // crowned and deposed on one day
      {"12-31-1999", 1, 1, 2000, "1"},      // across the century
      {"12-20-2026", 12, 23, 2026, "3"},
      {"02-28-2024", 3, 1, 2024, "2"},      // a leap day between
      {"12-25-2026", 12, 23, 2026, "-2"},   // the clock was put back: used unchanged
      {"01-01-2020", 12, 23, 2026, "999"},  // 2548 days do not fit
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.crowned);
    SetToday(c.month, c.day, c.year);
    WriteKingsList(EntryBytes("King", "1", "2", "C", c.crowned));
    game.state.kingExists = true;
    EndReign(game);
    EXPECT_EQ(KingsList(), EntryBytes("King", "1", "2", c.days, c.crowned));
  }
}

TEST_F(KingTest, EndReignClosesOnlyTheFirstOpenEntry) {
  SetToday(12, 23, 2026);
  const std::string closed = EntryBytes("First", "1", "1", "12", "01-01-2026");
  WriteKingsList(closed + EntryBytes("Stale", "2", "2", " c ", "12-13-2026") +
                 EntryBytes("Current", "3", "3", "C", "12-20-2026"));
  game.state.kingExists = true;
  EndReign(game);
  EXPECT_EQ(KingsList(), closed + EntryBytes("Stale", "2", "2", "10", "12-13-2026") +
                             EntryBytes("Current", "3", "3", "C", "12-20-2026"));
}

TEST_F(KingTest, EndReignAndUpdateKingEntryWriteNothingWithoutAnOpenEntryOrAKing) {
  const std::string history = EntryBytes("First", "1", "1", "12", "01-01-2026") + std::string(30, '#');
  WriteKingsList(history);
  game.state.kingExists = true;
  game.state.becameKing = Crowning::NotCrowned;
  game.state.kingGoldText = "777";
  EndReign(game);
  UpdateKingEntry(game);
  EXPECT_EQ(KingsList(), history);

  std::filesystem::remove(dir.File("KINGSLST.DAT"));
  game.state.kingExists = false;
  EndReign(game);
  UpdateKingEntry(game);
  EXPECT_FALSE(std::filesystem::exists(dir.File("KINGSLST.DAT")));  // not even opened
}

TEST_F(KingTest, AddKingEntryCreatesTheFileAndAppendsOverAPartialRecord) {
  SetToday(12, 23, 2026);
  SetPlayer("First Lord", 33500.0F, 8000.0F, "Knight", 1);
  AddKingEntry(game);
  EXPECT_EQ(KingsList(), EntryBytes("First Lord", "33500", "8000", "C", "12-23-2026"));

  WriteKingsList(EntryBytes("Earlier", "1", "1", "5", "01-01-2026") + "torn tail");
  SetPlayer("A name of more than thirty characters", 12000000.0F, 400.0F, "Knight", 1);
  AddKingEntry(game);
  EXPECT_EQ(KingsList(), EntryBytes("Earlier", "1", "1", "5", "01-01-2026") +
                             EntryBytes("A name of more than thirty cha", "9999999", "400", "C", "12-23-2026"));
}

// Three missed questions, then QUIT or the day's end: the King gets 150 gold and
// 75 experience in his record and, after a right answer, in his open entry.
TEST_F(KingTest, EarningsArePaidIntoTheRecordAndTheOpenEntry) {
  struct Case {
    Crowning becameKing;
    bool entryRefreshed;
  } cases[] = {{Crowning::NotCrowned, true}, {Crowning::NotChecked, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entryRefreshed ? "after a check without a crowning" : "before any check");
    testsupport::DoorFixture node;
    Game run{node.door, game.state};
    run.state.kingPendingGold = 0;
    run.state.kingPendingExperience = 0;
    WritePlayers(PlayerBytes("Player", "500", "100", "Peasant", "N", "12-22-2026") +
                 PlayerBytes("The King", "40000", "13500", "Lord", "Y", "12-20-2026"));
    WriteKingsList(EntryBytes("The King", "39000", "13000", "C", "12-20-2026"));
    FindKing(run);
    run.state.becameKing = c.becameKing;
    for (int i = 0; i < 3; ++i) KingEarns(run);
    PayKingEarnings(run);
    UpdateKingRecord(run);
    EXPECT_EQ(Players(), PlayerBytes("Player", "500", "100", "Peasant", "N", "12-22-2026") +
                             PlayerBytes("The King", "40150", "13575", "Lord", "Y", "12-20-2026"));
    EXPECT_EQ(KingsList(), c.entryRefreshed ? EntryBytes("The King", "40150", "13575", "C", "12-20-2026")
                                            : EntryBytes("The King", "39000", "13000", "C", "12-20-2026"));
  }
}

TEST_F(KingTest, PaymentTextsKeepTheLeadingBlankAndWithoutAKingStayInMemory) {
  WritePlayers(PlayerBytes("Player", "500", "100", "Peasant", "N", "12-22-2026"));
  game.state.kingExists = false;
  game.state.kingGoldText = "";
  game.state.kingExperienceText = "";
  KingEarns(game);
  KingEarns(game);
  PayKingEarnings(game);
  UpdateKingRecord(game);
  EXPECT_EQ(game.state.kingGoldText, " 100");
  EXPECT_EQ(game.state.kingExperienceText, " 50");
  EXPECT_EQ(Players(), PlayerBytes("Player", "500", "100", "Peasant", "N", "12-22-2026"));
  EXPECT_FALSE(std::filesystem::exists(dir.File("KINGSLST.DAT")));
}

TEST_F(KingTest, EarningsAddToTheRecordAsItStandsAtPaymentTime) {
  WritePlayers(PlayerBytes("The King", "40000", "13500", "Lord", "Y", "12-20-2026"));
  WriteKingsList(EntryBytes("The King", "40000", "13500", "C", "12-20-2026"));
  FindKing(game);
  // Another node pays him while this play goes on.
  WritePlayers(PlayerBytes("The King", "40100", "13550", "Lord", "Y", "12-20-2026"));
  game.state.becameKing = Crowning::NotCrowned;
  KingEarns(game);
  PayKingEarnings(game);
  UpdateKingRecord(game);
  EXPECT_EQ(Players(), PlayerBytes("The King", "40150", "13575", "Lord", "Y", "12-20-2026"));
  EXPECT_EQ(KingsList(), EntryBytes("The King", "40150", "13575", "C", "12-20-2026"));
}

TEST_F(KingTest, ARecordChangedByAnotherNodeIsNotOverwrittenFromAStaleSnapshot) {
  WritePlayers(PlayerBytes("The King", "40000", "13500", "Lord", "Y", "12-20-2026") +
               PlayerBytes("Usurper", "45000", "9000", "Knight", "N", "12-21-2026"));
  FindKing(game);
  // Another node crowns the usurper and dethrones the King meanwhile.
  const std::string elsewhere = PlayerBytes("The King", "13500", "0", "Swordsman", "N", "12-20-2026") +
                                PlayerBytes("Usurper", "45000", "9000", "Knight", "Y", "12-23-2026");
  WritePlayers(elsewhere);
  game.state.becameKing = Crowning::NotChecked;
  UpdateKingRecord(game);
  EXPECT_EQ(Players(), elsewhere);
}

}  // namespace
}  // namespace velmorathane
