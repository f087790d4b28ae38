// A virtual clock for tests: it moves only when the program waits, so a test
// runs minutes of session time in milliseconds.
#pragma once

#include <cstdint>

#include "platform/clock.h"

namespace platform::fake {

class FakeClock : public Clock {
 public:
  // Starts at the given local date and time (default 12-23-2026 10:15:00).
  explicit FakeClock(LocalTime start = LocalTime{2026, 12, 23, 10, 15, 0, 0});

  LocalTime Now() override;
  std::int64_t MonotonicMs() override { return monotonicMs_; }

  // Time passes: both clocks move on.
  void Advance(std::int64_t ms) {
    nowMs_ += ms;
    monotonicMs_ += ms;
  }
  // Both clocks jump to t (for setting a test up).
  void Set(LocalTime t);
  // Only the wall clock jumps, as when it is set (a daylight-saving change, an
  // NTP step); the monotonic clock keeps counting as before.
  void StepWallClock(std::int64_t ms) { nowMs_ += ms; }
  std::int64_t nowMs() const { return nowMs_; }

 private:
  std::int64_t nowMs_ = 0;        // milliseconds since 01-01-1970 00:00:00 local
  std::int64_t monotonicMs_ = 0;  // equal to nowMs_ until the wall clock is stepped
};

}  // namespace platform::fake
