// The line choice as the README's table: switches and drop-file facts in, the
// line (or a local session, or a refusal) out, against a fake probe.
#include "doorkit/line_choice.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"

namespace lintrove {
namespace {

using platform::LineKind;
namespace fake = platform::fake;

constexpr std::intptr_t kSocket = 7;     // a connected stream socket in the probe
constexpr std::intptr_t kNotSocket = 9;  // anything else

DropFileFacts Door32(std::optional<std::intptr_t> handle, bool telnetByDefault = false, int commType = 2) {
  DropFileFacts f;
  f.line = DropFileLine::Door32;
  f.handle = handle;
  f.commType = commType;
  f.telnetByDefault = telnetByDefault;
  f.name = "DOOR32.SYS";
  return f;
}

DropFileFacts DoorSys(DropFileLine line, int port = 0, std::optional<std::intptr_t> handle = std::nullopt) {
  DropFileFacts f;
  f.line = line;
  f.port = port;
  f.handle = handle;
  f.name = "DOOR.SYS";
  return f;
}

LineSwitches Switches(bool fd, bool socket = false, std::optional<std::intptr_t> handle = std::nullopt) {
  LineSwitches s;
  s.standardHandles = fd;
  s.socket = socket;
  s.socketHandle = handle;
  return s;
}

struct Case {
  const char* name;
  LineSwitches switches;
  DropFileFacts dropFile;
  bool sysopTerminal;  // standard input and output are the sysop's terminal
  bool local;
  LineKind kind;       // when not local
  std::intptr_t handle;  // an inherited socket's or serial line's
  bool telnet;
  bool refused;
};

TEST(LineChoice, FollowsTheTableInOrder) {
  LineSwitches localSwitch;
  localSwitch.local = true;
  localSwitch.standardHandles = true;
  LineSwitches telnetSocket = Switches(false, true, kSocket);
  telnetSocket.telnet = true;
  LineSwitches connectTcp;
  connectTcp.connect = "127.0.0.1:2323";
  LineSwitches connectUnix;
  connectUnix.connect = "/run/bbs/node1.sock";
  LineSwitches connectBad;
  connectBad.connect = "bbs.example";
  LineSwitches connectPortZero;
  connectPortZero.connect = "host:0";
  const DropFileFacts com0 = DoorSys(DropFileLine::NoPort);
  const Case cases[] = {
      {"LOCAL beats /FD", localSwitch, com0, false, true, {}, -1, false, false},
      {"/FD over a COM0 drop file serves the caller", Switches(true), com0, true, false, LineKind::StandardHandles, -1, false, false},
      {"/FD over a serial port", Switches(true), DoorSys(DropFileLine::SerialPort, 2), true, false, LineKind::StandardHandles, -1, false, false},
      {"COM0 alone is local", Switches(false), com0, false, true, {}, -1, false, false},
      {"serial port from the drop file", Switches(false), DoorSys(DropFileLine::SerialPort, 2), true, false, LineKind::SerialPort, -1, false, false},
      {"COM0:STDIO", Switches(false), DoorSys(DropFileLine::StandardHandles), true, false, LineKind::StandardHandles, -1, false, false},
      {"COM0:SOCKETn", Switches(false), DoorSys(DropFileLine::Socket, 0, kSocket), true, false, LineKind::InheritedSocket, kSocket, false, false},
      {"COM0:SOCKETn not a socket", Switches(false), DoorSys(DropFileLine::Socket, 0, kNotSocket), true, true, {}, -1, false, true},
      {"/SOCKET=n", Switches(false, true, kSocket), com0, true, false, LineKind::InheritedSocket, kSocket, false, false},
      {"/SOCKET=n with /TELNET", telnetSocket, com0, true, false, LineKind::InheritedSocket, kSocket, true, false},
      {"/SOCKET=n not a socket", Switches(false, true, kNotSocket), Door32(kSocket), true, true, {}, -1, false, true},
      {"/SOCKET takes DOOR32.SYS line 2", Switches(false, true), Door32(kSocket), true, false, LineKind::InheritedSocket, kSocket, false, false},
      {"/SOCKET, DOOR32.SYS line 2 no socket", Switches(false, true), Door32(kNotSocket), false, true, {}, -1, false, true},
      {"/SOCKET and a drop file without a handle", Switches(false, true), com0, false, true, {}, -1, false, true},
      {"/SOCKET beats /FD", Switches(true, true, kSocket), com0, true, false, LineKind::InheritedSocket, kSocket, false, false},
      {"DOOR32.SYS line 2 a socket", Switches(false), Door32(kSocket), true, false, LineKind::InheritedSocket, kSocket, false, false},
      {"DOOR32.SYS writer of telnet sockets", Switches(false), Door32(kSocket, true), true, false, LineKind::InheritedSocket, kSocket, true, false},
      {"DOOR32.SYS -1, pipes on stdio", Switches(false), Door32(-1), false, false, LineKind::StandardHandles, -1, false, false},
      {"DOOR32.SYS 0, not a socket, BBS pty", Switches(false), Door32(0), false, false, LineKind::StandardHandles, -1, false, false},
      {"DOOR32.SYS, sysop's terminal", Switches(false), Door32(std::nullopt), true, true, {}, -1, false, false},
      {"DOOR32.SYS serial with a handle", Switches(false), Door32(kNotSocket, false, 1), false, false, LineKind::InheritedSerial, kNotSocket, false, false},
      {"DOOR32.SYS serial, writer of telnet sockets", Switches(false), Door32(kNotSocket, true, 1), false, false, LineKind::InheritedSerial, kNotSocket, false, false},
      {"DOOR32.SYS serial, line 2 a socket", Switches(false), Door32(kSocket, false, 1), true, false, LineKind::InheritedSocket, kSocket, false, false},
      {"DOOR32.SYS serial without a handle, BBS pty", Switches(false), Door32(std::nullopt, false, 1), false, false, LineKind::StandardHandles, -1, false, false},
      {"DOOR32.SYS serial without a handle, sysop's terminal", Switches(false), Door32(std::nullopt, false, 1), true, true, {}, -1, false, false},
      {"/FD beats DOOR32.SYS's serial handle", Switches(true), Door32(kNotSocket, false, 1), true, false, LineKind::StandardHandles, -1, false, false},
      {"/SOCKET, DOOR32.SYS serial handle", Switches(false, true), Door32(kNotSocket, false, 1), false, true, {}, -1, false, true},
      {"/FD beats DOOR32.SYS's socket", Switches(true), Door32(kSocket), true, false, LineKind::StandardHandles, -1, false, false},
      {"/CONNECT=HOST:PORT", connectTcp, Door32(kSocket), true, false, LineKind::ConnectTcp, -1, false, false},
      {"/CONNECT=PATH", connectUnix, com0, true, false, LineKind::ConnectUnix, -1, false, false},
      {"/CONNECT without a port", connectBad, com0, true, true, {}, -1, false, true},
      {"/CONNECT to port 0", connectPortZero, com0, true, true, {}, -1, false, true},
      {"no drop file, no switch", Switches(false), DropFileFacts{}, true, true, {}, -1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fake::FakeLineProbe probe;
    probe.connectedSockets = {kSocket};
    probe.standardHandlesAreSysopTerminal = c.sysopTerminal;
    const LineChoice choice = ChooseLine(c.switches, c.dropFile, probe);
    EXPECT_EQ(choice.local, c.local);
    EXPECT_EQ(!choice.refusal.empty(), c.refused) << choice.refusal;
    EXPECT_FALSE(choice.how.empty());
    if (c.local) continue;
    EXPECT_EQ(choice.request.kind, c.kind);
    if (c.kind == LineKind::InheritedSocket || c.kind == LineKind::InheritedSerial) {
      EXPECT_EQ(choice.request.handle, c.handle);
    }
    EXPECT_EQ(choice.request.telnet, c.telnet);
  }
}

TEST(LineChoice, CarriesTheConnectTargetTheSerialPortAndUtf8) {
  fake::FakeLineProbe probe;
  LineSwitches s;
  s.connect = "[::1]:4000";
  s.utf8 = true;
  s.telnet = true;
  LineChoice c = ChooseLine(s, DropFileFacts{}, probe);
  EXPECT_EQ(c.request.kind, LineKind::ConnectTcp);
  EXPECT_EQ(c.request.host, "::1");
  EXPECT_EQ(c.request.tcpPort, 4000);
  EXPECT_TRUE(c.request.utf8);
  EXPECT_TRUE(c.request.telnet);

  s.connect = "/tmp/node 1.sock";
  c = ChooseLine(s, DropFileFacts{}, probe);
  EXPECT_EQ(c.request.kind, LineKind::ConnectUnix);
  EXPECT_EQ(c.request.host, "/tmp/node 1.sock");

  LineSwitches serial;
  serial.irq = 5;
  serial.utf8 = true;
  DropFileFacts port3;
  port3.line = DropFileLine::SerialPort;
  port3.port = 3;
  c = ChooseLine(serial, port3, probe);
  EXPECT_EQ(c.request.kind, LineKind::SerialPort);
  EXPECT_EQ(c.request.port, 3);
  EXPECT_EQ(c.request.irq, 5);
  EXPECT_TRUE(c.request.utf8);
  EXPECT_EQ(c.how, "serial port 3 from the drop file");
}

}  // namespace
}  // namespace lintrove
