// The door as a function: runs one whole session on the given platform and
// returns the process exit code. main() builds the real platform and calls it;
// tests call it with the fake platform.
#pragma once

#include <string>

#include "platform/platform.h"

namespace app {

int RunDoor(platform::Platform& platform);
// RunDoor for an entry point: an exception that escapes it gives exit status 1
// and its text in failure, so that the entry point puts its terminals back
// before it says what went wrong.
int RunDoorCatchingFailure(platform::Platform& platform, std::string& failure);

}  // namespace app
