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
#include <vector>

#include "game/question_record.h"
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
    std::filesystem::create_directory(dir_.path() / "data");
    dir_.Write("SETUP.DAT", testsupport::SetupDatNaming(dir_.File("data")));
    dir_.Write("data/VQQUEST1.DAT", testsupport::AllTheAnswerQuestions());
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

// Every command line of the README's BBS-package section, the package's
// placeholders filled in as it fills them (the drop file in the node's folder,
// %P ending in "/"): the caller sees the title and reaches the menu, hangs up,
// and the door ends, the drop file as the package wants it. Where /DROP= is
// given, DOOR.CFG names a file that is not there.
TEST_F(SocketSessionTest, EveryBbsPackageLineOfTheReadmeServesTheCaller) {
  enum class Way { Stdio, Pair, Tcp, Unix };
  struct Case {
    const char* line;
    Way way;
    std::string drop;  // "door.sys" (the sample, COM2:) or "door32.sys" of lines 1, 2, 4 and 9:
    const char* type;
    const char* handle;
    const char* bbs;
    const char* timeLeft;
    // "$n" the inherited descriptor, "$port" and "$path" the listener, "$drop"
    // the drop file's path, "$folder" its folder with a "/" at the end.
    std::vector<std::string> args;
  };
  const Case cases[] = {
      {"Synchronet Standard I/O", Way::Stdio, "door32.sys", "0", "-1", "Synchronet BBS 3.20a", "60", {"/DROP=$drop", "/FD"}},
      {"Synchronet Socket I/O", Way::Pair, "door32.sys", "2", "$n", "Synchronet BBS 3.20a", "60", {"/DROP=$drop", "/SOCKET=$n"}},
      {"Synchronet Socket I/O, /SOCKET alone", Way::Pair, "door32.sys", "2", "$n", "Synchronet BBS 3.20a", "60", {"/DROP=$drop", "/SOCKET"}},
      {"Mystic", Way::Stdio, "door32.sys", "2", "0", "Mystic BBS 1.12 A48", "60", {"/DROP=$folder/door32.sys", "/FD"}},
      {"ENiGMA io: stdio", Way::Stdio, "door32.sys", "2", "-1", "ENiGMA 1/2 BBS", "546", {"/DROP=$drop", "/FD"}},
      {"ENiGMA io: socket", Way::Tcp, "door32.sys", "2", "-1", "ENiGMA 1/2 BBS", "546", {"/DROP=$drop", "/CONNECT=127.0.0.1:$port"}},
      {"WWIV stdio", Way::Stdio, "door32.sys", "0", "-1", "WWIV 5.8.0", "3600", {"/DROP=$drop", "/FD"}},
      {"WWIV socket handle", Way::Pair, "door32.sys", "0", "$n", "WWIV 5.8.0", "3600", {"/DROP=$drop", "/SOCKET=$n", "/TELNET"}},
      {"WWIV sock_port", Way::Tcp, "door32.sys", "0", "-1", "WWIV 5.8.0", "3600", {"/DROP=$drop", "/CONNECT=127.0.0.1:$port"}},
      {"WWIV sock_unix", Way::Unix, "door32.sys", "0", "-1", "WWIV 5.8.0", "3600", {"/DROP=$drop", "/CONNECT=$path"}},
      {"Magicka stdio", Way::Stdio, "door.sys", "", "", "", "", {"/FD"}},
      {"Magicka socket mode", Way::Pair, "door.sys", "", "", "", "", {"/SOCKET=$n", "/TELNET"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    int doorEnd = -1;
    int testEnd = -1;
    std::unique_ptr<testsupport::Listener> listener;
    std::unique_ptr<PtyTerminal> stdioLine;
    const std::string path = dir_.File("node1.sock");
    switch (c.way) {
      case Way::Stdio:
        stdioLine = std::make_unique<PtyTerminal>();
        stdioLine->ActAsCaller();
        break;
      case Way::Pair: {
        int pair[2];
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
        testEnd = pair[0];
        ::fcntl(testEnd, F_SETFD, FD_CLOEXEC);
        doorEnd = pair[1];
        break;
      }
      case Way::Tcp:
        listener = std::make_unique<testsupport::Listener>();
        break;
      case Way::Unix:
        std::filesystem::remove(path);
        listener = std::make_unique<testsupport::Listener>(path);
        break;
    }
    std::vector<std::string> args = {"DOOR.CFG"};
    for (std::string arg : c.args) {
      for (const auto& [name, value] :
           {std::pair<std::string, std::string>{"$n", std::to_string(doorEnd)},
            {"$port", listener != nullptr ? std::to_string(listener->port()) : ""},
            {"$path", path},
            {"$drop", dir_.File("node1/" + c.drop)},
            {"$folder", dir_.File("node1") + "/"}}) {
        if (std::size_t at = arg.find(name); at != std::string::npos) arg.replace(at, name.size(), value);
      }
      args.push_back(arg);
    }
    const std::string handle = std::string(c.handle) == "$n" ? std::to_string(doorEnd) : c.handle;
    const std::string bytes = c.drop == "door.sys" ? FixtureDoorSys() : Door32Sys(c.type, handle, c.timeLeft, c.bbs);
    const bool dropOnCommandLine = args.size() > 1 && args[1].rfind("/DROP=", 0) == 0;
    const std::string dropPath = dropOnCommandLine ? "node1/" + c.drop : c.drop;
    std::filesystem::create_directories(dir_.path() / "node1");
    Install(c.drop, bytes);
    if (dropOnCommandLine) {
      std::filesystem::remove(dir_.path() / c.drop);
      dir_.Write("DOOR.CFG", "node9/" + c.drop + "\r\nSocket Test BBS\r\nSam\r\nSysop\r\n");
      dir_.Write(dropPath, bytes);
    }
    std::unique_ptr<PtyProcess> door = Start(args, stdioLine.get());
    if (doorEnd >= 0) ::close(doorEnd);
    if (listener != nullptr) testEnd = testsupport::AcceptWithin(listener->fd(), kWaitMs);
    const auto reachMenu = [&](auto& caller) {
      ASSERT_TRUE(caller.WaitForText("Press (ENTER) to Continue", kWaitMs)) << "no title";
      caller.Send("\r");
      ASSERT_TRUE(WaitForMenu(caller)) << "no menu";
    };
    std::chrono::steady_clock::time_point gone;
    if (stdioLine != nullptr) {
      reachMenu(*stdioLine);
      gone = std::chrono::steady_clock::now();
      stdioLine->Close();
    } else {
      ASSERT_GE(testEnd, 0) << "the door never connected back";
      StreamCaller caller(testEnd);
      caller.SetPartner(&door->terminal());
      reachMenu(caller);
      gone = std::chrono::steady_clock::now();
      caller.Close();
    }
    ExpectEndsSoonAfter(*door, gone);
    if (c.drop == "door.sys") {
      EXPECT_TRUE(DoorSysWrittenBack());
    } else {
      EXPECT_EQ(dir_.Read(dropPath), bytes);
    }
  }
}

}  // namespace
