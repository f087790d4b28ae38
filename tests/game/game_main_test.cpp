// The game's start-up: the ANSI refusal, the colour question and the BBS's
// colour setting given back at every end.
#include "game/game_main.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "doorkit/session_over.h"
#include "game/question_record.h"
#include "platform/fake/fake_input.h"
#include "platform/files.h"
#include "play_fixture.h"

namespace velmorathane {
namespace {

using testsupport::Attr;

// RunGame on a remote caller, with the current directory set to the data directory.
class StartUpTest : public ::testing::Test {
 protected:
  StartUpTest() : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(play_.dir.path());
    play_.WriteQuestions(5);
  }
  ~StartUpTest() override { std::filesystem::current_path(previous_); }

  void WriteSettings() { play_.dir.Write("SETUP.DAT", "\r\n\r\n\r\n\r\n\r\n"); }
  // Runs until the session ends; false when it ended otherwise.
  bool RunsToSessionEnd() {
    try {
      RunGame(play_.game);
    } catch (const lintrove::SessionOver&) {
      return true;
    } catch (...) {
    }
    return false;
  }

  testing::PlayFixture play_;
  lintrove::DoorSession& session_ = play_.door.session;

 private:
  std::filesystem::path previous_;
};

TEST_F(StartUpTest, ACallerWithoutAnsiIsSentBackBeforeAnythingIsRead) {
  session_.ansiMode = 0;
  play_.door.fake.line.AnswerRequest("", "");  // the terminal does not answer the query
  play_.door.fake.waiter.SetDryLimitMs(10000);  // so both tries wait their whole time
  const std::int64_t start = play_.door.fake.clock.nowMs();
  EXPECT_TRUE(RunsToSessionEnd());  // no SETUP.DAT: the refusal comes first
  const platform::ScreenModel screen = play_.door.CallerScreen();
  EXPECT_NE(play_.door.Sent().find("\x1b[6n"), std::string::npos) << "the terminal was asked";
  EXPECT_NE(screen.RowText(1).find("This door program requires ANSI.SYS compatibility."), std::string::npos);
  EXPECT_EQ(screen.Text(2, 1, 32), "Returning you back to the BBS...");
  EXPECT_GE(play_.door.fake.clock.nowMs() - start, platform::TicksToMs(3 * 18));  // Pause(3)
}

TEST_F(StartUpTest, ALocalSessionAlwaysCountsAsAnsi) {
  session_.localMode = lintrove::kTrue;
  session_.ansiMode = 0;
  // It goes on to read SETUP.DAT, which is missing here.
  EXPECT_THROW(RunGame(play_.game), platform::FileError);
  EXPECT_EQ(session_.ansiMode, lintrove::kTrue);
}

TEST_F(StartUpTest, NoToTheColourQuestionEndsTheSession) {
  session_.colourMode = 0;
  play_.door.fake.script.Caller("x").Caller("n");  // keys other than Y and N are asked again
  EXPECT_TRUE(RunsToSessionEnd());
  EXPECT_EQ(play_.CountSent("Does your system support ANSI graphics?"), 1u);
  EXPECT_EQ(play_.CountSent("Make your selection:  [ ]"), 1u);
  EXPECT_EQ(play_.CountSent("V e l m o r a t h a n e"), 0u) << "no title";
  EXPECT_EQ(session_.colourMode, 0);
}

TEST_F(StartUpTest, YesToTheColourQuestionPlaysInColourAndGivesTheBbsItsSettingBackAtTheEnd) {
  WriteSettings();
  session_.colourMode = 0;
  play_.door.fake.script.Caller("Y").Caller("\r").Caller("q");  // colour, title, quit
  play_.door.fake.waiter.SetDryLimitMs(1000);
  // The farewell's prompt is not answered: the run stops there, in colour.
  EXPECT_THROW(RunGame(play_.game), platform::fake::ScriptRanDry);
  EXPECT_EQ(session_.colourMode, lintrove::kTrue);
  EXPECT_EQ(play_.state.savedColourMode, 0);
  const platform::ScreenModel screen = play_.door.CallerScreen();
  EXPECT_EQ(screen.Text(9, 30, 22), "Thank you for playing!");
  EXPECT_EQ(screen.At(9, 30).attr, Attr(14, 7));

  play_.door.fake.script.Caller("\r");
  EXPECT_THROW(QuitGame(play_.game), lintrove::SessionOver);
  EXPECT_EQ(session_.colourMode, 0);
}

TEST_F(StartUpTest, TheColourKeyIsReadInsideTheBracketsAndAskedAgainForOtherKeys) {
  session_.colourMode = 0;
  play_.door.fake.script.Caller("x");
  EXPECT_THROW(RunGame(play_.game), platform::fake::ScriptRanDry);  // waiting for a second key
  const platform::ScreenModel screen = play_.door.CallerScreen();
  EXPECT_EQ(screen.Text(9, 1, 25), "Make your selection:  [x]");
  EXPECT_EQ(screen.At(9, 24).attr, Attr(7, 0));
  EXPECT_EQ(screen.cursorRow(), 9);
  EXPECT_EQ(screen.cursorCol(), 24);
}

// The data files are the trimmed first line of SETUP.DAT followed directly by
// their names; nothing is put between them.
TEST_F(StartUpTest, TheDataPathIsTrimmedAndJoinedDirectlyToTheFileNames) {
  const struct {
    const char* dataPath;
    const char* prefix;
  } cases[] = {
      {"C:\\GAME\\", "C:\\GAME\\"},
      {"", ""},
      {"C:\\GAME", "C:\\GAME"},
      {"  data/  ", "data/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dataPath);
    play_.dir.Write("SETUP.DAT", std::string(c.dataPath) + "\r\n\r\n\r\n\r\n\r\n");
    Game game{play_.game.door, {}};
    play_.door.fake.line.AnswerRequest("\x1b[6n", "\x1b[24;80R");  // each start asks again
    EXPECT_THROW(RunGame(game), platform::fake::ScriptRanDry);  // at the title's prompt
    const std::string prefix = c.prefix;
    EXPECT_EQ(game.state.playersFilePath, prefix + "PLAYERS.DAT");
    EXPECT_EQ(game.state.questionFilePath, prefix + "VQQUEST1.DAT");
    EXPECT_EQ(game.state.kingsListFilePath, prefix + "KINGSLST.DAT");
  }
}

TEST_F(StartUpTest, TheErrorTrapGivesTheBbsItsSettingBackAndReportsTheFault) {
  session_.colourMode = 0;
  play_.door.fake.script.Caller("y");
  std::exception_ptr fault;
  try {
    RunGame(play_.game);  // SETUP.DAT is missing
  } catch (...) {
    fault = std::current_exception();
  }
  ASSERT_TRUE(fault);
  EXPECT_EQ(session_.colourMode, lintrove::kTrue);
  try {
    GameErrorTrap(play_.game, fault);
  } catch (const lintrove::SessionOver& over) {
    EXPECT_NE(over.exitCode, 0);
  }
  EXPECT_EQ(session_.colourMode, 0);
  const std::string log = play_.dir.Read("LNTROV.ERR");
  EXPECT_NE(log.find("ERROR #  53  in Line 0 "), std::string::npos) << log;
}

}  // namespace
}  // namespace velmorathane
