// What callers see of the league: the L key only where a league is set up,
// the standings screen with its pages, and the two bulletins.
#include <gtest/gtest.h>

#include <filesystem>

#include "doorkit/text_utils.h"
#include "game/game_main.h"
#include "game/league/league_config.h"
#include "game/league/league_screen.h"
#include "game/player_file.h"
#include "play_fixture.h"
#include "platform/fake/fake_input.h"
#include "support/built_door.h"

namespace velmorathane {
namespace {

// Splits the players evenly between two boards. ALPHA's golds are 1000, 1010 and so on, and BETA's
// are one higher, so there are no ties: with 4 players the order is BETA 1 (1011), ALPHA 1 (1010),
// BETA 0 (1001), ALPHA 0 (1000). Both snapshots carry a King's name, but only BETA's is flagged as
// having one, so King ALPHA must not appear.
league::State StateWith(int players) {
  league::State s;
  s.season = 2;
  for (const std::string tag : {"ALPHA", "BETA"}) {
    league::Snapshot b{tag, 1, "2027-01-02 04:00 UTC", tag == "BETA", {"King " + tag, "Lord", "50000", "1", ""}, {}};
    for (int i = 0; i < players / 2; ++i) {
      b.players.push_back({tag + " " + std::to_string(i), "Squire", std::to_string(1000 + i * 10 + (tag == "BETA")),
                           "5", "12-20-2026"});
    }
    league::MergeSnapshot(s, b);
  }
  s.hall.push_back({1, true, {{"Old King", "Lord", "70000", "1", ""}, "ALPHA"}, {}});
  return s;
}

// The play fixture with its folder as the installation, as the door runs.
class LeagueScreenTest : public ::testing::Test {
 protected:
  // The old folder is remembered in the initializer list, before the body moves into the play
  // folder. The league's files are then found by their bare names.
  LeagueScreenTest() : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(play_.dir.path());
    FindOrCreatePlayer(play_.game);
  }
  // Runs before play_ is destroyed, so the process no longer stands in its folder by then. The
  // error code keeps a failed change of folder from throwing out of a destructor.
  ~LeagueScreenTest() override {
    std::error_code ec;
    std::filesystem::current_path(previous_, ec);
  }
  void SetUpLeague(int players) {
    play_.dir.Write(league::kConfigName,
                    "league Test League\nrole member\ntag ALPHA\ninbound in\nhub HUB 21:1/100\nkey " +
                        std::string(64, 'a') + "\noutbound out\n");
    play_.dir.Write(league::kStateName, league::FormatState(StateWith(players)));
  }
  // Sends each character as an arrival of its own, as if typed.
  void Keys(const std::string& keys) {
    for (char c : keys) play_.door.fake.script.Caller(std::string(1, c));
  }
  std::filesystem::path previous_;
  testing::PlayFixture play_;
};

TEST_F(LeagueScreenTest, WithoutALeagueTheMenuHasNoLKey) {
  Keys("ls\r");
  MainMenu(play_.game);
  EXPECT_EQ(play_.CountSent("eague standings"), 0u);
  EXPECT_EQ(play_.CountSent("L e a g u e   S t a n d i n g s"), 0u);
  EXPECT_EQ(play_.CountSent("T h e   S t o r y"), 1u) << "L was ignored, S was taken";
}

TEST_F(LeagueScreenTest, WithALeagueLShowsTheStandingsWithTagsTheHighKingAndTheHall) {
  SetUpLeague(4);
  Keys("l\r");
  MainMenu(play_.game);
  const platform::ScreenModel screen = play_.door.CallerScreen();
  EXPECT_EQ(play_.CountSent("eague standings"), 1u);
  EXPECT_EQ(lintrove::TrimRight(screen.RowText(2)), "  Test League, season 2");
  EXPECT_EQ(lintrove::TrimRight(screen.RowText(3)), "  High King: King BETA of BETA, 50000 gold");
  EXPECT_EQ(screen.Text(4, 67, 5), "Board");
  // The richest player leads the table. The name is fitted to 32 columns: 30 for the name and 2
  // that separate it from the level.
  EXPECT_EQ(lintrove::TrimRight(screen.RowText(5)),
            "  " + lintrove::TrimRight(lintrove::FitText("BETA 1", 32) + "Squire      1011      5         BETA"));
  // Four players take rows 5 to 8, so another number of players would move the hall.
  EXPECT_EQ(lintrove::TrimRight(screen.RowText(10)), "  Hall of seasons");
  EXPECT_EQ(lintrove::TrimRight(screen.RowText(11)), "  Season 1: High King Old King of ALPHA, 70000 gold");
  EXPECT_EQ(lintrove::TrimRight(screen.RowText(22)), "  Standings last changed 2027-01-02 04:00 UTC");
  EXPECT_FALSE(play_.state.playRequested);
}

TEST_F(LeagueScreenTest, TheMenuLineSitsUnderQuitInTheSameColumnsAndColours) {
  SetUpLeague(4);
  // With no key scripted, the menu is drawn and then throws on its first read, which leaves the
  // screen to be examined.
  EXPECT_THROW(MainMenu(play_.game), platform::fake::ScriptRanDry);  // waiting for a key
  const platform::ScreenModel screen = play_.door.CallerScreen();
  EXPECT_EQ(screen.Text(14, 29, 22), "[Q]uit back to the BBS");
  EXPECT_EQ(screen.Text(15, 29, 22), "[L]eague standings    ");
  // These columns hold the two brackets, the key letter and the first letter after them, so the
  // highlighted key and the plain text are both compared.
  for (int column : {29, 30, 31, 32}) {
    SCOPED_TRACE(column);
    EXPECT_EQ(screen.At(15, column).attr, screen.At(14, column).attr);
  }
}

TEST_F(LeagueScreenTest, TheStandingsPageSeventeenLinesAtATimeAndEEndsThem) {
  // The players and the three rows of the hall make 33 lines: 17 on the first page and 16 on the
  // second.
  SetUpLeague(30);  // 30 players and the hall: two pages
  const struct {
    const char* name;
    const char* keys;
    std::size_t prompts;
  } cases[] = {{"both pages", "\r\r", 1}, {"E after the first", "e", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new fixture per case starts the counts at zero. The league is still found, because the
    // current folder remains that of play_, where the setup wrote its files.
    testing::PlayFixture play;
    for (const char* key = c.keys; *key != '\0'; ++key) play.door.fake.script.Caller(std::string(1, *key));
    ShowLeagueStandings(play.game);
    EXPECT_EQ(play.CountSent("to Exit"), 1u);
    // The prompt between pages also contains "to Continue ", so those are subtracted and only the
    // closing prompt is left: one after both pages, none after E.
    EXPECT_EQ(play.CountSent("to Continue ") - play.CountSent("to Continue or"), c.prompts);
    EXPECT_TRUE(play.door.fake.script.empty());
  }
}

TEST(LeagueBulletins, NineteenLinesWithTheHighKingFirstInTheHighScoreStyles) {
  const league::State s = StateWith(4);
  for (const std::string& bulletin : {LeagueAnsiBulletin(s), LeagueAsciiBulletin(s)}) {
    const std::vector<std::string> lines = testsupport::Lines(bulletin);
    // Four heading lines and fifteen places.
    ASSERT_EQ(lines.size(), 19u);
    // The High King takes place 1, which moves the richest player to 2. The four players end at
    // place 5, and the places after them show just their number.
    EXPECT_NE(lines[4].find("1. " + lintrove::FitText("King BETA", 30) + "  High King   50000     1         BETA"),
              std::string::npos)
        << lines[4];
    EXPECT_NE(lines[5].find("2. BETA 1"), std::string::npos) << lines[5];
    EXPECT_EQ(lintrove::TrimRight(lines[18]), "15.");
  }
  EXPECT_EQ(testsupport::Lines(LeagueAsciiBulletin(s))[3],
            "    Name                            Level       Gold      Exp.      Board");
}

}  // namespace
}  // namespace velmorathane
