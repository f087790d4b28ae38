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

}  // namespace
