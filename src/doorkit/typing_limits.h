// What one caller's typing may cost the door. Every key the caller sends is
// answered with output (an echo, a redrawn prompt, a bell), so a caller who
// floods the line would make the door send many times what he sends. Keys are
// taken from a bucket that holds a pasted screenful and fills at a fast
// typist's rate; a key past it is dropped with all the type-ahead behind it.
// Bells ring at most a few times a second. Both count on the session's clock.
#pragma once

#include <cstdint>

#include "doorkit/door.h"

namespace lintrove {

// Keys the bucket holds (a paste of a whole answer field with its twenty
// wrapped lines fits), and the keys a second it gains back.
inline constexpr std::int64_t kTypeAheadKeys = 4096;
inline constexpr std::int64_t kTypedKeysPerSecond = 50;
inline constexpr int kBellsPerSecond = 3;

// True when a key just received from the caller may be acted upon. Otherwise
// the key and the caller's type-ahead are dropped, and the first time in a
// session the sysop's log says so.
bool TakeTypedKey(Door& door);

// Whether a bell may go to the caller now; TakeBell also counts it.
bool BellsLeft(Door& door);
bool TakeBell(Door& door);

}  // namespace lintrove
