// The kit's side of the line choice: the switches read from the command line,
// what the drop file read says about the line, and the start-up that opens
// the chosen line or refuses to start.
#include "doorkit/caller_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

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
    const lintrove::LineSwitches s = lintrove::ReadLineSwitches(c.line);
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
    lintrove::DropFileLine line;
    std::optional<std::intptr_t> handle;
  };
  const Case cases[] = {
      {"COM0:STDIO", "38400", lintrove::DropFileLine::StandardHandles, std::nullopt},
      {"com0:stdio", "LOCAL", lintrove::DropFileLine::StandardHandles, std::nullopt},
      {"COM0:SOCKET12", "38400", lintrove::DropFileLine::Socket, 12},
      {"COM0:", "38400", lintrove::DropFileLine::NoPort, std::nullopt},
      {"COM2:", "LOCAL", lintrove::DropFileLine::NoPort, std::nullopt},
      {"COM2:", "19200", lintrove::DropFileLine::SerialPort, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.port);
    lintrove::DoorSession s;
    s.dropFileKind = lintrove::DropFileKind::DoorSys;
    s.comPortText = c.port;
    s.connectSpeed = c.speed;
    lintrove::dropfile::ApplyPortRule(s);
    const lintrove::DropFileFacts facts = lintrove::DropFileLineFacts(s);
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
  const lintrove::LineChoice early = lintrove::PeekCallerLine(door.fake.environment, door.fake.lineProbe);
  EXPECT_FALSE(early.local);
  EXPECT_EQ(early.request.kind, LineKind::InheritedSocket);
  EXPECT_EQ(early.request.handle, 7);
  EXPECT_EQ(Start("LNTROV.CFG"), -1);
  EXPECT_EQ(door.fake.line.lastOpen().kind, LineKind::InheritedSocket);
  EXPECT_EQ(door.fake.line.lastOpen().handle, 7);
}

// The program's early look at the caller's line (PeekCallerLine) and the
// start-up find the same drop file and make the same choice, whichever way the
// command line and the files lead there; a mismatch would put the local copy
// of the session onto the caller's line.
TEST(CallerLineAgreement, TheEarlyLookAndTheStartUpChooseTheSameLine) {
  std::ifstream in(std::string(VELMORATHANE_SOURCE_DIR) + "/tests/fixtures/dropfiles/DOOR.SYS", std::ios::binary);
  const std::string doorSys((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string doorSysRest = doorSys.substr(doorSys.find("\r\n", doorSys.find("\r\n") + 2) + 2);
  auto DoorSysWith = [&](const std::string& port, const std::string& speed) {
    return port + "\r\n" + speed + "\r\n" + doorSysRest;
  };
  auto Door32With = [](const std::string& commType, const std::string& handle, const std::string& writer) {
    return commType + "\n" + handle + "\n38400\n" + writer + "\n1\nJane Caller\nJaney\n50\n60\n1\n1\n";
  };
  struct Case {
    const char* what;
    std::string tail;
    std::string configLine1;  // in LNTROV.CFG at the installation
    std::string dropName;     // where the drop file is, from the installation
    std::string drop;
    std::vector<std::intptr_t> sockets;
    bool stdioIsSysop = false;
    bool startElsewhere = false;  // started in a folder below the installation, program in the installation
    // The early look reads the line from DOOR32.SYS and DOOR.SYS alone: of any
    // other kind it knows no serial port, which start-up reads. They agree
    // then only on what the program's entry needs: whether the caller is on
    // the standard handles (the sysop's terminal is never the caller's line).
    bool serialPortOnlyAtStartUp = false;
  };
  const Case cases[] = {
      {"DOOR32.SYS socket", "LNTROV.CFG", "door32.sys", "door32.sys", Door32With("2", "7", "Mystic"), {7}},
      {"DOOR32.SYS raw telnet writer", "LNTROV.CFG", "door32.sys", "door32.sys", Door32With("2", "7", "WWIV"), {7}},
      {"DOOR32.SYS no socket, BBS pipes", "LNTROV.CFG", "door32.sys", "door32.sys", Door32With("2", "7", "X"), {}},
      {"DOOR32.SYS no socket, sysop's terminal", "LNTROV.CFG", "door32.sys", "door32.sys", Door32With("2", "7", "X"),
       {}, true},
      {"DOOR32.SYS serial handle", "LNTROV.CFG", "door32.sys", "door32.sys", Door32With("1", "12", "EleBBS"), {}},
      {"DOOR32.SYS local", "LNTROV.CFG", "door32.sys", "door32.sys", Door32With("0", "0", "X"), {}, true},
      {"DOOR.SYS serial port", "LNTROV.CFG", "DOOR.SYS", "DOOR.SYS", DoorSysWith("COM2:", "19200"), {}},
      {"DOOR.SYS COM0:STDIO", "LNTROV.CFG", "DOOR.SYS", "DOOR.SYS", DoorSysWith("COM0:STDIO", "38400"), {}},
      {"DOOR.SYS COM0:SOCKET7", "LNTROV.CFG", "DOOR.SYS", "DOOR.SYS", DoorSysWith("COM0:SOCKET7", "38400"), {7}},
      {"DOOR.SYS local", "LNTROV.CFG", "DOOR.SYS", "DOOR.SYS", DoorSysWith("COM0:", "LOCAL"), {}, true},
      {"/FD over a serial DOOR.SYS", "LNTROV.CFG /FD", "DOOR.SYS", "DOOR.SYS", DoorSysWith("COM2:", "19200"), {}},
      {"/SOCKET=7 /TELNET", "LNTROV.CFG /SOCKET=7 /TELNET", "DOOR.SYS", "DOOR.SYS", DoorSysWith("COM2:", "19200"),
       {7}},
      {"/SOCKET over DOOR32.SYS /UTF8", "LNTROV.CFG /SOCKET /UTF8", "door32.sys", "door32.sys",
       Door32With("2", "7", "X"), {7}},
      {"/CONNECT=", "LNTROV.CFG /CONNECT=127.0.0.1:4000", "DOOR.SYS", "DOOR.SYS", DoorSysWith("COM0:", "LOCAL"), {}},
      {"/NODE= in line 1", "/NODE=3 LNTROV.CFG", "node%NODE%/DOOR.SYS", "node3/DOOR.SYS",
       DoorSysWith("COM0:STDIO", "38400"), {}},
      {"/DROP= over line 1", "/DROP=drops/door32.sys LNTROV.CFG", "DOOR.SYS", "drops/door32.sys",
       Door32With("2", "7", "Mystic"), {7}},
      {"relative line 1, started elsewhere", "LNTROV.CFG", "nodes/DOOR.SYS", "nodes/DOOR.SYS",
       DoorSysWith("COM0:SOCKET7", "38400"), {7}, false, true},
      {"/HOME= from elsewhere", "/HOME=.. LNTROV.CFG", "door32.sys", "door32.sys", Door32With("2", "7", "Mystic"),
       {7}, false, true},
      {"another kind, /FD", "LNTROV.CFG /FD", "DORINFO1.DEF", "DORINFO1.DEF", "", {}},
      {"another kind naming a serial port", "LNTROV.CFG", "DORINFO1.DEF", "DORINFO1.DEF", "", {}, false, false,
       true},
      {"LOCAL", "LNTROV.CFG LOCAL", "door32.sys", "door32.sys", Door32With("2", "7", "Mystic"), {7}},
  };
  std::ifstream dorinfo(std::string(VELMORATHANE_SOURCE_DIR) + "/tests/fixtures/dropfiles/DORINFO3.DEF",
                        std::ios::binary);
  const std::string dorinfoBytes((std::istreambuf_iterator<char>(dorinfo)), std::istreambuf_iterator<char>());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    endingtest::InTempDirectory own;
    const testsupport::TempDir& dir = own.dir();
    dir.Write("SETUP.DAT", "");
    dir.Write("LNTROV.CFG", c.configLine1 + "\r\nTest BBS\r\nSam\r\nSysop\r\n");
    if (!c.dropName.empty()) {
      std::filesystem::create_directories((dir.path() / c.dropName).parent_path());
      dir.Write(c.dropName, c.dropName == "DORINFO1.DEF" ? dorinfoBytes : c.drop);
    }
    testsupport::DoorFixture door;
    door.fake.environment.commandTail = c.tail;
    door.fake.lineProbe.connectedSockets = c.sockets;
    door.fake.lineProbe.standardHandlesAreSysopTerminal = c.stdioIsSysop;
    if (c.startElsewhere) {
      std::filesystem::create_directory(dir.path() / "start");
      std::filesystem::current_path(dir.path() / "start");
      door.fake.environment.programPath = dir.File("velmorathane");
    }

    const lintrove::LineChoice early = lintrove::PeekCallerLine(door.fake.environment, door.fake.lineProbe);
    const int exitCode = endingtest::ExitCodeOf([&] {
      lintrove::DoorStartup(door.door);
      throw lintrove::SessionOver{-1};
    });
    ASSERT_EQ(exitCode, -1) << door.LocalScreen().RowText(12);
    const bool startUpOnStandardHandles =
        door.session.localMode == 0 && door.fake.line.lastOpen().kind == LineKind::StandardHandles;
    EXPECT_EQ(!early.local && early.request.kind == LineKind::StandardHandles, startUpOnStandardHandles);
    if (c.serialPortOnlyAtStartUp) {
      EXPECT_TRUE(early.local);
      EXPECT_EQ(door.fake.line.lastOpen().kind, LineKind::SerialPort);
      continue;
    }
    EXPECT_EQ(early.local, door.session.localMode == 1);
    EXPECT_EQ(early.how, door.door.serial.lineHow);
    if (early.local) {
      EXPECT_EQ(door.fake.line.openCount(), 0);
      continue;
    }
    const platform::LineOpenRequest& opened = door.fake.line.lastOpen();
    EXPECT_EQ(opened.kind, early.request.kind);
    EXPECT_EQ(opened.handle, early.request.handle);
    // The port number means something on a serial port only (fossil lines take 1).
    if (opened.kind == LineKind::SerialPort) {
      EXPECT_EQ(opened.port, early.request.port);
    }
    EXPECT_EQ(opened.host, early.request.host);
    EXPECT_EQ(opened.tcpPort, early.request.tcpPort);
    EXPECT_EQ(opened.telnet, early.request.telnet);
    EXPECT_EQ(opened.utf8, early.request.utf8);
  }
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
