// Whole sessions: a day of play, the menu and leaving, and QUIT on the next day.
#include <gtest/gtest.h>

#include "app_fixture.h"

namespace {

using apptest::LocalRun;
using WholeSessionTest = apptest::DoorDirectoryTest;

TEST_F(WholeSessionTest, ADayOfPlayThenTheMenuAndLeavingThenQuitOnTheNextDay) {
  WriteQuestions();
  LocalRun first(platform::LocalTime{2026, 12, 23, 10, 15, 0, 0});
  first.Line("");  // the title
  first.Key("x");  // not a menu key: ignored
  first.Key("p");
  first.Line("the answer");  // 1: right at once, 1000/300
  first.Line("wrong");
  first.Line("The Answer");  // 2: right at the second try, 750/200
  first.Line("a");
  first.Line("b");
  first.Line("c");  // 3: turns up
  for (int n = 4; n <= 10; ++n) first.Line("THE ANSWER");  // 7 x 1000/300
  first.Key("P");   // refused: once a day
  first.Key("H");   // the high scores
  first.Line("");
  first.Key("K");   // nobody was ever crowned: a notice over the menu
  first.Key("Q");
  first.Line("");   // the farewell
  EXPECT_EQ(first.Run(), 0);
  EXPECT_TRUE(first.fake.script.empty());

  // 9 right: 8750 gold and 2600 experience, plus the bonus of 250/50.
  EXPECT_EQ(dir_.Read("DATA/PLAYERS.DAT"),
            "SysOp                         "
            "9000   "
            "2650   "
            "Squire    "
            "N"
            "12-23-2026");
  for (const char* text : {"V e l m o r a t h a n e", "M a i n  M e n u", "Your turns are up.  Here is the next question.",
                           "You have correctly answered more then 5 questions.",
                           "I have asked you, your ten questions for today.",
                           "Sorry!  You can only play Velmorathane once a day.", "H i g h   S c o r e s",
                           "Nobody has ever been crowned King.  Will you be the first?", "Thank you for playing!"}) {
    SCOPED_TRACE(text);
    EXPECT_TRUE(first.mirror.Showed(text));
  }
  EXPECT_FALSE(first.mirror.Showed("You have correctly answered all ten questions."));
  const std::string bulletin = dir_.Read("DATA/HIGH15.ASC");
  EXPECT_NE(bulletin.find(" 1. SysOp                           Squire      9000"), std::string::npos) << bulletin;
  EXPECT_TRUE(std::filesystem::exists(dir_.path() / "DATA" / "HIGH15.ANS"));

  // The next day: one right answer, then QUIT stores the player and leaves.
  LocalRun second(platform::LocalTime{2026, 12, 24, 9, 0, 0, 0});
  second.Line("");
  second.Key("P");
  second.Line("the answer");
  second.Line("quit");
  second.Line("");  // the farewell
  EXPECT_EQ(second.Run(), 0);
  EXPECT_EQ(dir_.Read("DATA/PLAYERS.DAT"),
            "SysOp                         "
            "10000  "
            "2950   "
            "Squire    "
            "N"
            "12-24-2026");
}

// A BBS hands over a DOOR.SYS whose caller has no colour; he answers "Y" to the
// colour question, plays a day of ten first-try answers and leaves. The drop
// file is written back and the day is stored under the drop file's name.
TEST_F(WholeSessionTest, ADoorSysCallerWithoutColourPlaysADayAndTheDropFileIsWrittenBack) {
  WriteQuestions();
  dir_.Write("DOOR.CFG", "door.sys\r\nTest BBS\r\nSam\r\nSysop\r\n\r\n\r\n");
  std::string doorSys;
  const char* lines[] = {"LOCAL", "38400", "8", "1", "38400", "Y", "N", "N", "N", "Jane Doe", "Springfield",
                         "555-1234", "555-5678", "PASSWORD", "100", "12", "12/20/26", "3600", "60", "NG", "24",
                         "N", "", "1", "12/31/99", "5", "Z", "0", "0", "0", "9999", "01/01/70"};
  for (const char* line : lines) doorSys += std::string(line) + "\r\n";
  dir_.Write("DOOR.SYS", doorSys);

  LocalRun run(platform::LocalTime{2026, 12, 23, 20, 0, 0, 0});
  run.Key("y");    // the colour question
  run.Line("");    // the title
  run.Key("P");
  for (int n = 1; n <= 10; ++n) run.Line("the answer");
  run.Key("Q");
  run.Line("");    // the farewell
  const int code = [&] {
    run.fake.environment.commandTail = "DOOR.CFG";
    run.fake.console.SetMirror(&run.mirror);
    return app::RunDoor(run.fake.platform());
  }();
  run.fake.console.SetMirror(nullptr);
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(run.fake.script.empty());
  EXPECT_TRUE(run.mirror.Showed("Does your system support ANSI graphics?"));
  EXPECT_TRUE(run.mirror.Showed("You have correctly answered all ten questions."));
  EXPECT_EQ(dir_.Read("DATA/PLAYERS.DAT"),
            "Jane Doe                      "
            "10500  "
            "3100   "
            "Warrior   "
            "N"
            "12-23-2026");
  const std::string written = dir_.Read("DOOR.SYS");
  EXPECT_NE(written, doorSys) << "the drop file is written back";
  EXPECT_NE(written.find("\r\nJane Doe\r\n"), std::string::npos) << written;
  EXPECT_NE(written.find("\r\nNG\r\n"), std::string::npos) << written;
}

}  // namespace
