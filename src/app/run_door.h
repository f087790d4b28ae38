// The door as a function: runs one whole session on the given platform and
// returns the process exit code. main() builds the real platform and calls it;
// tests call it with the fake platform.
#pragma once

#include "platform/platform.h"

namespace app {

int RunDoor(platform::Platform& platform);

}  // namespace app
