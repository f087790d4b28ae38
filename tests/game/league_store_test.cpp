// The league state: newest snapshot wins, the merged table in the order of the
// high-score list, the High King, the seasons and the state file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <numeric>
#include <string>

#include "doorkit/text_utils.h"
#include "game/high_scores.h"
#include "game/league/league_store.h"
#include "game/player_record.h"
#include "support/door_fixture.h"

namespace velmorathane::league {
namespace {

// Only name and gold vary, since those are what the tests rank and compare.
Player P(const std::string& name, const std::string& gold) { return {name, "Squire", gold, "10", "12-20-2026"}; }

// A snapshot without a King; tests that need one set it afterwards. The change date follows the
// last digit of the sequence, so 5 gives 2027-01-05.
Snapshot Board(const std::string& tag, std::uint64_t sequence, std::vector<Player> players) {
  return {tag, sequence, "2027-01-0" + std::to_string(sequence % 10) + " 00:00 UTC", false, {}, std::move(players)};
}

// One player record of fixed width: 30 + 7 + 7 + 10 + 1 + 10 = 65 bytes. There is no line end, so
// records are joined directly and a field of the wrong width would shift all that follow. The
// King's flag is the single letter after the level.
std::string Record(const std::string& name, int gold, const std::string& king = "N") {
  return lintrove::FitText(name, 30) + lintrove::FitText(std::to_string(gold), 7) + lintrove::FitText("1", 7) +
         lintrove::FitText("Squire", 10) + king + "12-20-2026";
}

std::vector<std::string> Names(const Standings& t) {
  std::vector<std::string> names;
  for (const Entry& e : t.players) names.push_back(e.player.name + "/" + e.tag);
  return names;
}

// Sequence 5 is held. A 4 or another 5 is turned down and leaves the held players untouched, while
// a 6 replaces them in place, so the board is never listed twice.
TEST(LeagueStore, OnlyANewerSnapshotReplacesTheOneHeld) {
  const struct {
    const char* name;
    std::uint64_t sequence;
    bool kept;
  } cases[] = {{"older", 4, false}, {"repeated", 5, false}, {"newer", 6, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    State s;
    ASSERT_TRUE(MergeSnapshot(s, Board("ALPHA", 5, {P("Ann", "100")})));
    EXPECT_EQ(MergeSnapshot(s, Board("ALPHA", c.sequence, {P("Changed", "1")})), c.kept);
    ASSERT_EQ(s.boards.size(), 1u);
    EXPECT_EQ(s.boards[0].players[0].name, c.kept ? "Changed" : "Ann");
  }
}

// Runs the arrivals as listed, reversed, and with the first moved to the end. As listed, BETA's
// older snapshot comes after its newer one, and its 900 gold would lead the table if it were
// taken. Each board's highest sequence must win, giving A3 with 700 and then B2 with 500.
TEST(LeagueStore, AnyOrderOfArrivalGivesTheSameTable) {
  const std::vector<Snapshot> arrivals = {Board("BETA", 2, {P("B2", "500")}), Board("ALPHA", 1, {P("A1", "300")}),
                                          Board("BETA", 1, {P("B1", "900")}), Board("ALPHA", 3, {P("A3", "700")})};
  std::vector<std::string> first;
  for (int order : {0, 1, 2}) {
    SCOPED_TRACE(order);
    State s;
    std::vector<Snapshot> in = arrivals;
    if (order == 1) std::reverse(in.begin(), in.end());
    if (order == 2) std::rotate(in.begin(), in.begin() + 1, in.end());
    for (const Snapshot& snapshot : in) MergeSnapshot(s, snapshot);
    EXPECT_EQ(Names(ComputeStandings(s)), (std::vector<std::string>{"A3/ALPHA", "B2/BETA"}));
  }
}

// The golds differ in length, so sorting them as text would put 999999 above 1000000. BETA is
// merged first and still supplies the High King, so the result comes from comparing 95000 with
// 90000 and not from who arrived last. Kings stay out of the player table.
TEST(LeagueStore, TheTableFollowsGoldAndTheHighKingIsTheRichestKing) {
  State s;
  Snapshot a = Board("ALPHA", 1, {P("Ann", "35050"), P("Al", "120")});
  a.hasKing = true;
  a.king = P("King A", "90000");
  Snapshot b = Board("BETA", 1, {P("Bea", "1000000"), P("Bo", "999999")});
  b.hasKing = true;
  b.king = P("King B", "95000");
  // Later than ALPHA's 2027-01-01, so the standings must take their change date from the newest
  // board.
  b.changed = "2027-01-05 10:00 UTC";
  MergeSnapshot(s, b);
  MergeSnapshot(s, a);
  const Standings t = ComputeStandings(s);
  EXPECT_EQ(Names(t), (std::vector<std::string>{"Bea/BETA", "Bo/BETA", "Ann/ALPHA", "Al/ALPHA"}));
  ASSERT_TRUE(t.hasHighKing);
  EXPECT_EQ(t.highKing.player.name, "King B");
  EXPECT_EQ(t.highKing.tag, "BETA");
  EXPECT_EQ(t.changed, "2027-01-05 10:00 UTC");
  // The line keeps its full width, trailing spaces included: 30 for the name, 2 blanks, 12 for the
  // level and 10 each for gold, experience and tag.
  EXPECT_EQ(LeagueLine(t.players[0]),
            lintrove::FitText("Bea", 30) + "  Squire      1000000   10        BETA      ");
}

TEST(LeagueStore, ASnapshotHoldsTheTableNotTheWholeBoard) {
  std::string file;
  // Gold rises with the position in the file, so the best players come last and a reader that
  // stopped early would miss them. The 30 places run from Player 9999 down to Player 9970.
  for (int i = 0; i < 10000; ++i) file += Record("Player " + std::to_string(i), i);
  file += Record("The King", 50, "Y");
  // This record has the most gold of all, so it would take first place if it were counted.
  file += Record("", 99999);  // an empty name is nobody
  testsupport::TempDir dir;
  const Snapshot s = LocalSnapshot(dir.Write("PLAYERS.DAT", file));
  ASSERT_EQ(s.players.size(), kTablePlaces);
  EXPECT_EQ(s.players[0].name, "Player 9999");
  EXPECT_EQ(s.players[kTablePlaces - 1].name, "Player 9970");
  ASSERT_TRUE(s.hasKing);
  EXPECT_EQ(s.king.name, "The King");
  EXPECT_FALSE(LocalSnapshot(dir.File("ABSENT.DAT")).hasKing);
  EXPECT_FALSE(std::filesystem::exists(dir.File("ABSENT.DAT"))) << "an absent file is not created";
}

// The snapshot's players are the head of the board's high-score list: every
// player sorted by the game's own sort, whose order of equal golds depends on
// the whole list; past the high-score table's size, its best players (of equal
// gold the earlier) in file order. The boards span several of the chunks the
// file is read in, with ties across the snapshot's last place.
TEST(LeagueStore, ASnapshotIsTheHeadOfTheBoardsHighScoreList) {
  // The first board puts its ties on the boundary: 11 players have 900 and 22 have 500, which
  // makes 33 for 30 places, so the order among the 500s decides who gets in. In the fourth, only
  // players 5, 1002 and 1999 have gold, and the other 27 places go to players who are all equal.
  const struct {
    const char* name;
    int players;
    int (*gold)(int);
  } cases[] = {
      {"ties across the last place", 100, [](int i) { return i % 9 == 0 ? 900 : i % 3 == 0 ? 500 : 10 * (i % 7); }},
      {"few golds over several chunks", 3000, [](int i) { return (i * 7919) % 5 * 100; }},
      {"everybody equal", 2500, [](int) { return 0; }},
      {"a few rich among equals", 2500, [](int i) { return i % 997 == 5 ? 1000 + i : 0; }},
      {"more players than the table", static_cast<int>(kHighScoreTableSize) + 700,
       [](int i) { return (i * 31) % 11 * 1000; }},
  };
  testsupport::TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string file;
    // The expected order, worked out on the whole board at once.
    std::vector<std::pair<std::string, int>> ranked;
    for (int i = 1; i <= c.players; ++i) {
      const std::string name = "P" + std::to_string(i);
      // Nameless records are scattered through the file with high gold, so one that was counted
      // would show up at the top.
      if (i % 250 == 17) {
        file += Record("   ", 99999);  // nobody
      } else if (i == 40) {
        file += Record("", 50, "Y");  // a King without a name is nobody too
      } else if (i == 41 || i == 2100) {
        // Player 40's King record is nameless and passed over, so 41 is the first that counts.
        // Record 2100 offers a second King on the longer boards, which must not replace him.
        // Neither goes into the expected players.
        file += Record("King " + name, 50, "Y");  // the first named King is the King
      } else {
        file += Record(name, c.gold(i));
        ranked.push_back({name, c.gold(i)});
      }
    }
    // Picks the best by gold, with the earlier record first among equals, and then puts the
    // survivors back in file order. The second sort matters because the game's own sort orders
    // equal golds by the list it is given, so a list already sorted by gold could give another
    // result.
    if (ranked.size() > kHighScoreTableSize) {
      std::vector<std::size_t> places(ranked.size());
      std::iota(places.begin(), places.end(), std::size_t{0});
      std::stable_sort(places.begin(), places.end(),
                       [&](std::size_t a, std::size_t b) { return ranked[a].second > ranked[b].second; });
      places.resize(kHighScoreTableSize);
      std::sort(places.begin(), places.end());
      std::vector<std::pair<std::string, int>> best;
      for (std::size_t p : places) best.push_back(ranked[p]);
      ranked = best;
    }
    std::vector<double> golds;
    for (const auto& r : ranked) golds.push_back(r.second);
    std::vector<std::string> expected;
    // The whole list is ranked before it is cut to the snapshot's size. Cutting first would change
    // how equal golds fall.
    for (std::size_t i : GoldRanking(golds)) {
      if (expected.size() < kTablePlaces) expected.push_back(ranked[i].first);
    }

    const Snapshot s = LocalSnapshot(dir.Write("PLAYERS.DAT", file));
    std::vector<std::string> names;
    for (const Player& p : s.players) names.push_back(p.name);
    EXPECT_EQ(names, expected);
    ASSERT_TRUE(s.hasKing);
    EXPECT_EQ(s.king.name, "King P41");
  }
}

TEST(LeagueStore, ClosingASeasonKeepsItsHighKingAndTopThreeInTheHall) {
  State s;
  s.season = 4;
  Snapshot a = Board("ALPHA", 1, {P("Ann", "500"), P("Al", "400"), P("Amy", "300"), P("Abe", "200")});
  a.hasKing = true;
  a.king = P("King A", "9000");
  MergeSnapshot(s, a);
  // Closing moves the result of season 4 into the hall and empties the boards, so the new season
  // starts without standings. Abe, in fourth place, is not kept.
  CloseSeason(s, 5);
  EXPECT_EQ(s.season, 5);
  EXPECT_TRUE(s.boards.empty());
  ASSERT_EQ(s.hall.size(), 1u);
  EXPECT_EQ(s.hall[0].season, 4);
  EXPECT_EQ(s.hall[0].king.player.name, "King A");
  ASSERT_EQ(s.hall[0].top.size(), 3u);
  EXPECT_EQ(s.hall[0].top[2].player.name, "Amy");
  // Closes three more seasons than the hall can hold, on top of the one already there. The hall
  // must stay at its limit and drop the oldest, with the latest closed season at the front.
  for (int season = 5; season < 5 + static_cast<int>(kHallSeasons) + 3; ++season) {
    MergeSnapshot(s, Board("ALPHA", static_cast<std::uint64_t>(season), {P("X", "1")}));
    CloseSeason(s, season + 1);
  }
  EXPECT_EQ(s.hall.size(), kHallSeasons);
  EXPECT_EQ(s.hall.front().season, 5 + static_cast<int>(kHallSeasons) + 2);
}

// One season is closed and another is under way, so the file holds both a hall entry and a board.
TEST(LeagueStore, TheStateFileReadsBackAndADamagedOneIsRefused) {
  State s;
  s.season = 2;
  s.ownSequence = 77;
  s.exported = 99;
  MergeSnapshot(s, Board("ALPHA", 1, {P("Ann", "500")}));
  CloseSeason(s, 3);
  MergeSnapshot(s, Board("BETA", 7, {P("Bea", "50")}));
  const std::string text = FormatState(s);
  const State back = ParseState(text);
  // Comparing the text written again checks all that the file holds at once. A field that was
  // never written would slip through, so ownSequence is also checked by its value.
  EXPECT_EQ(FormatState(back), text);
  EXPECT_EQ(back.ownSequence, 77u);
  // Two cuts, an empty file, and one that is complete to its end line but has a lower-case tag.
  // Each must throw, so damage is never taken for a fresh, empty league.
  for (const std::string& damaged : {text.substr(0, text.size() - 4), text.substr(0, text.size() / 2), std::string(),
                                     text.substr(0, text.find("board")) + "board\tbeta\t1\t\nend\n"}) {
    EXPECT_THROW(ParseState(damaged), std::runtime_error);
  }
}

}  // namespace
}  // namespace velmorathane::league
