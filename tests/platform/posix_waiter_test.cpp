#include "platform/posix/posix_waiter.h"

#include <gtest/gtest.h>

#include <csignal>
#include <thread>

#include "platform/fake/fake_platform.h"
#include "platform/posix/posix_line.h"
#include "platform/posix/real_clock.h"
#include "platform/posix/signals.h"
#include "pty_pair.h"

namespace platform::posix {
namespace {

using testsupport::PtyPair;

// A waiter over a serial line on a pseudo-terminal; the master is the caller.
class WaiterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pty.ok());
    environment.variables["VELMORATHANE_PORT1"] = pty.slavePath();
    ASSERT_TRUE(line.Open(RequestFor(LineKind::SerialPort, 1)));
  }
  void TearDown() override { ClearTerminationRequest(); }

  // Milliseconds a call took.
  template <typename F>
  std::int64_t Timed(F&& f) {
    std::int64_t start = clock.MonotonicMs();
    f();
    return clock.MonotonicMs() - start;
  }

  // Sends SIGTERM to the process once the test thread is likely blocked.
  std::thread TerminateSoon() {
    return std::thread([] {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      ::kill(::getpid(), SIGTERM);
    });
  }

  PtyPair pty;
  fake::FakeEnvironment environment;
  PosixLine line{environment};
  RealClock clock;
  PosixWaiter waiter{{&line}, clock};
};

TEST_F(WaiterTest, WakesAsSoonAsTheCallerTypes) {
  pty.WriteMaster("y");
  EXPECT_LT(Timed([&] { waiter.WaitForInput(10000); }), 1000);
  EXPECT_EQ(line.ReadChar(), 'y');
}

TEST_F(WaiterTest, DoesNotWaitWhileReceivedBytesAreUnread) {
  pty.WriteMaster("ab");
  waiter.WaitForInput(10000);
  EXPECT_EQ(line.ReadChar(), 'a');
  // 'b' was read along with 'a' and is held by the line, invisible to poll().
  pollfd p{line.backend()->readFd(), POLLIN, 0};
  ASSERT_EQ(::poll(&p, 1, 0), 0);
  EXPECT_LT(Timed([&] { waiter.WaitForInput(10000); }), 1000);
  EXPECT_EQ(line.ReadChar(), 'b');
}

TEST_F(WaiterTest, TimesOutWhenNothingHappens) {
  std::int64_t took = Timed([&] { waiter.WaitForInput(30); });
  EXPECT_GE(took, 29);
  EXPECT_LT(took, 1000);
  EXPECT_FALSE(waiter.TerminationRequested());
}

TEST_F(WaiterTest, TerminationWakesTheWaitAndCountsAsCarrierLoss) {
  std::thread sender = TerminateSoon();
  std::int64_t took = Timed([&] { waiter.WaitForInput(20000); });
  sender.join();
  EXPECT_LT(took, 10000);
  EXPECT_TRUE(waiter.TerminationRequested());
  EXPECT_TRUE(line.CarrierGone());
  // Once asked to end, waiting returns at once.
  EXPECT_LT(Timed([&] { waiter.WaitForInput(20000); }), 1000);
  EXPECT_LT(Timed([&] { waiter.Sleep(20000); }), 1000);
}

TEST_F(WaiterTest, SleepIgnoresInputButNotTermination) {
  pty.WriteMaster("z");
  EXPECT_GE(Timed([&] { waiter.Sleep(60); }), 59);
  std::thread sender = TerminateSoon();
  std::int64_t took = Timed([&] { waiter.Sleep(20000); });
  sender.join();
  EXPECT_LT(took, 10000);
  EXPECT_TRUE(waiter.TerminationRequested());
}

TEST_F(WaiterTest, TerminalResizeWakesTheWaitAndCallsTheHandlerOnce) {
  int resizes = 0;
  waiter.SetResizeHandler([&] { ++resizes; });
  ::raise(SIGWINCH);
  EXPECT_LT(Timed([&] { waiter.WaitForInput(10000); }), 1000);
  EXPECT_EQ(resizes, 1);
  waiter.WaitForInput(0);
  EXPECT_EQ(resizes, 1);
  EXPECT_FALSE(waiter.TerminationRequested());
}

TEST_F(WaiterTest, HangUpSignalIsATerminationToo) {
  ::raise(SIGHUP);
  EXPECT_TRUE(waiter.TerminationRequested());
  EXPECT_TRUE(line.CarrierGone());
}

}  // namespace
}  // namespace platform::posix
