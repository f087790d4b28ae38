// The kit's time accounting: minutes in the door, since logon, and left.
#include <algorithm>

#include "doorkit/input_field.h"

namespace lintrove {

void AccountTime(Door& door) {
  DoorSession& s = door.session;
  platform::LocalTime now = door.platform.clock.Now();
  int nowMinute = now.hour * 60 + now.minute;
  if (nowMinute < s.doorStartMinute) nowMinute += 1440;
  s.nowMinute = static_cast<std::int16_t>(nowMinute);
  s.minutesInDoor = static_cast<std::int16_t>(s.nowMinute - s.doorStartMinute);
  int used = s.nowMinute - s.logonMinute;
  if (used < 0) used += 1440;
  s.minutesUsed = static_cast<std::int16_t>(used);
  int left = s.minutesLeftAtStart - s.timeAdjustment - s.minutesInDoor;
  s.minutesLeft = static_cast<std::int16_t>(std::max(left, 0));
}

}  // namespace lintrove
