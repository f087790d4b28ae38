#include "platform/posix/fd_io.h"

#include <cerrno>
#include <chrono>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace platform::posix {
namespace {

// Linux numbers the pseudo-terminals' follower side with majors 136-143.
bool IsPseudoTerminal(const struct stat& st) {
  return S_ISCHR(st.st_mode) && major(st.st_rdev) >= 136 && major(st.st_rdev) <= 143;
}

void SleepMs(int ms) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0 || (::poll(nullptr, 0, static_cast<int>(left.count())) >= 0)) return;
  }
}

}  // namespace

void DrainOutput(int fd, int limitMs) {
  struct stat st{};
  if (fd < 0 || limitMs <= 0 || ::fstat(fd, &st) != 0) return;
  if (IsPseudoTerminal(st)) {
    SleepMs(limitMs < kUnobservedDrainMs ? limitMs : kUnobservedDrainMs);
    return;
  }
  // TIOCOUTQ is SIOCOUTQ on Linux; FIONREAD on a pipe's writing end counts
  // what its reader has not taken yet.
  unsigned long request;
  if (S_ISSOCK(st.st_mode) || (S_ISCHR(st.st_mode) && ::isatty(fd) == 1)) {
    request = TIOCOUTQ;
  } else if (S_ISFIFO(st.st_mode)) {
    request = FIONREAD;
  } else {
    return;
  }
  constexpr int kStepMs = 10;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  for (;;) {
    int queued = 0;
    if (::ioctl(fd, request, &queued) != 0 || queued <= 0) return;
    if (std::chrono::steady_clock::now() >= until) return;
    SleepMs(kStepMs);
  }
}

ReadResult ReadAvailable(int fd, std::string& out, std::size_t maxBytes) {
  if (fd < 0) return ReadResult::Closed;
  pollfd p{fd, POLLIN, 0};
  int ready;
  do {
    ready = ::poll(&p, 1, 0);
  } while (ready < 0 && errno == EINTR);
  if (ready <= 0) return ReadResult::Nothing;
  if ((p.revents & POLLNVAL) != 0) return ReadResult::Closed;
  if ((p.revents & (POLLIN | POLLHUP | POLLERR)) == 0) return ReadResult::Nothing;
  char buffer[4096];
  std::size_t want = maxBytes < sizeof buffer ? maxBytes : sizeof buffer;
  ssize_t n;
  do {
    n = ::read(fd, buffer, want);
  } while (n < 0 && errno == EINTR);
  if (n > 0) {
    out.append(buffer, static_cast<std::size_t>(n));
    return ReadResult::Data;
  }
  if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return ReadResult::Nothing;
  // poll said readable and there was nothing: end of file or hang-up.
  return ReadResult::Closed;
}

int WriteAll(int fd, std::string_view bytes, const std::function<bool(std::int64_t stalledMs)>& keepWaiting,
             bool socket) {
  if (fd < 0) return EBADF;
  // Descriptors handed over by the BBS are blocking, and their flags are shared
  // with it, so they are not switched to non-blocking. Waiting in poll() for
  // room and writing modest pieces keeps a stopped reader (a caller's XOFF, a
  // stuck socket) from holding the door inside write() for ever. A socket is
  // given everything at once without blocking (MSG_DONTWAIT), so that a
  // gathered update leaves in one write.
  constexpr std::size_t kPiece = 1024;
  using Steady = std::chrono::steady_clock;
  Steady::time_point lastProgress = Steady::now();
  auto stalledMs = [&] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Steady::now() - lastProgress).count();
  };
  while (!bytes.empty()) {
    pollfd p{fd, POLLOUT, 0};
    int ready = ::poll(&p, 1, 1000);
    if (ready < 0 && errno != EINTR) return errno;
    if (ready > 0 && (p.revents & POLLNVAL) != 0) return EBADF;
    if (ready <= 0 || (p.revents & (POLLOUT | POLLERR | POLLHUP)) == 0) {
      if (keepWaiting && !keepWaiting(stalledMs())) return ETIMEDOUT;
      continue;
    }
    ssize_t n = socket ? ::send(fd, bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL)
                       : ::write(fd, bytes.data(), bytes.size() < kPiece ? bytes.size() : kPiece);
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      lastProgress = Steady::now();
      continue;
    }
    if (n < 0 && errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) return errno;
    if (n == 0 && (p.revents & (POLLERR | POLLHUP)) != 0) return EIO;
    if (keepWaiting && !keepWaiting(stalledMs())) return ETIMEDOUT;
  }
  return 0;
}

bool HungUp(int fd) {
  if (fd < 0) return true;
  pollfd p{fd, 0, 0};
  int ready;
  do {
    ready = ::poll(&p, 1, 0);
  } while (ready < 0 && errno == EINTR);
  return ready > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

int SetAttributes(int fd, const termios& t) {
  int rc;
  do {
    rc = ::tcsetattr(fd, TCSANOW, &t);
  } while (rc != 0 && errno == EINTR);
  return rc;
}

void MakeRaw(termios& t, bool eightBit) {
  t.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IUCLC | IXON | IXANY);
  t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ECHOE | ECHOK | ICANON | ISIG | IEXTEN);
  if (eightBit) {
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    t.c_cflag |= CS8;
  }
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
}

bool SameDevice(int fdA, int fdB) {
  struct stat a {};
  struct stat b {};
  if (::fstat(fdA, &a) != 0 || ::fstat(fdB, &b) != 0) return false;
  if (S_ISCHR(a.st_mode) && S_ISCHR(b.st_mode)) return a.st_rdev == b.st_rdev;
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace platform::posix
