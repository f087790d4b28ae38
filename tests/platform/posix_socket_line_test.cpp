// What the socket line does on POSIX beyond the contract every system keeps
// (line_contract_test.cpp): a peer's reset, a loss found by reading outside a
// wait, connect-back to a Unix socket that is still being set up, and a real
// telnet client as the caller.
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

// A reset (ECONNRESET): the peer closes with unread data and no lingering.
TEST(SocketLine, PeerThatResetsIsALostCarrier) {
  InstallSignalHandlers();
  fake::FakeEnvironment environment_;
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

TEST(ConnectBack, ReachesAUnixSocketThatIsMadeASecondLate) {
  InstallSignalHandlers();
  fake::FakeEnvironment environment;
  testsupport::TempDir dir;
  const std::string path = dir.File("node1.sock");
  LineOpenRequest toUnix = RequestFor(LineKind::ConnectUnix);
  toUnix.host = path;
  const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  std::thread late([&] {
    std::this_thread::sleep_for(std::chrono::seconds(1));  // the BBS still setting up its end
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::snprintf(a.sun_path, sizeof a.sun_path, "%s", path.c_str());
    ::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(listener, 1);
  });
  PosixLine line{environment};
  ASSERT_TRUE(line.Open(toUnix)) << line.OpenFailure();
  late.join();
  const int peer = testsupport::AcceptWithin(listener, 5000);
  ASSERT_GE(peer, 0);
  ASSERT_TRUE(line.Send("title"));
  line.Flush();
  EXPECT_EQ(PeerReceives(peer, 5), "title");
  PeerSends(peer, "k");
  EXPECT_EQ(testsupport::ReceiveFromLine(line, line.backend()->readFd(), 1), "k");
  const int fd = line.backend()->readFd();
  line.Close();
  EXPECT_EQ(::fcntl(fd, F_GETFD), -1) << "the door's own connection stays open";
  ::close(peer);
  ::close(listener);
}

TEST(ConnectBack, NobodyAtAUnixSocketFailsWithinTheBoundAndSaysWhy) {
  fake::FakeEnvironment environment;
  testsupport::TempDir dir;
  LineOpenRequest toUnix = RequestFor(LineKind::ConnectUnix);
  toUnix.host = dir.File("nobody.sock");
  LineOpenRequest tooLong = RequestFor(LineKind::ConnectUnix);
  tooLong.host = std::string(200, 'x');
  const std::pair<LineOpenRequest, std::string> cases[] = {
      {toUnix, "nobody answers at " + toUnix.host + ": No such file or directory"},
      {tooLong, "the socket path " + tooLong.host + " is empty or too long"}};
  for (const auto& [request, why] : cases) {
    SCOPED_TRACE(request.host);
    PosixLine line{environment};
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(line.Open(request));
    const auto tookMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(tookMs, line_policy::kConnectTriesMs + 3000);
    EXPECT_EQ(line.OpenFailure(), why);
  }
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
  line.Flush();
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
  line.Flush();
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
