// A whole local session of the built program on a pseudo-terminal, played the
// way a sysop would at the console: title, menu, a day of ten questions answered
// right, the end of the day, the high scores, quitting, the farewell, and the
// player's record and bulletins left behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "doorkit/text_utils.h"
#include "game/player_record.h"
#include "support/door_fixture.h"
#include "support/pty_process.h"

namespace {

std::map<std::string, std::string> ShippedAnswers() {
  std::ifstream in(std::string(VELMORATHANE_SOURCE_DIR) + "/data/questions.txt");
  std::map<std::string, std::string> answers;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::size_t a = line.find('|');
    std::size_t b = line.find('|', a + 1);
    answers[line.substr(a + 1, b - a - 1)] = line.substr(b + 1);
  }
  return answers;
}

std::string Dump(const platform::ScreenModel& s) {
  std::string out;
  for (int row = 1; row <= platform::ScreenModel::kRows; ++row) out += lintrove::TrimRight(s.RowText(row)) + "\n";
  return out;
}

std::string BinaryPath(const char* relative) { return std::string(VELMORATHANE_BINARY_DIR) + relative; }

TEST(LocalSessionOnATerminal, ADayOfRightAnswersIsSavedAndTheDoorEndsCleanly) {
  testsupport::TempDir dir;
  std::string install = dir.File("door");
  std::string init = BinaryPath("/tools/velmorathane-admin") + " init " + install + " >/dev/null";
  ASSERT_EQ(std::system(init.c_str()), 0);
  const std::map<std::string, std::string> answers = ShippedAnswers();

  testsupport::PtyProcess door(BinaryPath("/src/app/velmorathane"), {"LOCAL"}, install);
  ASSERT_TRUE(door.WaitForText("ENTER", 30000)) << "no title prompt";
  door.Send("\r");
  // The menu clears the type-ahead before it asks, then waits in its key box
  // (its key field puts the cursor at row 17, column 51).
  auto inKeyBox = [](const platform::ScreenModel& s) { return s.cursorRow() == 17 && s.cursorCol() == 51; };
  ASSERT_TRUE(door.WaitForScreen(inKeyBox, 30000)) << "no main menu";
  door.Send("P");

  for (int number = 1; number <= 10; ++number) {
    SCOPED_TRACE("question " + std::to_string(number));
    std::string question;
    bool asked = door.WaitForScreen(
        [&](const platform::ScreenModel& s) {
          question = lintrove::Trim(s.Text(6, 17, 58));
          return lintrove::Trim(s.Text(4, 37, 3)) == std::to_string(number) && answers.count(question) == 1 &&
                 s.cursorRow() == 12;
        },
        30000);
    ASSERT_TRUE(asked) << "row 6 shows \"" << question << "\", cursor " << door.screen().cursorRow() << ","
                       << door.screen().cursorCol() << ", row 4 \"" << door.screen().RowText(4) << "\"";
    door.Send(lintrove::LowerCase(answers.at(question)) + "\r");
  }
  ASSERT_TRUE(door.WaitForScreen(inKeyBox, 60000)) << "no menu after the day";

  door.Send("H");
  ASSERT_TRUE(door.WaitForText("ENTER", 30000)) << Dump(door.screen());
  EXPECT_NE(Dump(door.screen()).find("10500"), std::string::npos) << Dump(door.screen());
  door.Send("\r");
  ASSERT_TRUE(door.WaitForScreen(inKeyBox, 30000));
  door.Send("Q");
  ASSERT_TRUE(door.WaitForText("Thank you for playing!", 30000)) << "no farewell";
  door.Send("\r");
  EXPECT_EQ(door.WaitForExit(30000), 0);

  std::ifstream in(install + "/data/PLAYERS.DAT", std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  ASSERT_EQ(bytes.str().size(), velmorathane::kPlayerRecordLength);
  velmorathane::PlayerRecord saved = velmorathane::ParsePlayerRecord(bytes.str());
  EXPECT_EQ(lintrove::Trim(saved.playerName), "SysOp");
  EXPECT_EQ(lintrove::Trim(saved.gold), "10500");
  EXPECT_EQ(lintrove::Trim(saved.experience), "3100");
  EXPECT_EQ(lintrove::Trim(saved.levelTitle), "Warrior");
  EXPECT_TRUE(std::filesystem::exists(install + "/data/HIGH15.ANS"));
  EXPECT_TRUE(std::filesystem::exists(install + "/data/HIGH15.ASC"));
}

}  // namespace
