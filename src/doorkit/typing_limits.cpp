// The bounds on what one caller's typing may cost: the key bucket and the bell rate.
#include "doorkit/typing_limits.h"

#include <algorithm>

#include "doorkit/serial_port.h"
#include "doorkit/sysop_log.h"

namespace lintrove {

bool TakeTypedKey(Door& door) {
  TypingLimits& t = door.typing;
  const std::int64_t now = door.platform.clock.MonotonicMs();
  if (!t.bucketStarted) {
    t.bucketStarted = true;
    t.keys = kTypeAheadKeys;
    t.refilledAtMs = now;
  }
  // Whole keys gained since the last refill; the part of a key is kept.
  const std::int64_t gained = std::max<std::int64_t>(now - t.refilledAtMs, 0) * kTypedKeysPerSecond / 1000;
  if (gained > 0) {
    t.keys = std::min(kTypeAheadKeys, t.keys + gained);
    t.refilledAtMs += gained * 1000 / kTypedKeysPerSecond;
  }
  if (t.keys == kTypeAheadKeys) t.refilledAtMs = now;  // a full bucket saves nothing up
  if (t.keys > 0) {
    --t.keys;
    return true;
  }
  SerialPurgeInput(door);
  if (!t.floodLogged) {
    t.floodLogged = true;
    LogLimit(door, "the caller typed far ahead of the door: keys past " + std::to_string(kTypeAheadKeys) +
                       " and " + std::to_string(kTypedKeysPerSecond) + " a second are dropped");
  }
  return false;
}

bool BellsLeft(Door& door) {
  TypingLimits& t = door.typing;
  const std::int64_t now = door.platform.clock.MonotonicMs();
  if (t.bellsInSecond == 0 || now - t.bellSecondStartMs >= 1000) {
    t.bellSecondStartMs = now;
    t.bellsInSecond = 0;
  }
  return t.bellsInSecond < kBellsPerSecond;
}

bool TakeBell(Door& door) {
  if (!BellsLeft(door)) return false;
  ++door.typing.bellsInSecond;
  return true;
}

}  // namespace lintrove
