// The kit's time accounting: minutes in the door, since logon, and left.
// Declared in input_field.h.
#include <algorithm>

#include "doorkit/input_field.h"

namespace lintrove {

namespace {

// Minutes in the door by the wall clock, 1440 added when it has passed midnight.
int WallMinutesInDoor(const DoorSession& s, const platform::LocalTime& now) {
  int nowMinute = now.hour * 60 + now.minute;
  if (nowMinute < s.doorStartMinute) nowMinute += 1440;
  return nowMinute - s.doorStartMinute;
}

}  // namespace

void AccountTime(Door& door) {
  DoorSession& s = door.session;
  platform::Clock& clock = door.platform.clock;
  int inDoor = WallMinutesInDoor(s, clock.Now());
  if (s.doorStartMs >= 0) {
    // The wall clock's minutes run at most one ahead of the whole minutes
    // really passed (the door started late in its minute). Anything else means
    // the clock was set (a daylight-saving change, an NTP step): a clock set
    // back would otherwise count as a day gone by and end the call, so the
    // minutes really passed count instead.
    const auto passed = static_cast<int>((clock.MonotonicMs() - s.doorStartMs) / 60000);
    if (inDoor < passed || inDoor > passed + 1) inDoor = passed;
  }
  s.nowMinute = static_cast<std::int16_t>(s.doorStartMinute + inDoor);
  s.minutesInDoor = static_cast<std::int16_t>(inDoor);
  int used = s.nowMinute - s.logonMinute;
  if (used < 0) used += 1440;
  s.minutesUsed = static_cast<std::int16_t>(used);
  int left = s.minutesLeftAtStart - s.timeAdjustment - s.minutesInDoor;
  s.minutesLeft = static_cast<std::int16_t>(std::max(left, 0));
}

}  // namespace lintrove
