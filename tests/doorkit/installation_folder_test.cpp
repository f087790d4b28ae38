// Where the door runs: the order of the places it looks for SETUP.DAT, and the
// move into the one it chose.
#include "doorkit/installation_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ending_helpers.h"
#include "platform/files.h"
#include "support/door_fixture.h"

namespace {

// Folders start/, config/, program/ and home/; which of them hold SETUP.DAT is the case's.
TEST(InstallationFolder, TheFirstPlaceThatHoldsSetupIsChosen) {
  const struct {
    const char* name;
    const char* home;          // /HOME=, relative to start/
    bool inStart, inConfig, inProgram;
    const char* chosen;        // folder under the temporary directory
    const char* reason;
    bool found;
  } cases[] = {
      {"the current folder first, as always", "", true, true, true, "start",
       "the current folder holds SETUP.DAT", true},
      {"then the configuration file's folder", "", false, true, true, "config",
       "the configuration file's folder holds SETUP.DAT", true},
      {"then the program's folder", "", false, false, true, "program", "the program's folder holds SETUP.DAT", true},
      {"none: the current folder stays", "", false, false, false, "start",
       "no SETUP.DAT in the current folder, the configuration file's or the program's", false},
      {"/HOME= wins over a current folder with SETUP.DAT", "../home", true, true, true, "home", "named by /HOME=",
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir;
    for (const char* folder : {"start", "config", "program", "home"}) std::filesystem::create_directory(dir.path() / folder);
    if (c.inStart) dir.Write("start/SETUP.DAT", "");
    if (c.inConfig) dir.Write("config/SETUP.DAT", "");
    if (c.inProgram) dir.Write("program/SETUP.DAT", "");
    const lintrove::InstallationChoice choice = lintrove::FindInstallation(
        dir.File("start"), c.home, "../config/DOOR.CFG", dir.File("program/velmorathane"));
    EXPECT_EQ(choice.folder, dir.File(c.chosen));
    EXPECT_EQ(choice.reason, c.reason);
    EXPECT_EQ(choice.found, c.found);
  }
}

// A relative DOOR.CFG: from the current folder first, then beside the program;
// where neither holds it, the current folder's path (whose opening then fails
// with that name). An absolute path is taken as it is.
TEST(InstallationFolder, ConfigurationFileIsLookedForBesideTheProgramToo) {
  const struct {
    const char* name;
    const char* given;
    bool inStart, inProgram;
    const char* found;  // under the temporary directory; "" the given path itself
  } cases[] = {
      {"in the current folder", "DOOR.CFG", true, true, "start/DOOR.CFG"},
      {"only beside the program", "DOOR.CFG", false, true, "program/DOOR.CFG"},
      {"in neither", "DOOR.CFG", false, false, "start/DOOR.CFG"},
      {"a relative folder beside the program", "cfg/../DOOR.CFG", false, true, "program/DOOR.CFG"},
      {"absolute, though not there", "", false, true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir;
    for (const char* folder : {"start", "program"}) std::filesystem::create_directory(dir.path() / folder);
    if (c.inStart) dir.Write("start/DOOR.CFG", "");
    if (c.inProgram) dir.Write("program/DOOR.CFG", "");
    const std::string given = *c.given != 0 ? c.given : dir.File("elsewhere/DOOR.CFG");
    const std::string found =
        lintrove::FindConfigurationFile(dir.File("start"), given, dir.File("program/velmorathane"));
    EXPECT_EQ(std::filesystem::path(found), std::filesystem::path(*c.found != 0 ? dir.File(c.found) : given));
  }
}

TEST(InstallationFolder, EnteringMakesCommandLinePathsAbsoluteFromTheStartingFolder) {
  endingtest::InTempDirectory cwd;
  const testsupport::TempDir& dir = cwd.dir();
  std::filesystem::create_directories(dir.path() / "install");
  dir.Write("install/SETUP.DAT", "");
  dir.Write("install/DOOR.CFG", "");
  testsupport::DoorFixture f;
  f.door.options.dropPath = "node1/DOOR.SYS";
  const std::string start = platform::CurrentDirectory();
  // Compared element by element: where both / and \ separate, either may be used.
  using Path = std::filesystem::path;
  EXPECT_EQ(Path(lintrove::EnterInstallation(f.door, "install/DOOR.CFG")), Path(start + "/install/DOOR.CFG"));
  EXPECT_EQ(Path(platform::CurrentDirectory()), Path(start + "/install"));
  EXPECT_EQ(Path(f.door.options.dropPath), Path(start + "/node1/DOOR.SYS"));
  EXPECT_EQ(Path(f.door.run.installation), Path(start + "/install"));
}

}  // namespace
