// SETUP.DAT: five whole lines, and the two faults of a missing or short file.
#include "game/game_settings.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "doorkit/session_over.h"
#include "platform/files.h"
#include "support/door_fixture.h"

namespace velmorathane {
namespace {

TEST(ParseSettings, TakesTheFirstFiveLinesWhole) {
  const GameSettings settings = ParseSettings("C:\\GAME\\\r\nreserved, \"quoted\"\r\nC:\\BBS\\BULL1.ANS\r\n\r\n5\r\n6\r\n");
  EXPECT_EQ(settings.dataPath, "C:\\GAME\\");
  EXPECT_EQ(settings.reservedLine2, "reserved, \"quoted\"");
  EXPECT_EQ(settings.ansiBulletinPath, "C:\\BBS\\BULL1.ANS");
  EXPECT_EQ(settings.asciiBulletinPath, "");
  EXPECT_EQ(settings.reservedLine5, "5");
}

TEST(ParseSettings, AcceptsUnixLineEndsAndALastLineWithoutEnd) {
  const GameSettings settings = ParseSettings("/srv/game/\n\n  /bbs/a.ans  \n/bbs/a.asc\nlast");
  EXPECT_EQ(settings.dataPath, "/srv/game/");
  EXPECT_EQ(settings.ansiBulletinPath, "  /bbs/a.ans  ");
  EXPECT_EQ(settings.asciiBulletinPath, "/bbs/a.asc");
  EXPECT_EQ(settings.reservedLine5, "last");
}

TEST(ParseSettings, FaultsWithInputPastEndOnFewerThanFiveLines) {
  const char* cases[] = {"", "one\r\n", "1\r\n2\r\n3\r\n4\r\n", "1\r\n2\r\n3\r\n4\r\n\x1a" "5\r\n"};
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    try {
      ParseSettings(text);
      ADD_FAILURE() << "no fault";
    } catch (const lintrove::DoorFault& fault) {
      EXPECT_EQ(fault.number, 62);
    }
  }
}

// Runs ReadSettings with the current directory set to a temporary one.
class ReadSettingsTest : public ::testing::Test {
 protected:
  ReadSettingsTest() : previous_(std::filesystem::current_path()) { std::filesystem::current_path(dir_.path()); }
  ~ReadSettingsTest() override { std::filesystem::current_path(previous_); }

  testsupport::TempDir dir_;
  testsupport::DoorFixture fixture_;
  Game game_{fixture_.door, {}};

 private:
  std::filesystem::path previous_;
};

TEST_F(ReadSettingsTest, ReadsSetupDatFromTheCurrentDirectoryWhateverItsCase) {
  dir_.Write("setup.dat", "data/\r\n\r\n\r\n\r\n\r\n");
  ReadSettings(game_);
  EXPECT_EQ(game_.state.settings.dataPath, "data/");
}

TEST_F(ReadSettingsTest, AMissingFileIsFileNotFound) {
  try {
    ReadSettings(game_);
    FAIL() << "no fault";
  } catch (const platform::FileError& error) {
    EXPECT_EQ(error.error(), ENOENT);  // the error table's 53, "File not found"
  }
}

}  // namespace
}  // namespace velmorathane
