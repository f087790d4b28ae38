// velmorathane-admin doctor on a good installation and on each kind of broken
// one: what it says the door will see, and whether the door would start.
#include "doctor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "admin_commands.h"
#include "game/question_record.h"
#include "installation.h"
#include "platform/files.h"
#include "support/door_fixture.h"

namespace admin {
namespace {

namespace fs = std::filesystem;

std::string FixtureDoorSys() {
  std::ifstream in(std::string(VELMORATHANE_SOURCE_DIR) + "/tests/fixtures/dropfiles/DOOR.SYS", std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// An installation in install/ that the door would start in, with the BBS's
// drop file in node1/, and the doctor run from install/.
class DoctorTest : public ::testing::Test {
 protected:
  DoctorTest() : previous_(fs::current_path()) {
    fs::create_directories(dir_.path() / "install" / "data");
    fs::create_directories(dir_.path() / "node1");
    dir_.Write("install/SETUP.DAT", "data/\r\n\r\n\r\n\r\n\r\n");
    std::string questions;
    for (int n = 1; n <= 500; ++n) questions += velmorathane::MakeQuestionRecord(n, "QUESTION?", "ANSWER");
    dir_.Write("install/data/VQQUEST1.DAT", questions);
    dir_.Write("install/DOOR.CFG", dir_.File("node1/DOOR.SYS") + "\r\nMy BBS\r\nSam\r\nSysop\r\n");
    dir_.Write("node1/DOOR.SYS", FixtureDoorSys());
    fs::current_path(dir_.path() / "install");
  }
  ~DoctorTest() override {
    fs::permissions(dir_.path() / "install" / "data", fs::perms::owner_all);
    fs::current_path(previous_);
  }

  int Doctor(const std::vector<std::string>& args) {
    std::vector<std::string> command = {"doctor"};
    command.insert(command.end(), args.begin(), args.end());
    std::ostringstream out, err;
    const int status = RunAdmin(command, out, err);
    output_ = out.str() + err.str();
    return status;
  }

  testsupport::TempDir dir_;
  std::string output_;

 private:
  fs::path previous_;
};

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST_F(DoctorTest, AGoodInstallationSaysWhatTheDoorWillSeeAndExitsZero) {
  EXPECT_EQ(Doctor({"DOOR.CFG", "/FD"}), 0) << output_;
  for (const std::string& line : {
           "installation    " + dir_.File("install") + " (the current folder holds SETUP.DAT)",
           "drop file       " + dir_.File("node1/DOOR.SYS") + " (DOOR.CFG line 1)",
           std::string("kind            DOOR.SYS"),
           std::string("caller          Aldous Brenner (real name)"),
           std::string("minutes left    87"),
           std::string("node            3"),
           std::string("line            standard input and output, /FD on the command line"),
           std::string("  VQQUEST1.DAT  59500 bytes, 500 records of 119"),
           std::string("  PLAYERS.DAT   absent (the game creates it)"),
           std::string("  writable      yes"),
           std::string("ANSI bulletin   not copied (SETUP.DAT line 3 is blank)"),
           std::string("The door would start."),
       }) {
    EXPECT_TRUE(Has(output_, line + "\n")) << line << "\n" << output_;
  }
  EXPECT_FALSE(Has(output_, "problems:"));
  // The current folder is the one it was.
  EXPECT_EQ(fs::current_path(), dir_.path() / "install");
}

TEST_F(DoctorTest, TheDoorsOwnOptionsAreReadAsTheDoorReadsThem) {
  dir_.Write("install/DOOR.CFG", dir_.File("node%NODE%/DOOR.SYS") + "\r\nMy BBS\r\nSam\r\nSysop\r\n");
  fs::current_path(dir_.path());
  EXPECT_EQ(Doctor({"install/DOOR.CFG", "/NODE=1", "/ALIAS"}), 0) << output_;
  EXPECT_TRUE(Has(output_, "(the configuration file's folder holds SETUP.DAT)")) << output_;
  EXPECT_TRUE(Has(output_, "drop file       " + dir_.File("node1/DOOR.SYS"))) << output_;
  EXPECT_TRUE(Has(output_, "caller          Quill (alias, /ALIAS; real name Aldous Brenner)")) << output_;
  EXPECT_TRUE(Has(output_, "line            serial port 2")) << output_;
}

TEST_F(DoctorTest, EachBrokenInstallationIsNamedWithItsFixAndExitsNonZero) {
  const struct {
    const char* name;
    std::function<void(const testsupport::TempDir&)> breakIt;
    std::string problem;
    std::string fix;
  } cases[] = {
      {"a drop file that is not there", [](const testsupport::TempDir& d) { fs::remove(d.path() / "node1/DOOR.SYS"); },
       "ERROR the drop file " + dir_.File("node1/DOOR.SYS") + " does not exist", "fix: check DOOR.CFG line 1 or /DROP="},
      {"the example DOOR.CFG left unedited",
       [](const testsupport::TempDir& d) {
         d.Write("install/DOOR.CFG", std::string(kExampleDropFilePath) + "\r\nMy Linux BBS\r\nSysop\r\nName\r\n");
       },
       "ERROR DOOR.CFG line 1 is still the example path /bbs/node1/DOOR.SYS",
       "fix: put the path of the drop file your BBS writes for the node, or pass /DROP=PATH"},
      {"a PLAYERS.DAT that is not a whole number of records",
       [](const testsupport::TempDir& d) { d.Write("install/data/PLAYERS.DAT", std::string(65 * 2 + 10, 'x')); },
       "ERROR data/PLAYERS.DAT is not a whole number of 65-byte records", "fix: restore it from a backup"},
      {"a read-only data folder",
       [](const testsupport::TempDir& d) {
         fs::permissions(d.path() / "install" / "data", fs::perms::owner_read | fs::perms::owner_exec);
       },
       "ERROR the data folder is not writable (the folder is read-only for every user)",
       "fix: let the user the BBS runs doors as write to data/"},
      {"no SETUP.DAT", [](const testsupport::TempDir& d) { fs::remove(d.path() / "install/SETUP.DAT"); },
       "ERROR no SETUP.DAT in " + dir_.File("install"), "fix: run velmorathane-admin init DIR"},
      {"a configuration of three lines",
       [](const testsupport::TempDir& d) { d.Write("install/DOOR.CFG", "DOOR.SYS\r\nMy BBS\r\nSam\r\n"); },
       "ERROR the configuration file cannot be read: configuration file " + dir_.File("install/DOOR.CFG") +
           " has fewer than four lines",
       "fix: write DOOR.CFG's four lines"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.breakIt(dir_);
    if (std::string(c.name) == "a read-only data folder" &&
        (fs::status(dir_.path() / "install" / "data").permissions() & fs::perms::owner_write) != fs::perms::none) {
      // A system without folder permissions (Windows) keeps none to find.
      fs::permissions(dir_.path() / "install" / "data", fs::perms::owner_all);
      continue;
    }
    EXPECT_EQ(Doctor({"DOOR.CFG", "/FD"}), 1);
    EXPECT_TRUE(Has(output_, "\nproblems:\n  " + c.problem + "\n        " + c.fix)) << output_;
    EXPECT_TRUE(Has(output_, "The door would not start.\n")) << output_;
    // Mend it again for the next case.
    fs::permissions(dir_.path() / "install" / "data", fs::perms::owner_all);
    fs::remove(dir_.path() / "install" / "data" / "PLAYERS.DAT");
    dir_.Write("install/SETUP.DAT", "data/\r\n\r\n\r\n\r\n\r\n");
    dir_.Write("install/DOOR.CFG", dir_.File("node1/DOOR.SYS") + "\r\nMy BBS\r\nSam\r\nSysop\r\n");
    dir_.Write("node1/DOOR.SYS", FixtureDoorSys());
  }
}

}  // namespace
}  // namespace admin
