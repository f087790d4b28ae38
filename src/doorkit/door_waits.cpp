// The kit's waits: whole seconds, each counted as 18 ticks of the PC clock.
#include <algorithm>
#include <cstdint>

#include "doorkit/door.h"
#include "platform/clock.h"

namespace lintrove {
namespace {

constexpr int kTicksPerSecond = 18;
constexpr int kKeyCheckMs = 55;  // about one tick

}  // namespace

void WaitSeconds(Door& door, int seconds) {
  if (seconds <= 0) return;
  door.platform.waiter.Sleep(platform::TicksToMs(seconds * kTicksPerSecond));
}

void WaitSecondsOrKey(Door& door, int seconds) {
  if (seconds <= 0) return;
  platform::Platform& p = door.platform;
  const std::int64_t end = p.clock.MonotonicMs() + platform::TicksToMs(seconds * kTicksPerSecond);
  for (;;) {
    if (!p.keyboard.ReadKey().empty()) return;
    if (p.waiter.TerminationRequested()) return;
    const std::int64_t left = end - p.clock.MonotonicMs();
    if (left <= 0) return;
    // Characters from the caller do not end this wait; while some are waiting
    // WaitForInput would return at once, so the keyboard is looked at once a
    // tick in between short sleeps instead.
    if (p.line.IsOpen() && p.line.CharsWaiting()) {
      p.waiter.Sleep(static_cast<int>(std::min<std::int64_t>(left, kKeyCheckMs)));
    } else {
      p.waiter.WaitForInput(static_cast<int>(left));
    }
  }
}

}  // namespace lintrove
