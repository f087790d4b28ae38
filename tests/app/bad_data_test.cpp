// Runs that meet bad settings or data: the faults end the door with the error
// table's number in LNTROV.ERR, and a question file without questions lets no
// play start.
#include <gtest/gtest.h>

#include <string>

#include "app_fixture.h"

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

}  // namespace
