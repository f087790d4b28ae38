// The kit's side of the line choice: the switches read from the command line,
// what the drop file read says about the line, and the start-up that opens
// the chosen line or refuses to start.
#include "doorkit/caller_line.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "doorkit/door_startup.h"
#include "doorkit/dropfile/drop_files.h"
#include "doorkit/dropfile/line_file.h"
#include "ending_helpers.h"
#include "support/door_fixture.h"

namespace {

using platform::LineKind;

TEST(LineSwitches, ReadAsWordsInAnyCase) {
  struct Case {
    const char* line;
    bool fd, socket, telnet, utf8, local;
    std::optional<std::intptr_t> handle;
    std::optional<std::string> connect;
  };
  const Case cases[] = {
      {"DOOR.CFG /fd", true, false, false, false, false, std::nullopt, std::nullopt},
      {"DOOR.CFG /socket /telnet", false, true, true, false, false, std::nullopt, std::nullopt},
      {"DOOR.CFG /SOCKET=12 /UTF8", false, true, false, true, false, 12, std::nullopt},
      {"DOOR.CFG /Socket=x", false, true, false, false, false, -1, std::nullopt},
      {"DOOR.CFG /CONNECT=127.0.0.1:2323 /TELNET", false, false, true, false, false, std::nullopt, "127.0.0.1:2323"},
      {"DOOR.CFG /connect=/run/bbs/n1.sock", false, false, false, false, false, std::nullopt, "/run/bbs/n1.sock"},
      {"LOCAL /FD", true, false, false, false, true, std::nullopt, std::nullopt},
      // Inside a path a switch is no switch.
      {"/bbs/socket/telnet/DOOR.CFG /bbs/utf8.cfg", false, false, false, false, false, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const platform::LineSwitches s = lintrove::ReadLineSwitches(c.line);
    EXPECT_EQ(s.standardHandles, c.fd);
    EXPECT_EQ(s.socket, c.socket);
    EXPECT_EQ(s.telnet, c.telnet);
    EXPECT_EQ(s.utf8, c.utf8);
    EXPECT_EQ(s.local, c.local);
    EXPECT_EQ(s.socketHandle, c.handle);
    EXPECT_EQ(s.connect, c.connect);
  }
}

TEST(DropFileLineFacts, DoorSysPortLineNamesTheBbsKitsLines) {
  struct Case {
    const char* port;
    const char* speed;
    platform::DropFileLine line;
    std::optional<std::intptr_t> handle;
  };
  const Case cases[] = {
      {"COM0:STDIO", "38400", platform::DropFileLine::StandardHandles, std::nullopt},
      {"com0:stdio", "LOCAL", platform::DropFileLine::StandardHandles, std::nullopt},
      {"COM0:SOCKET12", "38400", platform::DropFileLine::Socket, 12},
      {"COM0:", "38400", platform::DropFileLine::NoPort, std::nullopt},
      {"COM2:", "LOCAL", platform::DropFileLine::NoPort, std::nullopt},
      {"COM2:", "19200", platform::DropFileLine::SerialPort, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.port);
    lintrove::DoorSession s;
    s.dropFileKind = lintrove::DropFileKind::DoorSys;
    s.comPortText = c.port;
    s.connectSpeed = c.speed;
    lintrove::dropfile::ApplyPortRule(s);
    const platform::DropFileFacts facts = lintrove::DropFileLineFacts(s);
    EXPECT_EQ(facts.line, c.line);
    EXPECT_EQ(facts.handle, c.handle);
  }
}

// A configuration naming a DOOR32.SYS whose line 2 is handle 7, Mystic's.
class CallerLineStartup : public ::testing::Test {
 protected:
  CallerLineStartup() {
    const std::string drop = own.dir().Write(
        "door32.sys", "2\n7\n38400\nMystic BBS 1.12\n1\nJane Caller\nJaney\n50\n60\n1\n1\n");
    own.dir().Write("LNTROV.CFG", drop + "\r\nTest BBS\r\nSam\r\nSysop\r\n");
  }
  int Start(const std::string& tail) {
    door.fake.environment.commandTail = tail;
    return endingtest::ExitCodeOf([&] {
      lintrove::DoorStartup(door.door);
      throw lintrove::SessionOver{-1};
    });
  }
  bool ScreenShows(const std::string& text) {
    for (int row = 1; row <= 25; ++row) {
      if (door.LocalScreen().RowText(row).find(text) != std::string::npos) return true;
    }
    return false;
  }

  endingtest::InTempDirectory own;
  testsupport::DoorFixture door;
};

TEST_F(CallerLineStartup, OpensTheLineTheChoiceNames) {
  struct Case {
    const char* tail;
    std::vector<std::intptr_t> sockets;
    LineKind kind;
    bool telnet;
    bool utf8;
  };
  const Case cases[] = {
      {"LNTROV.CFG", {7}, LineKind::InheritedSocket, true, false},
      {"LNTROV.CFG /UTF8", {7}, LineKind::InheritedSocket, true, true},
      {"LNTROV.CFG", {}, LineKind::StandardHandles, false, false},
      {"LNTROV.CFG /CONNECT=127.0.0.1:4000", {}, LineKind::ConnectTcp, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tail);
    door.fake.lineProbe.connectedSockets = c.sockets;
    door.fake.lineProbe.standardHandlesAreSysopTerminal = false;
    EXPECT_EQ(Start(c.tail), -1);
    EXPECT_EQ(door.session.localMode, 0);
    EXPECT_EQ(door.fake.line.lastOpen().kind, c.kind);
    EXPECT_EQ(door.fake.line.lastOpen().telnet, c.telnet);
    EXPECT_EQ(door.fake.line.lastOpen().utf8, c.utf8);
    if (c.kind == LineKind::InheritedSocket) {
      EXPECT_EQ(door.fake.line.lastOpen().handle, 7);
    }
    EXPECT_TRUE(door.door.serial.carrierWatch);
    EXPECT_FALSE(door.door.serial.lineHow.empty());
    door.fake.line.Close();
    door.door.serial.open = false;
  }
}

// Started in a folder without LNTROV.CFG, the door finds it beside the
// program; the early look at the line and the start-up agree on it.
TEST_F(CallerLineStartup, ConfigurationBesideTheProgramLeadsBothLooksToTheSameLine) {
  std::filesystem::create_directory(own.dir().path() / "elsewhere");
  std::filesystem::current_path(own.dir().path() / "elsewhere");
  door.fake.environment.programPath = own.dir().File("velmorathane");
  door.fake.environment.commandTail = "LNTROV.CFG";
  door.fake.lineProbe.connectedSockets = {7};
  const platform::LineChoice early = lintrove::PeekCallerLine(door.fake.environment, door.fake.lineProbe);
  EXPECT_FALSE(early.local);
  EXPECT_EQ(early.request.kind, LineKind::InheritedSocket);
  EXPECT_EQ(early.request.handle, 7);
  EXPECT_EQ(Start("LNTROV.CFG"), -1);
  EXPECT_EQ(door.fake.line.lastOpen().kind, LineKind::InheritedSocket);
  EXPECT_EQ(door.fake.line.lastOpen().handle, 7);
}

TEST_F(CallerLineStartup, SysopsOwnTerminalWithoutASocketIsALocalSession) {
  door.fake.lineProbe.standardHandlesAreSysopTerminal = true;
  EXPECT_EQ(Start("LNTROV.CFG"), -1);
  EXPECT_EQ(door.session.localMode, 1);
  EXPECT_EQ(door.session.connectSpeed, "LOCAL");
  EXPECT_EQ(door.fake.line.openCount(), 0);
}

TEST_F(CallerLineStartup, LineThatIsNotThereRefusesTheStartWithAMessageAndOneLoggedLine) {
  struct Case {
    const char* tail;
    bool opens;  // the open itself fails (a connect-back nobody answers)
    const char* message;
    const char* drop = "2\n-1\n0\nX\n1\nJ\nJ\n5\n60\n1\n1\n";
  };
  const Case cases[] = {
      {"LNTROV.CFG /SOCKET=5", false, "handle 5 (/SOCKET=5 on the command line) is not a connected stream socket"},
      {"LNTROV.CFG /CONNECT=nowhere", false, "/CONNECT=nowhere is neither HOST:PORT nor a Unix-socket path"},
      {"LNTROV.CFG /CONNECT=127.0.0.1:9", true, "cannot open the TCP connection to the BBS"},
      // EleBBS's serial form: comm type 1 and a handle that is no serial device.
      {"LNTROV.CFG", true, "cannot open the inherited serial line (serial handle 12, DOOR32.SYS lines 1-2)",
       "1\r\n12\r\n19200\r\nEleBBS 5.1\r\n1\r\nJ\r\nJ\r\n5\r\n60\r\n1\r\n1\r\n\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tail);
    endingtest::InTempDirectory dir;
    testsupport::DoorFixture f;
    const std::string drop = dir.dir().Write("door32.sys", c.drop);
    dir.dir().Write("LNTROV.CFG", drop + "\r\nB\r\nS\r\nS\r\n");
    f.fake.line.SetOpenSucceeds(false);
    f.fake.environment.commandTail = c.tail;
    EXPECT_EQ(endingtest::ExitCodeOf([&] { lintrove::DoorStartup(f.door); }), 1);
    bool shown = false;
    for (int row = 1; row <= 25; ++row) shown = shown || f.LocalScreen().RowText(row).find(c.message) != std::string::npos;
    EXPECT_TRUE(shown) << f.LocalScreen().RowText(12);
    EXPECT_EQ(f.fake.line.openCount(), c.opens ? 1 : 0);
    const std::string log = dir.dir().Read("LNTROV.ERR");
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find("ERROR #  68"), std::string::npos) << log;
    EXPECT_EQ(dir.dir().Read("door32.sys"), c.drop);
  }
}

}  // namespace
