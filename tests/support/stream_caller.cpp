#include "support/stream_caller.h"

#include <poll.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "support/caller_screen.h"

namespace testsupport {

void StreamCaller::Send(const std::string& bytes) {
  std::size_t done = 0;
  while (fd_ >= 0 && done < bytes.size()) {
    ssize_t n = ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

void StreamCaller::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void StreamCaller::Feed(const char* data, std::size_t size) {
  output_.append(data, size);
  answeredUpTo_ = AnswerCursorRequests(output_, answeredUpTo_, [this] { Send("\x1b[1;1R"); });
  if (!utf8_) {
    screen_.Write(std::string_view(data, size));
    return;
  }
  pendingUtf8_.append(data, size);
  screen_.Write(TakeUtf8AsCp437(pendingUtf8_));
}

bool StreamCaller::Pump(int timeoutMs) {
  if (fd_ < 0 || ended_) {
    if (partner_ != nullptr) partner_->Pump(timeoutMs);
    return !ended_;
  }
  const int slice = partner_ != nullptr ? std::min(timeoutMs, 50) : timeoutMs;
  pollfd p{fd_, POLLIN, 0};
  if (::poll(&p, 1, slice) > 0) {
    char buffer[4096];
    ssize_t n;
    do {
      n = ::read(fd_, buffer, sizeof buffer);
    } while (n < 0 && errno == EINTR);
    if (n > 0) {
      Feed(buffer, static_cast<std::size_t>(n));
    } else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
      ended_ = true;
    }
  }
  if (partner_ != nullptr) partner_->Pump(0);
  return !ended_;
}

bool StreamCaller::WaitForScreen(const std::function<bool(const platform::ScreenModel&)>& done, int timeoutMs) {
  return WaitForScreenThrough(screen_, done, timeoutMs, [this](int ms) { return Pump(ms); });
}

bool StreamCaller::WaitForText(const std::string& text, int timeoutMs) {
  return WaitForScreen([&](const platform::ScreenModel& s) { return ScreenShows(s, text); }, timeoutMs);
}

bool StreamCaller::WaitForEnd(int timeoutMs) {
  const long long deadline = NowMs() + timeoutMs;
  while (!ended_) {
    const long long left = deadline - NowMs();
    if (left <= 0) return false;
    Pump(static_cast<int>(left));
  }
  return true;
}

Listener::Listener() {
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof a;
  if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_, 4) != 0 ||
      ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &length) != 0) {
    throw std::runtime_error("no loopback listener");
  }
  port_ = ntohs(a.sin_port);
}

Listener::Listener(const std::string& unixPath) {
  fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  if (unixPath.size() >= sizeof a.sun_path) throw std::runtime_error("socket path too long");
  std::memcpy(a.sun_path, unixPath.c_str(), unixPath.size() + 1);
  if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_, 4) != 0) {
    throw std::runtime_error("no Unix listener");
  }
}

Listener::~Listener() {
  if (fd_ >= 0) ::close(fd_);
}

std::pair<int, int> LoopbackPair() {
  Listener listener;
  const int client = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<std::uint16_t>(listener.port()));
  if (::connect(client, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) throw std::runtime_error("no loopback");
  return {AcceptWithin(listener.fd(), 5000), client};
}

int AcceptWithin(int listener, int timeoutMs) {
  pollfd p{listener, POLLIN, 0};
  if (::poll(&p, 1, timeoutMs) <= 0) return -1;
  return ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
}

}  // namespace testsupport
