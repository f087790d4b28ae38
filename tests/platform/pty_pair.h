// A pseudo-terminal pair for tests of the real platform: the master plays the
// far end (the caller's modem, or the sysop's terminal emulator).
#pragma once

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <string_view>
#include <termios.h>
#include <unistd.h>

namespace testsupport {

class PtyPair {
 public:
  PtyPair() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ >= 0 && ::grantpt(master_) == 0 && ::unlockpt(master_) == 0) {
      const char* name = ::ptsname(master_);
      if (name != nullptr) slavePath_ = name;
    }
  }
  ~PtyPair() {
    CloseMaster();
    for (int i = 0; i < opened_count_; ++i) ::close(opened_[i]);
  }
  PtyPair(const PtyPair&) = delete;
  PtyPair& operator=(const PtyPair&) = delete;

  bool ok() const { return master_ >= 0 && !slavePath_.empty(); }
  int master() const { return master_; }
  const std::string& slavePath() const { return slavePath_; }

  // A descriptor on the slave, closed with the pair.
  int OpenSlave() {
    int fd = ::open(slavePath_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0 && opened_count_ < kMaxOpened) opened_[opened_count_++] = fd;
    return fd;
  }

  void CloseMaster() {
    if (master_ >= 0) ::close(master_);
    master_ = -1;
  }

  void WriteMaster(std::string_view bytes) const {
    while (!bytes.empty()) {
      ssize_t n = ::write(master_, bytes.data(), bytes.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return;
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
  }

  // What the far end has received: reads until `want` bytes came or nothing
  // more arrives within quietMs.
  std::string ReadMaster(std::size_t want, int quietMs = 500) const {
    std::string out;
    while (out.size() < want) {
      pollfd p{master_, POLLIN, 0};
      if (::poll(&p, 1, quietMs) <= 0) break;
      char buffer[4096];
      ssize_t n = ::read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      out.append(buffer, static_cast<std::size_t>(n));
    }
    return out;
  }

  // What the far end has received up to and including the first `text`, or
  // everything that came within timeoutMs when it never did. Bytes the other
  // side wrote reach the master a little later; on a loaded machine that can
  // be longer than any short quiet period.
  std::string ReadMasterUntil(std::string_view text, int timeoutMs = 5000) const {
    std::string out;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (out.find(text) == std::string::npos) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) break;
      pollfd p{master_, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
      char buffer[4096];
      ssize_t n = ::read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      out.append(buffer, static_cast<std::size_t>(n));
    }
    return out;
  }

  // Everything the far end can read right now (waits briefly for stragglers).
  std::string DrainMaster(int quietMs = 50) const { return ReadMaster(static_cast<std::size_t>(-1), quietMs); }

 private:
  static constexpr int kMaxOpened = 8;
  int master_ = -1;
  std::string slavePath_;
  int opened_[kMaxOpened] = {};
  int opened_count_ = 0;
};

// Reads what a line has received until `count` bytes came or timeoutMs passed,
// waiting on fd (where the line's bytes arrive) between reads.
template <typename Line>
std::string ReceiveFromLine(Line& line, int fd, std::size_t count, int timeoutMs = 5000) {
  std::string got;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (got.size() < count && std::chrono::steady_clock::now() < deadline) {
    int c = line.ReadChar();
    if (c < 0) {
      pollfd p{fd, POLLIN, 0};
      ::poll(&p, 1, 10);
      continue;
    }
    got.push_back(static_cast<char>(c));
  }
  return got;
}

// A terminal's settings, read through any descriptor on it.
inline termios SettingsOf(int fd) {
  termios t{};
  ::tcgetattr(fd, &t);
  return t;
}

}  // namespace testsupport
