#include "platform/clock.h"

#include <cstdio>

namespace platform {

std::string DateText(const LocalTime& t) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d-%02d-%04d", t.month % 100, t.day % 100, t.year % 10000);
  return buffer;
}

std::string TimeText(const LocalTime& t) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", t.hour % 100, t.minute % 100, t.second % 100);
  return buffer;
}

std::int32_t SecondsOfDay(const LocalTime& t) { return t.hour * 3600 + t.minute * 60 + t.second; }

}  // namespace platform
