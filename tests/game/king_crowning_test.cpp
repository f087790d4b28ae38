// The crowning decided on the files as they stand when it is written, and the
// start-up that mends two Kings or a crowning cut short.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/king.h"
#include "king_test_fixture.h"

namespace velmorathane {
namespace {

using kingtest::Count;
using kingtest::EntryBytes;
using kingtest::Pad;
using kingtest::PlayerBytes;

class KingCrowningTest : public ::testing::Test, public kingtest::GameFixture {
 protected:
  KingCrowningTest() {
    door.PresetRemoteAnsi();
    SetToday(12, 23, 2026);
  }

  // The current player, a Knight of record 1 who has just answered his way to
  // gold, crowned by TryCrown on the King found when his play began.
  void PlayerEarnsTheCrown(float gold) {
    GameState& s = game.state;
    s.playerName = Pad("Second Lord", 30);
    s.playerGold = gold;
    s.playerExperience = 9000.0F;
    s.levelTitle = "Knight    ";
    s.kingFlag = "N";
    s.playerRecordNumber = 1;
    FindKing(game);
    TryCrown(game);
    ASSERT_EQ(s.becameKing, Crowning::Crowned);
  }
  bool SawTheCrowning() const { return door.Sent().find("Congratulations!  You are now the") != std::string::npos; }
};

// Both plays began with no King. The other node's Lord was crowned first: the
// second is crowned only when he is richer, and then dethrones the first.
TEST_F(KingCrowningTest, TheSecondLordIsMeasuredAgainstTheKingCrownedMeanwhile) {
  const struct {
    const char* firstGold;
    bool crowned;
  } cases[] = {{"35000", false}, {"34000", false}, {"33500", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.firstGold);
    door.TakeSent();
    const std::string second = PlayerBytes("Second Lord", "30000", "8700", "Knight", "N", "12-22-2026");
    WritePlayers(second);
    std::filesystem::remove(dir.File("KINGSLST.DAT"));
    PlayerEarnsTheCrown(34000.0F);

    // The other node's crowning, as it left the two files.
    const std::string players = second + PlayerBytes("First Lord", c.firstGold, "9500", "Knight", "Y", "12-23-2026");
    const std::string list = EntryBytes("First Lord", c.firstGold, "9500", "C", "12-20-2026");
    WritePlayers(players);
    WriteKingsList(list);
    if (c.crowned) door.fake.script.Caller("\r");

    EXPECT_EQ(CrowningSequence(game), c.crowned);
    EXPECT_EQ(SawTheCrowning(), c.crowned);
    if (!c.crowned) {
      EXPECT_EQ(Players(), players);
      EXPECT_EQ(KingsList(), list);
      EXPECT_EQ(game.state.becameKing, Crowning::NotCrowned);
      EXPECT_EQ(game.state.kingFlag, "N");
      EXPECT_EQ(game.state.levelTitle, "Lord");
      continue;
    }
    EXPECT_EQ(Players(), PlayerBytes("Second Lord", "34000", "9000", "Knight", "Y", "12-23-2026") +
                             PlayerBytes("First Lord", "9500", "0", "Squire", "N", "12-23-2026"));
    EXPECT_EQ(KingsList(), EntryBytes("First Lord", c.firstGold, "9500", "3", "12-20-2026") +
                               EntryBytes("Second Lord", "34000", "9000", "C", "12-23-2026"));
  }
}

// The player file was reset while a reign was open: the new reign is the only
// open one, and nothing is left of the temporaries.
TEST_F(KingCrowningTest, ACrowningAfterAResetLeavesOnlyTheNewReignOpen) {
  WritePlayers(PlayerBytes("Second Lord", "30000", "8700", "Knight", "N", "12-22-2026"));
  WriteKingsList(EntryBytes("Before Reset", "50000", "100", "C", "12-13-2026"));
  PlayerEarnsTheCrown(34000.0F);
  door.fake.script.Caller("\r");
  EXPECT_TRUE(CrowningSequence(game));
  EXPECT_EQ(Players(), PlayerBytes("Second Lord", "34000", "9000", "Knight", "Y", "12-23-2026"));
  EXPECT_EQ(KingsList(), EntryBytes("Before Reset", "50000", "100", "10", "12-13-2026") +
                             EntryBytes("Second Lord", "34000", "9000", "C", "12-23-2026"));
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++files;
  EXPECT_EQ(files, 2U);
}

TEST_F(KingCrowningTest, StartUpMendsTwoKingsAndACrowningCutShort) {
  const std::string rich = PlayerBytes("Rich Lord", "35500", "16300", "Lord", "Y", "12-21-2026");
  const std::string poor = PlayerBytes("Poor Lord", "35000", "15300", "Lord", "Y", "12-22-2026");
  const std::string peasant = PlayerBytes("Peasant", "100", "30", "Peasant", "N", "12-01-2026");
  const std::string richDethroned = PlayerBytes("Rich Lord", "16300", "0", "Swordsman", "N", "12-21-2026");
  const std::string poorDethroned = PlayerBytes("Poor Lord", "15300", "0", "Swordsman", "N", "12-22-2026");
  const std::string history = EntryBytes("Long Ago", "50000", "20000", "300", "01-05-2025");
  const std::string poorReign = EntryBytes("Poor Lord", "35000", "15300", "C", "12-22-2026");
  const std::string richReign = EntryBytes("Rich Lord", "35500", "16300", "C", "12-21-2026");
  const struct {
    const char* name;
    std::string players;
    bool haveList;
    std::string list;
    std::string mendedPlayers;
    std::string mendedList;
  } cases[] = {
      {"the poorer holds the open reign", peasant + rich + poor, true, history + poorReign,
       peasant + richDethroned + poor, history + poorReign},
      {"both reigns open: the richer stays", poor + rich, true, history + richReign + poorReign, poorDethroned + rich,
       history + richReign + EntryBytes("Poor Lord", "35000", "15300", "1", "12-22-2026")},
      {"no King's list: the richer stays", poor + peasant + rich, false, "", poorDethroned + peasant + rich, ""},
      {"the crown changed hands, the list not yet", peasant + rich, true,
       history + EntryBytes("Old King", "34000", "100", "C", "12-13-2026"), peasant + rich,
       history + EntryBytes("Old King", "34000", "100", "10", "12-13-2026") + richReign},
      {"all in order", peasant + poor, true, history + poorReign, peasant + poor, history + poorReign},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WritePlayers(c.players);
    std::filesystem::remove(dir.File("KINGSLST.DAT"));
    if (c.haveList) WriteKingsList(c.list);
    MendKings(game);
    EXPECT_EQ(Players(), c.mendedPlayers);
    EXPECT_EQ(Count(Players(), "Y12-"), 1U);
    if (c.haveList) {
      EXPECT_EQ(KingsList(), c.mendedList);
    } else {
      EXPECT_FALSE(std::filesystem::exists(dir.File("KINGSLST.DAT")));
    }
  }
}

TEST_F(KingCrowningTest, StartUpWithoutAKingWritesNothing) {
  const std::string players = PlayerBytes("Peasant", "100", "30", "Peasant", "N", "12-01-2026");
  WritePlayers(players);
  MendKings(game);
  EXPECT_EQ(Players(), players);
  EXPECT_FALSE(std::filesystem::exists(dir.File("KINGSLST.DAT")));
  std::filesystem::remove(dir.File("PLAYERS.DAT"));
  MendKings(game);
  EXPECT_FALSE(std::filesystem::exists(dir.File("PLAYERS.DAT")));  // created by the player's look-up, not here
}

}  // namespace
}  // namespace velmorathane
