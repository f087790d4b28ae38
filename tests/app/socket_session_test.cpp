// The built door behind today's BBS packages: the caller on an inherited
// socket (a socketpair, a loopback TCP connection), on a connect-back to a TCP
// listener or a Unix socket the test owns, on raw telnet through Debian's
// telnet client, and on standard input named by "COM0:STDIO", by "/FD" over a
// COM0 drop file, and by a DOOR32.SYS whose line 2 is no socket; UTF-8 title
// art; and the start-ups refused for bad input.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "game/question_record.h"
#include "platform/fake/answering_telnet_peer.h"
#include "support/built_door.h"
#include "support/door_fixture.h"
#include "support/pty_process.h"
#include "support/stream_caller.h"

namespace {

using testsupport::FixtureDoorSys;
using testsupport::Lines;
using testsupport::PtyProcess;
using testsupport::PtyTerminal;
using testsupport::StreamCaller;

constexpr int kWaitMs = 30000;
const std::string kDoor = testsupport::BuiltDoorPath();

// The sample DOOR.SYS (COM2:, 87 minutes) with its port line replaced.
std::string DoorSysOnPort(const std::string& port) { return testsupport::FixtureDoorSysWith({{1, port}}); }

// A DOOR32.SYS as Synchronet writes it on Linux, with the comm type, handle and time left given.
std::string Door32Sys(const std::string& type, const std::string& handle, const std::string& minutes = "60",
                      const std::string& bbs = "Synchronet BBS 3.20a") {
  return type + "\n" + handle + "\n38400\n" + bbs + "\n7\nJane Caller\nJaney\n50\n" + minutes + "\n1\n1\n";
}

int Inheritable(int fd) {
  ::fcntl(fd, F_SETFD, 0);
  return fd;
}

template <typename Caller>
bool WaitForMenu(Caller& caller) {
  return testsupport::WaitForMenu(caller, kWaitMs);
}

template <typename Caller>
bool WaitForAnswerPrompt(Caller& caller) {
  return testsupport::WaitForAnswerPrompt(caller, 1, kWaitMs);
}

// The title, the menu, the board, an answer judged.
template <typename Caller>
void PlayOneQuestion(Caller& caller, const std::string& answer = "the answer\r") {
  ASSERT_TRUE(caller.WaitForText("Press (ENTER) to Continue", kWaitMs)) << "no title";
  caller.Send("\r");
  ASSERT_TRUE(WaitForMenu(caller)) << "no menu";
  caller.Send("p");
  ASSERT_TRUE(WaitForAnswerPrompt(caller)) << "no board";
  caller.Send(answer);
  ASSERT_TRUE(caller.WaitForText("Correct!", kWaitMs)) << "the answer was not judged right";
}

class SocketSessionTest : public ::testing::Test {
 protected:
  SocketSessionTest() {
    testsupport::WriteInstallation(dir_);
  }
  // The configuration naming the drop file, and the drop file.
  void Install(const std::string& dropName, const std::string& bytes) {
    dir_.Write("DOOR.CFG", testsupport::DoorCfgFor(dropName, "Socket Test BBS"));
    dir_.Write(dropName, bytes);
    if (std::filesystem::exists(dir_.path() / "LNTROV.ERR")) std::filesystem::remove(dir_.path() / "LNTROV.ERR");
  }
  std::unique_ptr<PtyProcess> Start(const std::vector<std::string>& args, PtyTerminal* callerLine = nullptr) {
    return std::make_unique<PtyProcess>(kDoor, args, dir_.path().string(),
                                        testsupport::PtyOptions{callerLine, dir_.File("stderr.txt"), {}});
  }
  // The door ends within five seconds of the caller going away.
  void ExpectEndsSoonAfter(PtyProcess& door, std::chrono::steady_clock::time_point gone) {
    EXPECT_EQ(door.WaitForExit(kWaitMs), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - gone, std::chrono::seconds(5));
  }
  // The reader turns DOOR.SYS line 17's 12/31/95 into 12-31-95; only the writer puts it on disk.
  bool DoorSysWrittenBack() const { return Lines(dir_.Read("door.sys")).at(16) == "12-31-95"; }

  testsupport::TempDir dir_;
};

TEST_F(SocketSessionTest, EachWayInServesTheCallerAndHangingUpEndsTheDoor) {
  enum class Way { InheritedPair, InheritedTcp, ConnectTcp, ConnectUnix };
  struct Case {
    const char* name;
    Way way;
  };
  const Case cases[] = {
      {"DOOR32.SYS line 2: an inherited socketpair", Way::InheritedPair},
      {"DOOR.SYS COM0:SOCKETn: an inherited loopback TCP socket", Way::InheritedTcp},
      {"/CONNECT=127.0.0.1:PORT over DOOR.SYS COM2:", Way::ConnectTcp},
      {"/CONNECT=PATH over DOOR32.SYS -1", Way::ConnectUnix},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int doorEnd = -1;
    int testEnd = -1;
    std::unique_ptr<testsupport::Listener> listener;
    std::vector<std::string> args = {"DOOR.CFG"};
    std::string door32;
    switch (c.way) {
      case Way::InheritedPair: {
        int pair[2];
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
        testEnd = pair[0];
        ::fcntl(testEnd, F_SETFD, FD_CLOEXEC);
        doorEnd = pair[1];
        door32 = Door32Sys("2", std::to_string(doorEnd));
        Install("door32.sys", door32);
        break;
      }
      case Way::InheritedTcp: {
        std::tie(testEnd, doorEnd) = testsupport::LoopbackPair();
        Install("door.sys", DoorSysOnPort("COM0:SOCKET" + std::to_string(doorEnd)));
        break;
      }
      case Way::ConnectTcp:
        listener = std::make_unique<testsupport::Listener>();
        args.push_back("/CONNECT=127.0.0.1:" + std::to_string(listener->port()));
        Install("door.sys", FixtureDoorSys());
        break;
      case Way::ConnectUnix:
        std::filesystem::remove(dir_.path() / "node1.sock");
        listener = std::make_unique<testsupport::Listener>(dir_.File("node1.sock"));
        args.push_back("/CONNECT=" + dir_.File("node1.sock"));
        door32 = Door32Sys("2", "-1");
        Install("door32.sys", door32);
        break;
    }
    std::unique_ptr<PtyProcess> door = Start(args);
    if (doorEnd >= 0) ::close(doorEnd);  // only the door holds its end now
    if (listener != nullptr) testEnd = testsupport::AcceptWithin(listener->fd(), kWaitMs);
    ASSERT_GE(testEnd, 0) << "the door never connected back";
    StreamCaller caller(testEnd);
    caller.SetPartner(&door->terminal());
    PlayOneQuestion(caller);
    EXPECT_TRUE(door->terminal().WaitForText("HOME=Help", kWaitMs)) << "no sysop screen beside the socket line";

    const auto gone = std::chrono::steady_clock::now();
    caller.Close();
    ExpectEndsSoonAfter(*door, gone);
    if (door32.empty()) {
      EXPECT_TRUE(DoorSysWrittenBack());
    } else {
      EXPECT_EQ(dir_.Read("door32.sys"), door32) << "DOOR32.SYS is the BBS's: never written";
    }
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / "LNTROV.ERR"));
  }
}

// Raw telnet as WWIV and Magicka hand it over: Debian's telnet client in a
// pseudo-terminal is the caller; a 0xFF typed before the answer is one data
// byte (IAC IAC), not a command that would swallow the next key.
TEST_F(SocketSessionTest, RawTelnetFromARealClientPlaysAndClosingTheClientEndsTheDoor) {
  const char* telnet = "/usr/bin/telnet";
  if (!std::filesystem::exists(telnet)) GTEST_SKIP() << "no telnet client at /usr/bin/telnet (Debian package telnet)";
  testsupport::Listener listener;
  PtyProcess client(telnet, {"-8", "-E", "127.0.0.1", std::to_string(listener.port())}, dir_.path().string());
  client.terminal().ActAsCaller();
  const int socket = testsupport::AcceptWithin(listener.fd(), kWaitMs);
  ASSERT_GE(socket, 0) << "the client never connected";
  Install("door.sys", FixtureDoorSys());
  std::unique_ptr<PtyProcess> door = Start({"DOOR.CFG", "/SOCKET=" + std::to_string(Inheritable(socket)), "/TELNET"});
  ::close(socket);
  PtyTerminal& caller = client.terminal();
  caller.SetPartner(&door->terminal());
  door->terminal().SetPartner(&caller);

  PlayOneQuestion(caller, "\xff" "the answer\r");
  const auto gone = std::chrono::steady_clock::now();
  client.Signal(SIGKILL);
  ExpectEndsSoonAfter(*door, gone);
  EXPECT_TRUE(DoorSysWrittenBack());
}

// How many times the door's bytes hold a telnet command about an option.
std::size_t Commands(const std::string& bytes, char option) {
  std::size_t n = 0;
  for (std::size_t at = bytes.find('\xff'); at != std::string::npos && at + 2 < bytes.size();
       at = bytes.find('\xff', at + 1)) {
    const auto verb = static_cast<unsigned char>(bytes[at + 1]);
    if (verb >= 0xfb && verb <= 0xfe && bytes[at + 2] == option) ++n;
  }
  return n;
}

// A caller's telnet program of the careless kind, that answers every change of
// an option, and two pairs of DO and DONT ECHO: on such a line the changes
// would go back and forth for ever. The door answers ECHO a few times, then no
// more, says so once in the sysop's log, and the caller plays on.
TEST_F(SocketSessionTest, ATelnetNegotiationThatWouldNeverEndIsCutOffAndTheCallerPlays) {
  int pair[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
  Install("door.sys", FixtureDoorSys());
  std::unique_ptr<PtyProcess> door = Start({"DOOR.CFG", "/SOCKET=" + std::to_string(Inheritable(pair[0])), "/TELNET"});
  ::close(pair[0]);
  StreamCaller caller(pair[1]);
  caller.SetPartner(&door->terminal());
  const std::string DO = "\xff\xfd\x01", DONT = "\xff\xfe\x01";
  caller.Send(DO + DONT + DO + DONT);
  platform::fake::AnsweringTelnetPeer peer;
  std::size_t seen = 0;
  // Every command the door sends is answered, for three seconds.
  for (int turn = 0; turn < 60; ++turn) {
    caller.WaitForText("never shown", 50);
    const std::string answers = peer.Receive(std::string_view(caller.output()).substr(seen));
    seen = caller.output().size();
    if (!answers.empty()) caller.Send(answers);
  }
  // The opening's offer, then at most eight answers about the door's ECHO.
  EXPECT_LE(Commands(caller.output(), '\x01'), 9U);
  PlayOneQuestion(caller);
  caller.Close();
  EXPECT_EQ(door->WaitForExit(kWaitMs), 0);
  const std::string log = dir_.Read("VELMORATHANE.LOG");
  EXPECT_NE(log.find(" LIMIT "), std::string::npos) << log;
  EXPECT_NE(log.find("kept renegotiating ECHO"), std::string::npos) << log;
}

TEST_F(SocketSessionTest, StandardInputNamedByTheDropFileOrByFdOverCom0ServesTheCaller) {
  struct Case {
    const char* name;
    std::string dropName;
    std::string bytes;
    std::vector<std::string> args;
  };
  const Case cases[] = {
      {"DOOR.SYS COM0:STDIO", "door.sys", DoorSysOnPort("COM0:STDIO"), {"DOOR.CFG"}},
      {"DOOR.SYS COM0: with /FD", "door.sys", DoorSysOnPort("COM0:"), {"DOOR.CFG", "/FD"}},
      {"DOOR32.SYS 0 / -1 (Synchronet Standard I/O)", "door32.sys", Door32Sys("0", "-1"), {"DOOR.CFG"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Install(c.dropName, c.bytes);
    PtyTerminal callerLine;
    callerLine.ActAsCaller();
    std::unique_ptr<PtyProcess> door = Start(c.args, &callerLine);
    ASSERT_TRUE(callerLine.WaitForText("Press (ENTER) to Continue", kWaitMs)) << "the caller saw nothing";
    EXPECT_TRUE(door->terminal().WaitForText("HOME=Help", kWaitMs)) << "no sysop screen";
    const auto gone = std::chrono::steady_clock::now();
    callerLine.Close();
    ExpectEndsSoonAfter(*door, gone);
    if (c.dropName == "door.sys") {
      EXPECT_TRUE(DoorSysWrittenBack());
    } else {
      EXPECT_EQ(dir_.Read(c.dropName), c.bytes);
    }
  }
}

// Valid UTF-8: every sequence complete and shortest, no surrogates.
bool ValidUtf8(const std::string& bytes, int& multiByte) {
  multiByte = 0;
  for (std::size_t i = 0; i < bytes.size();) {
    const unsigned char b = static_cast<unsigned char>(bytes[i]);
    std::size_t n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
    if (n == 0 || i + n > bytes.size() || (n == 2 && b < 0xC2)) return false;
    for (std::size_t k = 1; k < n; ++k) {
      if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return false;
    }
    if (n > 1) ++multiByte;
    i += n;
  }
  return true;
}

TEST_F(SocketSessionTest, Utf8TitleArtArrivesAsValidUtf8OfTheSameCharacters) {
  std::vector<std::string> screens[2];
  std::string utf8Bytes;
  for (bool utf8 : {false, true}) {
    SCOPED_TRACE(utf8 ? "/UTF8" : "code page 437");
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    ::fcntl(pair[0], F_SETFD, FD_CLOEXEC);
    Install("door32.sys", Door32Sys("2", std::to_string(pair[1])));
    std::vector<std::string> args = {"DOOR.CFG"};
    if (utf8) args.push_back("/UTF8");
    std::unique_ptr<PtyProcess> door = Start(args);
    ::close(pair[1]);
    StreamCaller caller(pair[0], utf8);
    caller.SetPartner(&door->terminal());
    ASSERT_TRUE(caller.WaitForText("Press (ENTER) to Continue", kWaitMs));
    for (int row = 1; row <= platform::ScreenModel::kRows; ++row) screens[utf8].push_back(caller.screen().RowText(row));
    if (utf8) utf8Bytes = caller.output();
    caller.Close();
    EXPECT_EQ(door->WaitForExit(kWaitMs), 0);
  }
  int multiByte = 0;
  EXPECT_TRUE(ValidUtf8(utf8Bytes, multiByte));
  EXPECT_GT(multiByte, 50) << "the art's block characters should arrive as multi-byte UTF-8";
  EXPECT_NE(utf8Bytes.find("\u2666"), std::string::npos) << "the crown's gem 0x04 arrives as its glyph";
  EXPECT_NE(utf8Bytes.find("\u2663"), std::string::npos) << "the crown's gem 0x05 arrives as its glyph";
  EXPECT_EQ(utf8Bytes.find_first_of(std::string("\x04\x05", 2)), std::string::npos) << "no bare control bytes";
  EXPECT_EQ(screens[1], screens[0]);
}

TEST_F(SocketSessionTest, BadInputEndsTheStartWithAMessageAndWritesNothingOver) {
  std::string deadPort;
  {
    testsupport::Listener gone;  // a port that was free a moment ago
    deadPort = std::to_string(gone.port());
  }
  struct Case {
    const char* name;
    std::string door32;  // empty: the sample DOOR.SYS
    std::vector<std::string> args;
    std::string message;  // on the sysop's screen
  };
  const int file = ::open((dir_.path() / "SETUP.DAT").c_str(), O_RDONLY);  // inheritable, not a socket
  ASSERT_GE(file, 0);
  const std::string fileHandle = std::to_string(file);
  const Case cases[] = {
      {"a handle that is a file", "", {"DOOR.CFG", "/SOCKET=" + fileHandle}, "is not a connected stream socket"},
      {"a port nobody listens on", "", {"DOOR.CFG", "/CONNECT=127.0.0.1:" + deadPort}, "Connection refused"},
      {"a truncated DOOR32.SYS", "2\n7\n38400\nSynchronet\n", {"DOOR.CFG"}, "DOOR32.SYS holds 4 lines"},
      {"a line 2 of garbage", Door32Sys("2", "socket"), {"DOOR.CFG"}, "line 2 (comm handle) is \"socket\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string dropName = c.door32.empty() ? "door.sys" : "door32.sys";
    const std::string bytes = c.door32.empty() ? FixtureDoorSys() : c.door32;
    Install(dropName, bytes);
    std::unique_ptr<PtyProcess> door = Start(c.args);
    EXPECT_TRUE(door->terminal().WaitForText(c.message, kWaitMs)) << door->screen().RowText(12);
    EXPECT_EQ(door->WaitForExit(kWaitMs), 1);
    EXPECT_EQ(dir_.Read(dropName), bytes) << "the drop file was written over";
    const std::string log = dir_.Read("LNTROV.ERR");
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
  }
  ::close(file);
}

TEST_F(SocketSessionTest, TimeLeftBelowNothingEndsCleanlyAndThousandsAreHeldAtTheLimit) {
  struct Case {
    const char* minutes;
    bool expires;
  };
  for (const Case& c : {Case{"-30", true}, Case{"32699", false}}) {
    SCOPED_TRACE(c.minutes);
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    ::fcntl(pair[0], F_SETFD, FD_CLOEXEC);
    const std::string door32 = Door32Sys("2", std::to_string(pair[1]), c.minutes);
    Install("door32.sys", door32);
    std::unique_ptr<PtyProcess> door = Start({"DOOR.CFG"});
    ::close(pair[1]);
    StreamCaller caller(pair[0]);
    caller.SetPartner(&door->terminal());
    if (c.expires) {
      EXPECT_TRUE(caller.WaitForText("Sorry, but your time has expired!", kWaitMs));
      EXPECT_EQ(door->WaitForExit(kWaitMs), 0);
    } else {
      ASSERT_TRUE(caller.WaitForText("Press (ENTER) to Continue", kWaitMs));
      EXPECT_TRUE(door->terminal().WaitForScreen(
          [](const platform::ScreenModel& s) {
            const std::string shown = s.Text(25, 71, 3);
            return s.Text(25, 60, 9) == "HOME=Help" && (shown == "999" || shown == "998");
          },
          kWaitMs))
          << door->screen().RowText(25);
      caller.Close();
      EXPECT_EQ(door->WaitForExit(kWaitMs), 0);
    }
    EXPECT_EQ(dir_.Read("door32.sys"), door32);
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / "LNTROV.ERR"));
  }
}

}  // namespace
