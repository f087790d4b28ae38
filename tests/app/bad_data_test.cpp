// Runs that meet bad settings or data: the faults end the door with the error
// table's number in LNTROV.ERR, and a question file without questions lets no
// play start.
#include <gtest/gtest.h>

#include <string>

#include "app_fixture.h"
#include "doorkit/text_utils.h"
#include "platform/files.h"
#include "support/small_disk.h"

namespace {

using apptest::LocalRun;
using BadDataTest = apptest::DoorDirectoryTest;

constexpr platform::LocalTime kMorning{2026, 12, 23, 10, 15, 0, 0};

TEST_F(BadDataTest, SettingsAndDataFaultsEndTheDoorWithTheirErrorNumbers) {
  const struct {
    const char* name;
    const char* setup;  // nullptr: no SETUP.DAT
    bool titleShown;
    const char* logged;
  } cases[] = {
      {"no SETUP.DAT", nullptr, false, "ERROR #  53 "},
      {"four lines", "DATA/\r\n\r\n\r\n\r\n", false, "ERROR #  62 "},
      {"a data directory that does not exist", "NOWHERE/\r\n\r\n\r\n\r\n\r\n", true, "ERROR #  76 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(dir_.path() / "SETUP.DAT");
    std::filesystem::remove(dir_.path() / "LNTROV.ERR");
    if (c.setup != nullptr) dir_.Write("SETUP.DAT", c.setup);
    LocalRun run(kMorning);
    if (c.titleShown) run.Line("");
    EXPECT_NE(run.Run(), 0);
    EXPECT_TRUE(run.fake.script.empty());
    const std::string log = dir_.Read("LNTROV.ERR");
    EXPECT_NE(log.find(c.logged), std::string::npos) << log;
    EXPECT_NE(log.find("in Line 0 "), std::string::npos) << log;
  }
}

TEST_F(BadDataTest, AQuestionFileWithoutQuestionsTellsTheCallerAndStoresNothing) {
  dir_.Write("DATA/VQQUEST1.DAT", std::string(119 * 3 + 20, ' '));  // three blank records and a partial one
  LocalRun run(kMorning);
  run.Line("");
  run.Key("P");
  run.Key("P");  // the menu again: the run's one play is used
  run.Key("Q");
  run.Line("");
  EXPECT_EQ(run.Run(), 0);
  EXPECT_TRUE(run.fake.script.empty());
  EXPECT_TRUE(run.mirror.Showed("The wizard has no questions to ask today."));
  EXPECT_TRUE(run.mirror.Showed("Sorry!  You can only play Velmorathane once a day."));
  EXPECT_EQ(dir_.Read("DATA/PLAYERS.DAT"), "");
}

// PLAYERS.DAT one byte under a page boundary on a full disk: the new player's
// record gets one byte down and then no more. The door reports error 61 and
// the file is exactly as it was, still a whole number of records.
TEST_F(BadDataTest, AFullDiskLeavesThePlayerFileAsItWas) {
  testsupport::SmallDisk disk(128 * 1024);
  if (!disk.mounted()) GTEST_SKIP() << disk.whyNot();
  dir_.Write("SETUP.DAT", disk.path() + "/\r\n\r\n\r\n\r\n\r\n");
  std::string players;
  for (int n = 1; n <= 63; ++n) {
    players += lintrove::FitText("Player " + std::to_string(n), 30) + "1000   300    Squire    N12-22-2026";
  }
  ASSERT_EQ(players.size(), 4095U);
  WriteQuestions();
  std::filesystem::copy_file(dir_.path() / "DATA" / "VQQUEST1.DAT", disk.path() + "/VQQUEST1.DAT");
  testsupport::TempDir scratch;
  std::filesystem::copy_file(scratch.Write("PLAYERS.DAT", players), disk.path() + "/PLAYERS.DAT");
  disk.Fill();

  LocalRun run(kMorning);
  run.Line("");
  run.Key("P");
  run.Line("the answer");
  run.Line("quit");
  EXPECT_NE(run.Run(), 0);
  const std::string log = dir_.Read("LNTROV.ERR");
  EXPECT_NE(log.find("ERROR #  61 "), std::string::npos) << log;
  const std::string after = platform::ReadFile(disk.path() + "/PLAYERS.DAT");
  EXPECT_EQ(after.size(), players.size());
  EXPECT_TRUE(after == players) << "the records changed";
}

}  // namespace
