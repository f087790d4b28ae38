// The platform with nobody on it, as the admin tool's doctor runs the door's
// start-up pieces on it: nothing arrives or leaves, the clock runs and the
// environment is the process's.
#include "platform/null/null_platform.h"

#include <gtest/gtest.h>

namespace platform::null {
namespace {

TEST(NullPlatform, NoCallerIsEverThere) {
  NullPlatform nobody("DOOR.CFG /FD", "/opt/door/velmorathane");
  Platform& p = nobody.platform();
  EXPECT_FALSE(p.line.Open(RequestFor(LineKind::StandardHandles)));
  EXPECT_FALSE(p.line.IsOpen());
  EXPECT_FALSE(p.line.CharsWaiting());
  EXPECT_EQ(p.line.ReadChar(), -1);
  EXPECT_FALSE(p.line.Send("hello"));
  EXPECT_FALSE(p.line.CarrierGone());
  EXPECT_EQ(p.keyboard.ReadKey(), "");
  EXPECT_FALSE(p.lineProbe.IsConnectedStreamSocket(0));
  EXPECT_FALSE(p.lineProbe.StandardHandlesAreSysopTerminal());
  EXPECT_FALSE(p.waiter.TerminationRequested());
  EXPECT_EQ(p.environment.CommandTail(), "DOOR.CFG /FD");
  EXPECT_EQ(p.environment.ProgramPath(), "/opt/door/velmorathane");
}

TEST(NullPlatform, TheClockRunsAndTheEnvironmentIsTheProcesss) {
  NullPlatform nobody("", "");
  Platform& p = nobody.platform();
  const std::int64_t before = p.clock.MonotonicMs();
  p.waiter.Sleep(20);
  EXPECT_GE(p.clock.MonotonicMs() - before, 20);
  const LocalTime now = p.clock.Now();
  EXPECT_GE(now.month, 1);
  EXPECT_LE(now.month, 12);
  EXPECT_GE(now.day, 1);
  EXPECT_LE(now.day, 31);
  EXPECT_TRUE(p.environment.Get("PATH").has_value());
  EXPECT_FALSE(p.environment.Get("VELMORATHANE_NO_SUCH_VARIABLE_SET").has_value());
}

}  // namespace
}  // namespace platform::null
