// The socket line: an inherited descriptor and a connect-back (TCP, Unix
// socket), the peer's end held by the test; carrier loss by close, reset and a
// stalled write; the telnet and UTF-8 filters over the stream, with a real
// telnet client where the system has one.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/fake/fake_platform.h"
#include "platform/posix/posix_line.h"
#include "platform/posix/posix_line_probe.h"
#include "platform/posix/posix_waiter.h"
#include "platform/posix/real_clock.h"
#include "platform/posix/signals.h"
#include "platform/posix/socket_backend.h"
#include "pty_pair.h"
#include "support/door_fixture.h"
#include "support/pty_process.h"
#include "support/stream_caller.h"

namespace platform::posix {
namespace {

using namespace std::literals;

// Reads what the peer got until it holds count bytes or timeoutMs passed.
std::string PeerReceives(int fd, std::size_t count, int timeoutMs = 5000) {
  std::string got;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (got.size() < count && std::chrono::steady_clock::now() < deadline) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 20) <= 0) continue;
    char buffer[4096];
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    got.append(buffer, static_cast<std::size_t>(n));
  }
  return got;
}

void PeerSends(int fd, std::string_view bytes) {
  ASSERT_EQ(::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
}

LineOpenRequest Inherited(int fd, bool telnet = false, bool utf8 = false) {
  LineOpenRequest r = RequestFor(LineKind::InheritedSocket);
  r.handle = fd;
  r.telnet = telnet;
  r.utf8 = utf8;
  return r;
}

class SocketLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallSignalHandlers();
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair_), 0);
  }
  void TearDown() override {
    line_.Close();
    for (int fd : pair_) {
      if (fd >= 0) ::close(fd);
    }
  }
  int door() const { return pair_[0]; }
  int peer() const { return pair_[1]; }

  fake::FakeEnvironment environment_;
  PosixLine line_{environment_};
  int pair_[2] = {-1, -1};
};

TEST_F(SocketLineTest, InheritedSocketCarriesBytesBothWaysAndStaysOpenForTheBbs) {
  ASSERT_TRUE(line_.Open(Inherited(door())));
  EXPECT_FALSE(line_.CarrierGone());
  ASSERT_TRUE(line_.Send("Hello \xdb\xff"));
  EXPECT_EQ(PeerReceives(peer(), 8), "Hello \xdb\xff");
  PeerSends(peer(), "a\xff\r");
  EXPECT_EQ(testsupport::ReceiveFromLine(line_, door(), 3), "a\xff\r");
  EXPECT_NE(::fcntl(door(), F_GETFD) & FD_CLOEXEC, 0) << "a shell's program would hold the caller";
  line_.Close();
  EXPECT_NE(::fcntl(door(), F_GETFD), -1) << "the BBS's socket was closed";
}

TEST_F(SocketLineTest, PeerThatClosesOrResetsIsALostCarrier) {
  ASSERT_TRUE(line_.Open(Inherited(door())));
  ::close(pair_[1]);
  pair_[1] = -1;
  EXPECT_FALSE(line_.CharsWaiting());
  EXPECT_TRUE(line_.CarrierGone());

  // A reset (ECONNRESET): the peer closes with unread data and no lingering.
  auto [doorEnd, peerEnd] = testsupport::LoopbackPair();
  ASSERT_GE(doorEnd, 0);
  PosixLine tcp{environment_};
  ASSERT_TRUE(tcp.Open(Inherited(doorEnd)));
  linger abort{1, 0};
  ::setsockopt(peerEnd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
  ::close(peerEnd);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!tcp.CarrierGone() && std::chrono::steady_clock::now() < deadline) {
    tcp.CharsWaiting();
    pollfd p{doorEnd, POLLIN, 0};
    ::poll(&p, 1, 20);
  }
  EXPECT_TRUE(tcp.CarrierGone());
  int keepAlive = 0;
  socklen_t length = sizeof keepAlive;
  ::getsockopt(doorEnd, SOL_SOCKET, SO_KEEPALIVE, &keepAlive, &length);
  EXPECT_EQ(keepAlive, 1) << "a silent peer would never be found";
  tcp.Close();
  ::close(doorEnd);
}

// A TCP peer's close sets no hang-up: the door finds it by reading, after
// which the line is no longer polled. The next wait then ends at once, so the
// door acts on the loss now, and only that one: later waits run their time.
TEST(SocketLineWait, LossFoundByReadingEndsTheNextWaitOnly) {
  InstallSignalHandlers();
  fake::FakeEnvironment environment;
  auto [doorEnd, peerEnd] = testsupport::LoopbackPair();
  PosixLine line{environment};
  ASSERT_TRUE(line.Open(Inherited(doorEnd)));
  RealClock clock;
  PosixWaiter waiter({&line}, clock);
  ::close(peerEnd);
  waiter.WaitForInput(10000);  // woken by the end of file
  EXPECT_EQ(line.ReadChar(), -1);
  const auto timed = [&](int ms) {
    const auto start = std::chrono::steady_clock::now();
    waiter.WaitForInput(ms);
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  };
  EXPECT_LT(timed(10000), 1000) << "the loss waits for the next thing due";
  EXPECT_TRUE(line.CarrierGone());
  EXPECT_GE(timed(200), 150) << "a dead line must not make every wait return at once";
  line.Close();
  ::close(doorEnd);
}

TEST_F(SocketLineTest, WriteThatStaysBlockedIsALostCarrier) {
  ASSERT_TRUE(line_.Open(Inherited(door())));
  line_.SetStallLimitMs(300);
  const std::string screenful(64 * 1024, 'x');
  bool sent = true;
  for (int i = 0; i < 64 && sent; ++i) sent = line_.Send(screenful);  // the peer never reads
  EXPECT_FALSE(sent);
  EXPECT_TRUE(line_.CarrierGone());
}

TEST_F(SocketLineTest, HandleThatIsNoConnectedStreamSocketIsRefusedByName) {
  testsupport::TempDir dir;
  dir.Write("file", "x");
  const int file = ::open(dir.File("file").c_str(), O_RDONLY | O_CLOEXEC);
  testsupport::Listener listening;
  const int datagram = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  const int unconnected = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const std::pair<const char*, int> cases[] = {
      {"a file", file}, {"a listening socket", listening.fd()}, {"a datagram socket", datagram},
      {"an unconnected socket", unconnected}, {"a closed handle", 999}, {"a negative handle", -1},
  };
  PosixLineProbe probe;
  for (const auto& [name, fd] : cases) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(probe.IsConnectedStreamSocket(fd));
    EXPECT_FALSE(line_.Open(Inherited(fd)));
    EXPECT_FALSE(line_.IsOpen());
    EXPECT_NE(line_.OpenFailure().find("not a connected stream socket"), std::string::npos) << line_.OpenFailure();
  }
  EXPECT_TRUE(probe.IsConnectedStreamSocket(door()));
  for (int fd : {file, datagram, unconnected}) ::close(fd);
}

TEST(ConnectBack, ReachesATcpListenerAndAUnixSocketAndWaitsBrieflyForOneBeingSetUp) {
  InstallSignalHandlers();
  fake::FakeEnvironment environment;
  testsupport::TempDir dir;
  const std::string path = dir.File("node1.sock");
  testsupport::Listener tcp;
  struct Case {
    const char* name;
    LineOpenRequest request;
    bool lateUnixListener;
  };
  LineOpenRequest toTcp = RequestFor(LineKind::ConnectTcp);
  toTcp.host = "127.0.0.1";
  toTcp.tcpPort = tcp.port();
  LineOpenRequest toUnix = RequestFor(LineKind::ConnectUnix);
  toUnix.host = path;
  for (const Case& c : {Case{"TCP", toTcp, false}, Case{"Unix socket made a second late", toUnix, true}}) {
    SCOPED_TRACE(c.name);
    int listener = tcp.fd();
    std::thread late;
    int unixListener = -1;
    if (c.lateUnixListener) {
      unixListener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
      late = std::thread([&] {
        std::this_thread::sleep_for(std::chrono::seconds(1));  // the BBS still setting up its end
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        std::snprintf(a.sun_path, sizeof a.sun_path, "%s", path.c_str());
        ::bind(unixListener, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(unixListener, 1);
      });
      listener = unixListener;
    }
    PosixLine line{environment};
    ASSERT_TRUE(line.Open(c.request)) << line.OpenFailure();
    if (late.joinable()) late.join();
    const int peer = testsupport::AcceptWithin(listener, 5000);
    ASSERT_GE(peer, 0);
    ASSERT_TRUE(line.Send("title"));
    EXPECT_EQ(PeerReceives(peer, 5), "title");
    PeerSends(peer, "k");
    EXPECT_EQ(testsupport::ReceiveFromLine(line, line.backend()->readFd(), 1), "k");
    const int fd = line.backend()->readFd();
    line.Close();
    EXPECT_EQ(::fcntl(fd, F_GETFD), -1) << "the door's own connection stays open";
    ::close(peer);
    if (unixListener >= 0) ::close(unixListener);
  }
}

TEST(ConnectBack, NobodyListeningFailsWithinTheBoundAndSaysWhy) {
  fake::FakeEnvironment environment;
  testsupport::TempDir dir;
  int port = 0;
  {
    testsupport::Listener gone;  // a port that was free a moment ago
    port = gone.port();
  }
  LineOpenRequest toTcp = RequestFor(LineKind::ConnectTcp);
  toTcp.host = "127.0.0.1";
  toTcp.tcpPort = port;
  LineOpenRequest toUnix = RequestFor(LineKind::ConnectUnix);
  toUnix.host = dir.File("nobody.sock");
  LineOpenRequest noHost = RequestFor(LineKind::ConnectTcp);
  noHost.host = "no-such-host.invalid";
  noHost.tcpPort = 23;
  const std::pair<LineOpenRequest, const char*> cases[] = {
      {toTcp, "Connection refused"}, {toUnix, "No such file"}, {noHost, "cannot find the host"}};
  for (const auto& [request, why] : cases) {
    SCOPED_TRACE(request.host);
    PosixLine line{environment};
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(line.Open(request));
    const auto tookMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(tookMs, SocketBackend::kConnectTriesMs + 3000);
    EXPECT_NE(line.OpenFailure().find(why), std::string::npos) << line.OpenFailure();
  }
}

TEST_F(SocketLineTest, TelnetFilterOffersItsOptionsAnswersThePeerAndKeepsIacData) {
  ASSERT_TRUE(line_.Open(Inherited(door(), /*telnet=*/true)));
  const std::string opening = PeerReceives(peer(), 12, 2000);
  EXPECT_NE(opening.find("\xff\xfb\x01"), std::string::npos) << "no WILL ECHO";
  EXPECT_NE(opening.find("\xff\xfb\x03"), std::string::npos) << "no WILL SUPPRESS-GO-AHEAD";
  EXPECT_NE(opening.find("\xff\xfd\x00"), std::string::npos) << "no DO BINARY";
  // The peer asks for terminal type from us (refused), and sends IAC IAC and CR NUL.
  PeerSends(peer(), "\xff\xfd\x18" "A\xff\xff" "B\r\0C"sv);
  EXPECT_EQ(testsupport::ReceiveFromLine(line_, door(), 5), "A\xff" "B\rC");
  EXPECT_EQ(PeerReceives(peer(), 3, 2000), "\xff\xfc\x18") << "WONT TERMINAL-TYPE";
  ASSERT_TRUE(line_.Send("x\xffy"));
  EXPECT_EQ(PeerReceives(peer(), 4), "x\xff\xffy");
}

TEST_F(SocketLineTest, Utf8FilterOverTelnetEncodesOutputAndDecodesKeys) {
  ASSERT_TRUE(line_.Open(Inherited(door(), /*telnet=*/true, /*utf8=*/true)));
  PeerReceives(peer(), 12, 500);
  ASSERT_TRUE(line_.Send("\x1b[1m\xdb\x82"));
  EXPECT_EQ(PeerReceives(peer(), 9), "\x1b[1m\xe2\x96\x88\xc3\xa9");
  PeerSends(peer(), "\xc3\xa9z");
  EXPECT_EQ(testsupport::ReceiveFromLine(line_, door(), 2), "\x82z");
}

// Debian's telnet client in a pseudo-terminal as the caller: 0xFF typed by the
// caller reaches the door as one byte, and 0xFF sent by the door reaches the
// caller's screen as one byte.
TEST(TelnetClient, EightBitBytesSurviveBothWays) {
  const char* telnet = "/usr/bin/telnet";
  if (!std::filesystem::exists(telnet)) GTEST_SKIP() << "no telnet client at /usr/bin/telnet (Debian package telnet)";
  InstallSignalHandlers();
  testsupport::Listener listener;
  testsupport::TempDir dir;
  testsupport::PtyProcess client(telnet, {"-8", "-E", "127.0.0.1", std::to_string(listener.port())}, dir.path().string());
  client.terminal().ActAsCaller();  // the screen keeps the bytes as they come
  const int socket = testsupport::AcceptWithin(listener.fd(), 10000);
  ASSERT_GE(socket, 0) << "the client never connected";
  fake::FakeEnvironment environment;
  PosixLine line{environment};
  ASSERT_TRUE(line.Open(Inherited(socket, /*telnet=*/true)));
  // Until the client has agreed to character mode its keys come a line at a time.
  ASSERT_TRUE(line.Send("READY\r\n"));
  ASSERT_TRUE(client.WaitForText("READY", 10000));
  client.terminal().Drain(300);
  std::string got;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  client.Send("a\xff" "b");
  while (got.find('b') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    client.terminal().Pump(20);
    int c = line.ReadChar();
    if (c >= 0) got.push_back(static_cast<char>(c));
  }
  EXPECT_EQ(got, "a\xff" "b");
  ASSERT_TRUE(line.Send("<\xff>"));
  EXPECT_TRUE(client.WaitForScreen(
      [](const ScreenModel& s) {
        for (int row = 1; row <= ScreenModel::kRows; ++row) {
          if (s.RowText(row).find("<\xff>") != std::string::npos) return true;
        }
        return false;
      },
      10000))
      << "0xFF did not reach the caller's screen as one byte";
  line.Close();
  ::close(socket);
}

}  // namespace
}  // namespace platform::posix
