// The main menu's keys, the once-a-day refusal and the notices shown over it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "doorkit/session_over.h"
#include "game/game_main.h"
#include "game/player_file.h"
#include "play_fixture.h"
#include "platform/fake/fake_input.h"

namespace velmorathane {
namespace {

constexpr const char* kMenuTitle = "M a i n  M e n u";
constexpr const char* kRefusal = "Sorry!  You can only play Velmorathane once a day.";

class MainMenuTest : public ::testing::Test {
 protected:
  void Keys(const std::string& keys) {
    for (char c : keys) play_.door.fake.script.Caller(std::string(1, c));
  }
  testing::PlayFixture play_;
  GameState& s_ = play_.state;
};

TEST_F(MainMenuTest, PStartsThePlayOfANewPlayerAndOtherKeysAreIgnored) {
  FindOrCreatePlayer(play_.game);
  s_.questionCount = 7;
  Keys("x7 p");
  MainMenu(play_.game);
  EXPECT_TRUE(s_.playRequested);
  EXPECT_TRUE(s_.playedThisRun);
  EXPECT_EQ(s_.questionCount, 0);
  EXPECT_EQ(play_.CountSent(kMenuTitle), 1u);
  EXPECT_TRUE(play_.door.fake.script.empty());
}

TEST_F(MainMenuTest, PIsRefusedOnceADayAndTheKeyIsAskedAgainWithoutRedrawing) {
  const struct {
    const char* name;
    bool storedToday;
    bool playedThisRun;
  } cases[] = {
      {"stored today", true, false},
      {"second P of the run", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::PlayFixture play;
    play.AddPlayer("John Smith", "500", "100", "Peasant", "N", c.storedToday ? "12-23-2026" : "12-22-2026");
    FindOrCreatePlayer(play.game);
    play.state.playedThisRun = c.playedThisRun;
    play.door.fake.script.Caller("P").Caller("S").Caller("\r");  // refused; the story; its prompt
    const std::int64_t start = play.door.fake.clock.nowMs();
    MainMenu(play.game);
    EXPECT_FALSE(play.state.playRequested);
    EXPECT_TRUE(play.state.playedThisRun);
    EXPECT_EQ(play.CountSent(kRefusal), 1u);
    EXPECT_EQ(play.CountSent(kMenuTitle), 1u) << "the menu is not redrawn after the refusal";
    EXPECT_GE(play.door.fake.clock.nowMs() - start, platform::TicksToMs(3 * 18));  // Pause(3)
    EXPECT_EQ(play.CountSent("T h e   S t o r y"), 1u);
  }
}

TEST_F(MainMenuTest, TheRefusalIsWipedAndTheKeyBoxIsBlankAgainForTheNextKey) {
  FindOrCreatePlayer(play_.game);
  s_.playedThisRun = true;
  Keys("P");
  EXPECT_THROW(MainMenu(play_.game), platform::fake::ScriptRanDry);  // waiting for the next key
  const platform::ScreenModel screen = play_.door.CallerScreen();
  EXPECT_EQ(screen.Text(22, 16, 50), std::string(50, ' '));
  EXPECT_EQ(screen.At(22, 16).attr, testsupport::Attr(13, 0));
  EXPECT_EQ(screen.At(17, 51).ch, ' ');
  EXPECT_EQ(screen.At(17, 51).attr, testsupport::Attr(0, 7));
  EXPECT_EQ(screen.cursorRow(), 17);
  EXPECT_EQ(screen.cursorCol(), 51);
}

TEST_F(MainMenuTest, EmptyScoresAndAnEmptyKingsListAreNoticesOverTheMenu) {
  FindOrCreatePlayer(play_.game);
  Keys("hk");
  Keys("s\r");
  MainMenu(play_.game);
  EXPECT_EQ(play_.CountSent("No player scores have been recorded."), 1u);
  EXPECT_EQ(play_.CountSent("Nobody has ever been crowned King.  Will you be the first?"), 1u);
  EXPECT_EQ(play_.CountSent(kMenuTitle), 1u);
  EXPECT_FALSE(s_.playRequested);
}

TEST_F(MainMenuTest, QLeavesThroughTheFarewellAndTheBulletins) {
  play_.AddPlayer("Ann", "700", "100", "Peasant");
  FindOrCreatePlayer(play_.game);
  Keys("Q\r");
  EXPECT_THROW(MainMenu(play_.game), lintrove::SessionOver);
  EXPECT_EQ(play_.CountSent("Thank you for playing!"), 1u);
  EXPECT_TRUE(std::filesystem::exists(play_.dir.path() / "HIGH15.ANS"));
  EXPECT_TRUE(std::filesystem::exists(play_.dir.path() / "HIGH15.ASC"));
}

// Every ignored key at the menu costs the door a redrawn key box. A caller who
// floods the line gets the keys of a pasted screenful answered, then a fast
// typist's rate: what the door sends stays bounded, and the caller can still play.
TEST_F(MainMenuTest, AFloodOfKeysAtTheMenuCostsTheDoorABoundedOutput) {
  const struct {
    const char* name;
    int chunks;          // bursts of keys
    std::size_t bytes;   // in each
    std::int64_t gapMs;  // between them
  } cases[] = {
      {"100 KB at once", 1, 100000, 0},
      {"a caller who keeps typing for 20 seconds", 200, 1000, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::PlayFixture quiet;
    FindOrCreatePlayer(quiet.game);
    quiet.door.fake.script.Caller("p");
    MainMenu(quiet.game);
    const std::size_t menuBytes = quiet.door.Sent().size();

    testing::PlayFixture play;
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(play.dir.path());  // where the sysop's log goes
    FindOrCreatePlayer(play.game);
    for (int i = 0; i < c.chunks; ++i) play.door.fake.script.Caller(std::string(c.bytes, 'x'), c.gapMs);
    play.door.fake.script.Caller("p", 1000);
    MainMenu(play.game);
    std::filesystem::current_path(previous);
    EXPECT_TRUE(play.state.playRequested);
    // Each key answered costs under 64 bytes (the key box redrawn, the echo);
    // 4096 of them at once, then 50 a second.
    const std::int64_t seconds = c.chunks * c.gapMs / 1000 + 1;
    EXPECT_LE(play.door.Sent().size(), menuBytes + (4096 + static_cast<std::size_t>(seconds) * 50) * 64);
  }
}

// The main loop: a King who chooses to play on a later day sees his greeting
// and comes back to the menu; no question is asked and nothing is stored.
TEST_F(MainMenuTest, AKingWhoChoosesToPlaySeesHisGreetingInsteadOfAQuestion) {
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(play_.dir.path());
  play_.dir.Write("SETUP.DAT", "\r\n\r\n\r\n\r\n\r\n");
  play_.WriteQuestions(500);
  play_.AddPlayer("John Smith", "40000", "9000", "Knight", "Y", "12-20-2026");
  const std::string before = play_.Players();
  play_.door.fake.script.Caller("\r").Caller("P").Caller("\r").Caller("P");  // title, P, greeting, P again
  play_.door.fake.waiter.SetDryLimitMs(1000);
  EXPECT_ANY_THROW(RunGame(play_.game));  // the script ends at the menu
  std::filesystem::current_path(previous);
  EXPECT_EQ(play_.CountSent("King of Vellingrad.  You still will"), 1u);
  EXPECT_EQ(play_.CountSent("QUESTION "), 0u);
  EXPECT_EQ(play_.CountSent(kRefusal), 1u) << "the run's one play was used";
  EXPECT_EQ(play_.CountSent(kMenuTitle), 2u);
  EXPECT_EQ(play_.Players(), before);
}

}  // namespace
}  // namespace velmorathane
