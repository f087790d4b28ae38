// Ranks by gold and the once-a-day rule.
#include "game/ranks.h"

#include <gtest/gtest.h>

#include "support/door_fixture.h"

namespace velmorathane {
namespace {

TEST(RankForGold, TakesTheBandThatHoldsTheGold) {
  const struct {
    double gold;
    const char* rank;
  } cases[] = {
      {0, "Peasant"},      {6000, "Peasant"},    {6001, "Squire"},   {10000, "Squire"},  {10001, "Warrior"},
      {13000, "Warrior"},  {13001, "Swordsman"}, {18000, "Swordsman"}, {18001, "Myrmidon"}, {23000, "Myrmidon"},
      {23001, "Knight"},   {33000, "Knight"},    {33001, "Lord"},    {9999999, "Lord"},   {-20, "Peasant"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gold);
    EXPECT_EQ(RankForGold(c.gold).value_or("none"), c.rank);
  }
}

TEST(RankForGold, AFractionBetweenTwoBandsHasNoRank) {
  EXPECT_FALSE(RankForGold(6000.5).has_value());
  EXPECT_FALSE(RankForGold(33000.25).has_value());
}

TEST(PlayedToday, RefusesOnlyAStoredPlayerWhoseDateIsToday) {
  testsupport::DoorFixture fixture;  // the fake clock's day is 12-23-2026
  Game game{fixture.door, {}};
  const struct {
    bool isNew;
    const char* lastPlayed;
    bool played;
  } cases[] = {
      {false, "12-23-2026", true},
      {false, " 12-23-2026 ", true},
      {false, "12-22-2026", false},
      {false, "", false},
      {true, "12-23-2026", false},  // created in this run: nothing stored yet
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lastPlayed);
    game.state.isNewPlayer = c.isNew;
    game.state.lastPlayed = c.lastPlayed;
    game.state.playedToday = !c.played;
    PlayedToday(game);
    EXPECT_EQ(game.state.playedToday, c.played);
  }
}

}  // namespace
}  // namespace velmorathane
