#include "platform/posix/socket_backend.h"

#include "platform/line_policy.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform::posix {
namespace {

using namespace line_policy;

// Keepalive and no delay, on TCP only (a Unix socket has neither).
void SetUpTcp(int fd) {
  sockaddr_storage local{};
  socklen_t length = sizeof local;
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) != 0) return;
  if (local.ss_family != AF_INET && local.ss_family != AF_INET6) return;
  const int on = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
  ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &kKeepIdleS, sizeof kKeepIdleS);
  ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &kKeepIntervalS, sizeof kKeepIntervalS);
  ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &kKeepCount, sizeof kKeepCount);
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

// One non-blocking connect, waited for up to waitMs; 0 or the errno.
int ConnectOnce(int fd, const sockaddr* address, socklen_t length, int waitMs) {
  if (::connect(fd, address, length) == 0) return 0;
  if (errno != EINPROGRESS && errno != EINTR) return errno;
  pollfd p{fd, POLLOUT, 0};
  int ready;
  do {
    ready = ::poll(&p, 1, waitMs);
  } while (ready < 0 && errno == EINTR);
  if (ready <= 0) return ETIMEDOUT;
  int error = 0;
  socklen_t size = sizeof error;
  if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0) return errno;
  return error;
}

void Pause(int ms) { ::poll(nullptr, 0, ms); }

}  // namespace

bool IsConnectedStreamSocket(int fd) {
  if (fd < 0 || ::fcntl(fd, F_GETFD) == -1) return false;
  int type = 0;
  socklen_t length = sizeof type;
  if (::getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &length) != 0 || type != SOCK_STREAM) return false;
  int listening = 0;
  length = sizeof listening;
  if (::getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &length) == 0 && listening != 0) return false;
  sockaddr_storage peer{};
  length = sizeof peer;
  return ::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) == 0;
}

bool SocketBackend::Open(const LineOpenRequest& request) {
  if (fd_ >= 0) return true;
  failure_.clear();
  if (request.kind == LineKind::InheritedSocket) return Adopt(request.handle);
  return ConnectBack(request);
}

bool SocketBackend::Adopt(std::intptr_t handle) {
  if (handle < 0 || handle > std::numeric_limits<int>::max() || !IsConnectedStreamSocket(static_cast<int>(handle))) {
    failure_ = "handle " + std::to_string(handle) + " is not a connected stream socket";
    return false;
  }
  fd_ = static_cast<int>(handle);
  owned_ = false;
  // A program the sysop's shell starts must not hold the caller's socket.
  ::fcntl(fd_, F_SETFD, ::fcntl(fd_, F_GETFD) | FD_CLOEXEC);
  SetUpTcp(fd_);
  return true;
}

bool SocketBackend::ConnectBack(const LineOpenRequest& request) {
  const bool unixPath = request.kind == LineKind::ConnectUnix;
  const std::string target = unixPath ? request.host : request.host + ":" + std::to_string(request.tcpPort);
  sockaddr_storage address{};
  socklen_t length = 0;
  int family = AF_UNIX;
  if (unixPath) {
    sockaddr_un un{};
    un.sun_family = AF_UNIX;
    if (request.host.empty() || request.host.size() >= sizeof un.sun_path) {
      failure_ = "the socket path " + target + " is empty or too long";
      return false;
    }
    std::memcpy(un.sun_path, request.host.c_str(), request.host.size() + 1);
    std::memcpy(&address, &un, sizeof un);
    length = sizeof un;
  } else {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int error = ::getaddrinfo(request.host.c_str(), std::to_string(request.tcpPort).c_str(), &hints, &found);
    if (error != 0 || found == nullptr) {
      failure_ = "cannot find the host " + request.host + ": " + ::gai_strerror(error);
      return false;
    }
    std::memcpy(&address, found->ai_addr, found->ai_addrlen);
    length = found->ai_addrlen;
    family = found->ai_family;
    ::freeaddrinfo(found);
  }

  using Steady = std::chrono::steady_clock;
  const Steady::time_point deadline = Steady::now() + std::chrono::milliseconds(kConnectTriesMs);
  int error = 0;
  for (;;) {
    const int fd = ::socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
      error = errno;
      break;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Steady::now()).count();
    error = ConnectOnce(fd, reinterpret_cast<const sockaddr*>(&address), length, static_cast<int>(std::max<long>(left, 1)));
    if (error == 0) {
      fd_ = fd;
      owned_ = true;
      SetUpTcp(fd_);
      return true;
    }
    ::close(fd);
    // The BBS may still be setting up its end: nobody listening yet, or no socket file yet.
    if (!WorthAnotherConnectTry(error) || Steady::now() + std::chrono::milliseconds(kConnectPauseMs) >= deadline) {
      break;
    }
    Pause(kConnectPauseMs);
  }
  failure_ = NobodyAnswers(target, error);
  return false;
}

void SocketBackend::Close() {
  if (fd_ < 0) return;
  // An inherited socket stays open: the BBS owns it and hangs up after the door.
  if (owned_) ::close(fd_);
  fd_ = -1;
  owned_ = false;
}

}  // namespace platform::posix
