// The line contract's system on POSIX: PosixLine, loopback TCP sockets and the poll waiter.
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include "platform/line_system.h"
#include "platform/fake/fake_platform.h"
#include "platform/posix/posix_line.h"
#include "platform/posix/posix_waiter.h"
#include "platform/posix/real_clock.h"
#include "platform/posix/signals.h"
#include "support/door_fixture.h"
#include "support/stream_caller.h"

namespace linecontract {
namespace {

class FdPeer : public Peer {
 public:
  explicit FdPeer(int fd) : fd_(fd) {}
  ~FdPeer() override { Close(); }
  void Send(std::string_view bytes) override {
    [[maybe_unused]] ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
  }
  std::string Receive(std::size_t count, int timeoutMs) override {
    std::string got;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (fd_ >= 0 && got.size() < count) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(std::max<long>(left.count(), 0))) <= 0) break;
      char buffer[4096];
      const ssize_t n = ::read(fd_, buffer, std::min(sizeof buffer, count - got.size()));
      if (n <= 0) break;
      got.append(buffer, static_cast<std::size_t>(n));
    }
    return got;
  }
  bool SeesEnd(int timeoutMs) override {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (fd_ >= 0 && std::chrono::steady_clock::now() < deadline) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      char buffer[4096];
      if (::read(fd_, buffer, sizeof buffer) <= 0) return true;
    }
    return false;
  }
  void Close() override {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

class TcpListener : public Listener {
 public:
  int port() const override { return listener_.port(); }
  std::unique_ptr<Peer> Accept(int timeoutMs) override {
    const int fd = testsupport::AcceptWithin(listener_.fd(), timeoutMs);
    return fd >= 0 ? std::make_unique<FdPeer>(fd) : nullptr;
  }

 private:
  testsupport::Listener listener_;
};

class PosixLineSystem : public LineSystem {
 public:
  PosixLineSystem() { platform::posix::InstallSignalHandlers(); }
  ~PosixLineSystem() override {
    for (int fd : owned_) ::close(fd);
  }
  std::unique_ptr<platform::StreamLine> MakeLine() override {
    return std::make_unique<platform::posix::PosixLine>(environment_);
  }
  SocketPair ConnectedPair() override {
    auto [door, peer] = testsupport::LoopbackPair();
    if (door < 0 || peer < 0) return {};
    owned_.push_back(door);
    return {door, std::make_unique<FdPeer>(peer)};
  }
  std::unique_ptr<Listener> Listen() override { return std::make_unique<TcpListener>(); }
  std::vector<std::pair<std::string, std::intptr_t>> NotConnectedSockets() override {
    const int file = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    const int datagram = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    const int unconnected = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    listening_ = std::make_unique<testsupport::Listener>();
    for (int fd : {file, datagram, unconnected}) owned_.push_back(fd);
    return {{"a file", file},          {"a datagram socket", datagram}, {"an unconnected socket", unconnected},
            {"a listening socket", listening_->fd()}, {"a closed handle", 999},  {"a negative handle", -1}};
  }
  void Wait(platform::StreamLine& line, int ms) override {
    platform::posix::PosixWaiter waiter({static_cast<platform::posix::PosixLine*>(&line)}, clock_);
    waiter.WaitForInput(ms);
  }
  bool StillOpen(std::intptr_t handle) override {
    int type = 0;
    socklen_t length = sizeof type;
    return ::getsockopt(static_cast<int>(handle), SOL_SOCKET, SO_TYPE, &type, &length) == 0;
  }
  bool KeepAliveOn(std::intptr_t handle) override { return Option(handle, SOL_SOCKET, SO_KEEPALIVE) != 0; }
  bool NoDelayOn(std::intptr_t handle) override { return Option(handle, IPPROTO_TCP, TCP_NODELAY) != 0; }

 private:
  static int Option(std::intptr_t handle, int level, int name) {
    int value = 0;
    socklen_t length = sizeof value;
    return ::getsockopt(static_cast<int>(handle), level, name, &value, &length) == 0 ? value : 0;
  }

  platform::fake::FakeEnvironment environment_;
  platform::posix::RealClock clock_;
  std::vector<int> owned_;
  std::unique_ptr<testsupport::Listener> listening_;
};

}  // namespace

std::unique_ptr<LineSystem> MakeLineSystem() { return std::make_unique<PosixLineSystem>(); }

}  // namespace linecontract
