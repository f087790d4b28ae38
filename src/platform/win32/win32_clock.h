// The machine's local clock on Windows.
#pragma once

#include "platform/clock.h"

namespace platform::win32 {

class Win32Clock : public Clock {
 public:
  LocalTime Now() override;
  std::int64_t MonotonicMs() override;
};

}  // namespace platform::win32
