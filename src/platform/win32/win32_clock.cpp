#include "platform/win32/win32_clock.h"

#include "platform/win32/windows_headers.h"

namespace platform::win32 {

LocalTime Win32Clock::Now() {
  SYSTEMTIME t{};
  ::GetLocalTime(&t);
  return LocalTime{t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds};
}

std::int64_t Win32Clock::MonotonicMs() { return static_cast<std::int64_t>(::GetTickCount64()); }

}  // namespace platform::win32
