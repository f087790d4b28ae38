// Whole runs of the door through RunDoor on the fake platform and the virtual
// clock, in a temporary directory holding SETUP.DAT and the data files.
#include "app/run_door.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "game/player_record.h"
#include "game/question_record.h"
#include "platform/fake/fake_platform.h"
#include "platform/local_console.h"
#include "support/door_fixture.h"

namespace {

// Remembers every row the sysop's screen ever showed.
class RecordingMirror : public platform::ConsoleMirror {
 public:
  void Present(const platform::ScreenModel& screen) override {
    for (int row = 1; row <= platform::ScreenModel::kRows; ++row) rows_.insert(screen.RowText(row));
  }
  void Beep() override {}
  bool Showed(const std::string& text) const {
    for (const std::string& row : rows_) {
      if (row.find(text) != std::string::npos) return true;
    }
    return false;
  }

 private:
  std::set<std::string> rows_;
};

// One local run ("LOCAL" on the command line: the sysop plays at the keyboard).
struct LocalRun {
  explicit LocalRun(platform::LocalTime start) { fake.clock.Set(start); }
  int Run() {
    fake.environment.commandTail = "LOCAL";
    fake.console.SetMirror(&mirror);
    const int code = app::RunDoor(fake.platform());
    fake.console.SetMirror(nullptr);
    return code;
  }
  void Key(const std::string& key) { fake.script.Sysop(key); }
  void Line(const std::string& text) {
    for (char c : text) fake.script.Sysop(std::string(1, c));
    fake.script.Sysop("\r");
  }

  platform::fake::FakePlatform fake;
  RecordingMirror mirror;
};

class WholeSessionTest : public ::testing::Test {
 protected:
  WholeSessionTest() : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir_.path());
    std::filesystem::create_directory(dir_.path() / "DATA");
    dir_.Write("SETUP.DAT", "DATA/\r\n\r\n\r\n\r\n\r\n");
    std::string questions;
    for (int n = 1; n <= 500; ++n) {
      questions += velmorathane::MakeQuestionRecord(n, "QUESTION NUMBER " + std::to_string(n) + "?", "THE ANSWER");
    }
    dir_.Write("DATA/VQQUEST1.DAT", questions);
  }
  ~WholeSessionTest() override { std::filesystem::current_path(previous_); }

  testsupport::TempDir dir_;

 private:
  std::filesystem::path previous_;
};

TEST_F(WholeSessionTest, ADayOfPlayThenTheMenuAndLeavingThenQuitOnTheNextDay) {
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
