// The machine's local clock.
#pragma once

#include "platform/clock.h"

namespace platform::posix {

class RealClock : public Clock {
 public:
  LocalTime Now() override;
  std::int64_t MonotonicMs() override;
};

}  // namespace platform::posix
