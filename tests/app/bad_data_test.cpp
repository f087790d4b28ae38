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

// Each way a question file can hold nothing to ask gives the sysop one ERROR
// line naming the file and what is wrong; the caller sees the same message.
TEST_F(BadDataTest, AQuestionFileWithoutQuestionsIsLoggedOnceWithWhatIsWrong) {
  const struct {
    const char* name;
    const char* bytes;  // nullptr: no file
    const char* reason;
  } cases[] = {
      {"missing", nullptr, "reason=\"the file was missing (it is created empty)\""},
      {"empty", "", "reason=\"the file is empty\""},
      {"all blank", "   \r\n  \r\n\t\r\n", "reason=\"the file is all blank\""},
      {"a scrap of a record", "  1QUESTION", "reason=\"the file is shorter than one record (119 bytes)\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(dir_.path() / "DATA" / "VQQUEST1.DAT");
    std::filesystem::remove(dir_.path() / "VELMORATHANE.LOG");
    if (c.bytes != nullptr) dir_.Write("DATA/VQQUEST1.DAT", c.bytes);
    LocalRun run(kMorning);
    run.Line("");
    run.Key("P");
    run.Key("P");
    run.Key("Q");
    run.Line("");
    EXPECT_EQ(run.Run(), 0);
    EXPECT_TRUE(run.mirror.Showed("The wizard has no questions to ask today."));
    const std::string log = dir_.Read("VELMORATHANE.LOG");
    std::size_t errors = 0;
    for (std::size_t at = log.find(" ERROR "); at != std::string::npos; at = log.find(" ERROR ", at + 1)) ++errors;
    EXPECT_EQ(errors, 1U) << log;
    EXPECT_NE(log.find(" ERROR caller=\"SysOp\" file=\"DATA/VQQUEST1.DAT\" operation=\"no question to ask\" " +
                       std::string(c.reason)),
              std::string::npos)
        << log;
    EXPECT_TRUE(std::filesystem::exists(dir_.path() / "DATA" / "VQQUEST1.DAT")) << "created empty when absent";
  }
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
