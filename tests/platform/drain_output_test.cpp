// Waiting for sent bytes to leave before the line is given back: a socket's
// send queue and a pipe are watched until their reader has taken everything,
// and the wait ends at its limit when nobody reads.
#include "platform/posix/fd_io.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace {

enum class Kind { SocketPair, Pipe };

struct Ends {
  int write = -1;
  int read = -1;
};

Ends Open(Kind kind) {
  int fds[2] = {-1, -1};
  if (kind == Kind::SocketPair) {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) return {};
    return {fds[0], fds[1]};
  }
  if (::pipe(fds) != 0) return {};
  return {fds[1], fds[0]};
}

const struct {
  const char* name;
  Kind kind;
} kKinds[] = {{"socket", Kind::SocketPair}, {"pipe", Kind::Pipe}};

const std::string kFarewell(300, 'x');

TEST(DrainOutput, ReturnsOnceTheReaderHasTakenEverything) {
  for (const auto& c : kKinds) {
    SCOPED_TRACE(c.name);
    Ends ends = Open(c.kind);
    ASSERT_GE(ends.write, 0);
    ASSERT_EQ(::write(ends.write, kFarewell.data(), kFarewell.size()), static_cast<ssize_t>(kFarewell.size()));
    std::atomic<std::size_t> taken{0};
    std::thread reader([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));  // a BBS a little behind
      char buffer[64];
      while (taken < kFarewell.size()) {
        const ssize_t n = ::read(ends.read, buffer, sizeof buffer);
        if (n <= 0) break;
        taken += static_cast<std::size_t>(n);
      }
    });
    const auto start = std::chrono::steady_clock::now();
    platform::posix::DrainOutput(ends.write, 10000);
    // What the reader has not taken when the wait ends: the reader may still be
    // counting its last read, but nothing may be left in the queue.
    int unread = -1;
    ASSERT_EQ(::ioctl(ends.read, FIONREAD, &unread), 0);
    EXPECT_EQ(unread, 0) << "the wait ended before the reader had everything";
    // The reader starts 100 ms late (counted from before this clock started).
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50)) << "it did not wait";
    reader.join();
    EXPECT_EQ(taken.load(), kFarewell.size());
    ::close(ends.write);
    ::close(ends.read);
  }
}

TEST(DrainOutput, EndsAtItsLimitWhenNobodyReads) {
  for (const auto& c : kKinds) {
    SCOPED_TRACE(c.name);
    Ends ends = Open(c.kind);
    ASSERT_GE(ends.write, 0);
    ASSERT_EQ(::write(ends.write, kFarewell.data(), kFarewell.size()), static_cast<ssize_t>(kFarewell.size()));
    const auto start = std::chrono::steady_clock::now();
    platform::posix::DrainOutput(ends.write, 100);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100)) << "it did not wait";
    int queued = 0;
    ASSERT_EQ(::ioctl(ends.read, FIONREAD, &queued), 0);
    EXPECT_EQ(queued, static_cast<int>(kFarewell.size())) << "nothing was taken meanwhile";
    ::close(ends.write);
    ::close(ends.read);
  }
}

}  // namespace
