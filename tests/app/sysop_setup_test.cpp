// The built door as a sysop sets it up behind a BBS: one DOOR.CFG for every
// node (/DROP=, /NODE=), started from any folder, the sysop's log of each
// session, the caller's one line when the door cannot start, and /ALIAS.
// The caller's line is a pseudo-terminal handed over on standard input and
// output (/FD).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "doorkit/session_end.h"
#include "doorkit/sysop_log.h"
#include "game/question_record.h"
#include "support/built_door.h"
#include "support/door_fixture.h"
#include "support/pty_process.h"
#include "support/stream_caller.h"

namespace {

using testsupport::PtyProcess;
using testsupport::PtyTerminal;
using testsupport::Lines;

constexpr int kWaitMs = 30000;
const std::string kDoor = testsupport::BuiltDoorPath();
const std::string kPassword = "S3CRETPASS";

// The sample DOOR.SYS with the caller's name (line 10) and a password (line 14) of the test's.
std::string DoorSys(const std::string& name, const std::string& port = "COM2:") {
  return testsupport::FixtureDoorSysWith({{1, port}, {10, name}, {14, kPassword}});
}

// The log's lines that begin with the given entry ("START", "END", "ERROR").
std::vector<std::string> Entries(const std::string& log, const std::string& kind) {
  std::vector<std::string> found;
  for (const std::string& line : Lines(log)) {
    if (line.find(" " + kind + " ") != std::string::npos) found.push_back(line);
  }
  return found;
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// An installation in install/ (SETUP.DAT naming the relative data/, whose 500
// questions are all answered "THE ANSWER"), and an empty folder elsewhere/.
class SysopSetupTest : public ::testing::Test {
 protected:
  SysopSetupTest() {
    std::filesystem::create_directories(dir_.path() / "install" / "data");
    std::filesystem::create_directories(dir_.path() / "elsewhere");
    dir_.Write("install/SETUP.DAT", "data/\r\n\r\n\r\n\r\n\r\n");
    dir_.Write("install/data/VQQUEST1.DAT", testsupport::AllTheAnswerQuestions());
  }

  std::string Install(const std::string& name) const { return dir_.File("install/" + name); }
  std::string Log() const {
    return std::filesystem::exists(Install(lintrove::kSysopLogName)) ? dir_.Read("install/VELMORATHANE.LOG") : "";
  }

  // Starts the door, waits for the title, hangs up; the door's exit status.
  int CallAndHangUp(const std::vector<std::string>& args, const std::string& cwd, const std::string& program = kDoor) {
    PtyTerminal caller;
    caller.ActAsCaller();
    PtyProcess door(program, args, cwd, {&caller, dir_.File("stderr.txt"), {}});
    EXPECT_TRUE(caller.WaitForText("Press (ENTER) to Continue", kWaitMs)) << "no title";
    // The program's entry took the caller's line for what it is: the sysop's
    // status line stays on the sysop's terminal.
    EXPECT_TRUE(door.terminal().WaitForText("HOME=Help", kWaitMs)) << "no status line for the sysop";
    EXPECT_EQ(caller.output().find("HOME=Help"), std::string::npos) << "the sysop's status line reached the caller";
    caller.Close();
    return door.WaitForExit(kWaitMs);
  }

  testsupport::TempDir dir_;
};

TEST_F(SysopSetupTest, OneConfigurationServesThreeNodesThroughDropAndNode) {
  dir_.Write("install/DOOR.CFG", dir_.File("bbs/node%NODE%/DOOR.SYS") + "\r\nNode BBS\r\nSam\r\nSysop\r\n");
  const char* names[] = {"Caller One", "Caller Two", "Caller Three"};
  for (int node = 1; node <= 3; ++node) {
    std::filesystem::create_directories(dir_.path() / "bbs" / ("node" + std::to_string(node)));
    dir_.Write("bbs/node" + std::to_string(node) + "/DOOR.SYS", DoorSys(names[node - 1]));
  }
  const struct {
    int node;
    std::vector<std::string> args;
  } cases[] = {
      {1, {"DOOR.CFG", "/FD", "/NODE=1"}},
      {2, {"DOOR.CFG", "/NODE=2", "/FD"}},
      {3, {"/DROP=" + dir_.File("bbs/node3/DOOR.SYS"), "DOOR.CFG", "/FD"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.node);
    const std::string dropFile = "bbs/node" + std::to_string(c.node) + "/DOOR.SYS";
    const std::string before = Log();
    EXPECT_EQ(CallAndHangUp(c.args, Install("")), 0);
    // Written back: the reader's 12-31-95 for line 17's 12/31/95 reaches the disk only then.
    EXPECT_EQ(Lines(dir_.Read(dropFile)).at(16), "12-31-95");
    const std::string added = Log().substr(before.size());
    const std::vector<std::string> starts = Entries(added, "START");
    const std::vector<std::string> ends = Entries(added, "END");
    ASSERT_EQ(starts.size(), 1U) << added;
    ASSERT_EQ(ends.size(), 1U) << added;
    EXPECT_TRUE(Has(starts[0], "caller=\"" + std::string(names[c.node - 1]) + "\"")) << starts[0];
    EXPECT_TRUE(Has(starts[0], "drop=\"" + dir_.File(dropFile) + "\" kind=DOOR.SYS")) << starts[0];
    EXPECT_TRUE(Has(starts[0], "line=\"standard input and output, /FD on the command line\"")) << starts[0];
    EXPECT_TRUE(Has(starts[0], "minutes-left=87")) << starts[0];
    EXPECT_TRUE(Has(starts[0], "found=\"the current folder holds SETUP.DAT\"")) << starts[0];
    EXPECT_TRUE(Has(ends[0], "ended=\"carrier lost\"")) << ends[0];
  }
  EXPECT_FALSE(Has(Log(), kPassword));
  EXPECT_EQ(dir_.Read("stderr.txt"), "");
}

// Started elsewhere, the door finds its installation (the relative data/ of
// SETUP.DAT counts from there); started in it, with DOOR.CFG in a node folder,
// everything counts from the current folder as it always did.
TEST_F(SysopSetupTest, TheDoorFindsItsInstallationFromAnyFolder) {
  std::filesystem::create_directories(dir_.path() / "install" / "node1");
  // The drop file names the caller's line itself, so the door needs no /FD.
  dir_.Write("install/node1/DOOR.SYS", DoorSys("Aldous Brenner", "COM0:STDIO"));
  dir_.Write("install/DOOR.CFG", "node1/DOOR.SYS\r\nAny BBS\r\nSam\r\nSysop\r\n");
  dir_.Write("install/node1/DOOR.CFG", "node1/DOOR.SYS\r\nAny BBS\r\nSam\r\nSysop\r\n");
  dir_.Write("elsewhere/DOOR.CFG", "node1/DOOR.SYS\r\nAny BBS\r\nSam\r\nSysop\r\n");
  // A copy of the program in the installation, as a sysop may install it.
  std::filesystem::copy_file(kDoor, Install("velmorathane"));
  const struct {
    const char* name;
    std::vector<std::string> args;
    std::string cwd;
    std::string program;
    const char* found;
  } cases[] = {
      {"from another folder", {Install("DOOR.CFG"), "/FD"}, dir_.File("elsewhere"), kDoor,
       "the configuration file's folder holds SETUP.DAT"},
      {"from another folder, DOOR.CFG there too", {"DOOR.CFG", "/FD"}, dir_.File("elsewhere"),
       Install("velmorathane"), "the program's folder holds SETUP.DAT"},
      {"named by /HOME=", {"DOOR.CFG", "/FD", "/HOME=../install"}, dir_.File("elsewhere"), kDoor, "named by /HOME="},
      {"from another folder, the line from the drop file", {Install("DOOR.CFG")}, dir_.File("elsewhere"), kDoor,
       "the configuration file's folder holds SETUP.DAT"},
      {"in the installation, DOOR.CFG in a node folder", {"node1/DOOR.CFG", "/FD"}, Install(""), kDoor,
       "the current folder holds SETUP.DAT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string before = Log();
    EXPECT_EQ(CallAndHangUp(c.args, c.cwd, c.program), 0);
    const std::vector<std::string> starts = Entries(Log().substr(before.size()), "START");
    ASSERT_EQ(starts.size(), 1U);
    EXPECT_TRUE(Has(starts[0], "home=\"" + dir_.File("install") + "\"")) << starts[0];
    EXPECT_TRUE(Has(starts[0], "found=\"" + std::string(c.found) + "\"")) << starts[0];
    EXPECT_TRUE(Has(starts[0], "drop=\"node1/DOOR.SYS\"")) << starts[0];
    const bool fd = std::find(c.args.begin(), c.args.end(), "/FD") != c.args.end();
    EXPECT_TRUE(Has(starts[0], fd ? "line=\"standard input and output, /FD on the command line\""
                                  : "line=\"standard input and output, DOOR.SYS line 1 COM0:STDIO\""))
        << starts[0];
  }
  EXPECT_FALSE(std::filesystem::exists(dir_.File("elsewhere/LNTROV.ERR")));
  EXPECT_FALSE(std::filesystem::exists(dir_.File("elsewhere/VELMORATHANE.LOG")));
}

// A start that fails: LNTROV.ERR's line as it always was, the sysop's log with
// the file, the operation and the reason, and the caller's one plain line.
TEST_F(SysopSetupTest, AFailedStartTellsTheCallerAndLogsTheFileAndTheReason) {
  const struct {
    const char* name;
    const char* configuration;
    const char* errLine;  // LNTROV.ERR's line up to its date
    std::string logged;   // in the log's ERROR entry
  } cases[] = {
      {"a drop file that does not exist", "/nonexistent/node1/DOOR.SYS\r\nAny BBS\r\nSam\r\nSysop\r\n",
       "Lintrove: ERROR #  53  in Line 30  ON ",
       "error=53 file=\"/nonexistent/node1/DOOR.SYS\" operation=\"cannot open\" reason=\"No such file or directory\""},
      {"a configuration of three lines", "DOOR.SYS\r\nAny BBS\r\nSam\r\n", "Lintrove: ERROR #  62  in Line 0  ON ",
       "error=62 reason=\"configuration file " + Install("DOOR.CFG") + " has fewer than four lines\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(Install("LNTROV.ERR"));
    std::filesystem::remove(Install("VELMORATHANE.LOG"));
    dir_.Write("install/DOOR.CFG", c.configuration);
    PtyTerminal caller;
    caller.ActAsCaller();
    PtyProcess door(kDoor, {"DOOR.CFG", "/FD"}, Install(""), {&caller, dir_.File("stderr.txt"), {}});
    EXPECT_EQ(door.WaitForExit(kWaitMs), 1);
    caller.Drain(200);
    EXPECT_EQ(caller.output(), std::string(lintrove::kNotSetUpText) + "\r\n");
    const std::vector<std::string> errLines = Lines(dir_.Read("install/LNTROV.ERR"));
    ASSERT_EQ(errLines.size(), 1U);
    EXPECT_EQ(errLines[0].rfind(c.errLine, 0), 0U) << errLines[0];
    const std::vector<std::string> errors = Entries(Log(), "ERROR");
    ASSERT_EQ(errors.size(), 1U) << Log();
    EXPECT_TRUE(Has(errors[0], c.logged)) << errors[0];
    const std::vector<std::string> ends = Entries(Log(), "END");
    ASSERT_EQ(ends.size(), 1U) << Log();
    EXPECT_TRUE(Has(ends[0], "ended=\"error\"")) << ends[0];
    EXPECT_TRUE(Entries(Log(), "START").empty());
  }
}

// The same over a socket: one the command line names while the drop file is
// missing, and the one DOOR32.SYS names when SETUP.DAT is nowhere to be found
// (the line is open by then).
TEST_F(SysopSetupTest, AFailedStartTellsASocketCaller) {
  const struct {
    const char* name;
    bool door32;
    const char* logged;
  } cases[] = {
      {"/SOCKET=n, the drop file missing", false, "reason=\"No such file or directory\""},
      {"DOOR32.SYS's socket, no SETUP.DAT", true, "file=\"SETUP.DAT\" operation=\"cannot open\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(Install("VELMORATHANE.LOG"));
    std::filesystem::remove(Install("SETUP.DAT"));
    std::filesystem::remove(Install("door32.sys"));
    if (!c.door32) dir_.Write("install/SETUP.DAT", "data/\r\n\r\n\r\n\r\n\r\n");
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    ::fcntl(pair[0], F_SETFD, FD_CLOEXEC);
    std::vector<std::string> args = {"DOOR.CFG"};
    if (c.door32) {
      dir_.Write("install/DOOR.CFG", "door32.sys\r\nAny BBS\r\nSam\r\nSysop\r\n");
      dir_.Write("install/door32.sys", "2\n" + std::to_string(pair[1]) +
                                           "\n38400\nSynchronet BBS 3.20a\n7\nJane Caller\nJaney\n50\n60\n1\n1\n");
    } else {
      dir_.Write("install/DOOR.CFG", "/nonexistent/node1/DOOR.SYS\r\nAny BBS\r\nSam\r\nSysop\r\n");
      args.push_back("/SOCKET=" + std::to_string(pair[1]));
    }
    PtyProcess door(kDoor, args, Install(""), {nullptr, dir_.File("stderr.txt"), {}});
    ::close(pair[1]);
    testsupport::StreamCaller caller(pair[0]);
    caller.SetPartner(&door.terminal());
    EXPECT_TRUE(caller.WaitForEnd(kWaitMs));
    // Once the line is open the door has asked for the cursor's position (ANSI's test) first.
    EXPECT_EQ(caller.output(), std::string(c.door32 ? "\x1b[6n" : "") + lintrove::kNotSetUpText + "\r\n");
    EXPECT_EQ(door.WaitForExit(kWaitMs), 1);
    const std::vector<std::string> errors = Entries(Log(), "ERROR");
    ASSERT_EQ(errors.size(), 1U) << Log();
    EXPECT_TRUE(Has(errors[0], c.logged)) << errors[0];
  }
}

// A whole call to its normal end: one right answer, "quit", ENTER. With /ALIAS
// the player is stored under the alias of DOOR.SYS or USERINFO.DAT.
TEST_F(SysopSetupTest, AliasNamesThePlayerAndANormalEndIsLogged) {
  dir_.Write("install/DOOR.SYS", DoorSys("Aldous Brenner"));
  dir_.Write("install/USERINFO.DAT", testsupport::FixtureDropFile("USERINFO.DAT"));
  const struct {
    const char* dropFile;
    bool alias;
    const char* stored;
  } cases[] = {
      {"DOOR.SYS", true, "Quill"},
      {"USERINFO.DAT", true, "Quill"},
      {"DOOR.SYS", false, "Aldous Brenner"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.dropFile) + (c.alias ? " /ALIAS" : ""));
    std::filesystem::remove(Install("data/PLAYERS.DAT"));
    std::filesystem::remove(Install("VELMORATHANE.LOG"));
    dir_.Write("install/DOOR.CFG", std::string(c.dropFile) + "\r\nAny BBS\r\nSam\r\nSysop\r\n");
    std::vector<std::string> args = {"DOOR.CFG", "/FD"};
    if (c.alias) args.push_back("/ALIAS");
    PtyTerminal caller;
    caller.ActAsCaller();
    PtyProcess door(kDoor, args, Install(""), {&caller, dir_.File("stderr.txt"), {}});
    ASSERT_TRUE(caller.WaitForText("Press (ENTER) to Continue", kWaitMs)) << "no title";
    caller.Send("\r");
    // The menu discards what was typed before it asks: wait for the cursor in its key box.
    ASSERT_TRUE(caller.WaitForScreen(
        [](const platform::ScreenModel& s) {
          return Has(s.RowText(17), "Make your selection: [ ]") && s.cursorRow() == 17 && s.cursorCol() == 51;
        },
        kWaitMs))
        << "no menu";
    caller.Send("p");
    ASSERT_TRUE(caller.WaitForText("Answer this correctly", kWaitMs)) << "no question";
    caller.Send("the answer\r");
    ASSERT_TRUE(caller.WaitForText("Correct!", kWaitMs));
    ASSERT_TRUE(caller.WaitForText("Question: 2 ", kWaitMs));
    caller.Send("quit\r");
    ASSERT_TRUE(caller.WaitForText("Thank you for playing!", kWaitMs));
    caller.Send("\r");
    EXPECT_EQ(door.WaitForExit(kWaitMs), 0);
    const std::string stored = dir_.Read("install/data/PLAYERS.DAT").substr(0, 30);
    EXPECT_EQ(stored, std::string(c.stored) + std::string(30 - std::string(c.stored).size(), ' '));
    const std::vector<std::string> ends = Entries(Log(), "END");
    ASSERT_EQ(ends.size(), 1U) << Log();
    EXPECT_TRUE(Has(ends[0], "ended=\"normal\"")) << ends[0];
    const std::vector<std::string> starts = Entries(Log(), "START");
    ASSERT_EQ(starts.size(), 1U) << Log();
    EXPECT_EQ(Has(starts[0], "player=\"Quill\""), c.alias) << starts[0];
    EXPECT_FALSE(Has(Log(), kPassword));
  }
}

}  // namespace
