// The wall clock as the door sees it: local date and time, and a monotonic
// millisecond counter for measuring waits.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

struct LocalTime {
  int year = 1980;
  int month = 1;  // 1-12
  int day = 1;    // 1-31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual LocalTime Now() = 0;
  // Milliseconds on a clock that never jumps; only differences mean anything.
  virtual std::int64_t MonotonicMs() = 0;
};

// "MM-DD-YYYY"
std::string DateText(const LocalTime& t);
// "HH:MM:SS"
std::string TimeText(const LocalTime& t);
// hours * 3600 + minutes * 60 + seconds
std::int32_t SecondsOfDay(const LocalTime& t);

// The PC clock ticks about 18.2 times a second; the door's waits are counted in
// ticks (a wait of n seconds is n * 18 ticks).
constexpr double kTicksPerSecond = 1193180.0 / 65536.0;
constexpr int TicksToMs(int ticks) { return static_cast<int>(ticks * 1000.0 / kTicksPerSecond + 0.5); }

}  // namespace platform
