#include "platform/null/null_platform.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <thread>

namespace platform::null {

LocalTime SystemClock::Now() {
  const std::time_t now = std::time(nullptr);
  const std::tm local = *std::localtime(&now);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, 0};
}

std::int64_t SystemClock::MonotonicMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void NoWaiter::Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

std::optional<std::string> ProcessEnvironment::Get(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

}  // namespace platform::null
