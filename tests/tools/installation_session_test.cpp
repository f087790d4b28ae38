// An installation made by `init` runs the built door: a LOCAL session on a
// pseudo-terminal reaches the board and asks a question from the shipped bank.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <fstream>
#include <set>
#include <sstream>

#include "admin_commands.h"
#include "doorkit/text_utils.h"
#include "support/door_fixture.h"
#include "support/pty_process.h"

namespace admin {
namespace {

// The built tool: init takes the question file from the build tree beside it.
const std::string kBuiltAdmin = std::string(VELMORATHANE_BINARY_DIR) + "/tools/velmorathane-admin";

std::set<std::string> ShippedQuestions() {
  std::ifstream in(std::string(VELMORATHANE_SOURCE_DIR) + "/data/questions.txt");
  std::set<std::string> questions;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::size_t a = line.find('|');
    std::size_t b = line.find('|', a + 1);
    questions.insert(line.substr(a + 1, b - a - 1));
  }
  return questions;
}

TEST(Installation, InitGivesADoorThatAsksTheShippedQuestions) {
  testsupport::TempDir dir;
  std::ostringstream out, err;
  ASSERT_EQ(RunAdmin({"init", dir.File("door")}, out, err, kBuiltAdmin), 0) << err.str();

  testsupport::PtyProcess door(std::string(VELMORATHANE_BINARY_DIR) + "/src/app/velmorathane", {"LOCAL"},
                               dir.File("door"));
  ASSERT_TRUE(door.WaitForText("ENTER", 30000)) << "no title prompt";
  door.Send("\r");
  ASSERT_TRUE(door.WaitForText("Make your selection", 30000)) << "no main menu";
  // The menu clears the type-ahead once it is drawn and then puts the cursor in
  // its key box (the prompt of its key field puts the cursor at row 17, column
  // 51): a key typed before that is lost.
  auto inKeyBox = [](const platform::ScreenModel& s) { return s.cursorRow() == 17 && s.cursorCol() == 51; };
  ASSERT_TRUE(door.WaitForScreen(inKeyBox, 30000)) << "main menu not waiting for a key";
  door.Send("P");
  ASSERT_TRUE(door.WaitForText("Hint....:", 30000)) << "no game board";
  std::set<std::string> shipped = ShippedQuestions();
  ASSERT_EQ(shipped.size(), 500U);
  std::string question;
  bool asked = door.WaitForScreen(
      [&](const platform::ScreenModel& screen) {
        question = lintrove::Trim(screen.Text(6, 17, 58));
        return shipped.count(question) == 1;
      },
      30000);
  EXPECT_TRUE(asked) << "row 6 shows \"" << question << "\"";

  // A BBS ends a door whose caller hung up with SIGTERM: the door leaves cleanly.
  door.Signal(SIGTERM);
  EXPECT_EQ(door.WaitForExit(5000), 0);
}

// A FIFO where PLAYERS.DAT or KINGSLST.DAT belongs would block a read for
// ever: the tool refuses it at once instead.
TEST(Installation, AFifoForADataFileIsRefusedAtOnce) {
  for (const char* file : {"PLAYERS.DAT", "KINGSLST.DAT"}) {
    SCOPED_TRACE(file);
    testsupport::TempDir dir;
    ASSERT_EQ(::mkfifo(dir.File(file).c_str(), 0600), 0);
    std::ostringstream out, err;
    const std::string command = std::string(file) == "PLAYERS.DAT" ? "players" : "kings";
    EXPECT_EQ(RunAdmin({command, "list", dir.path().string()}, out, err, kBuiltAdmin), 1);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(), "velmorathane-admin: " + dir.path().string() + "/" + file +
                             ": cannot read: not a regular file\n");
  }
}

}  // namespace
}  // namespace admin
