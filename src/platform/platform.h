// The bundle of platform services handed to the door. Passed in, never global.
#pragma once

#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/keyboard.h"
#include "platform/line.h"
#include "platform/line_probe.h"
#include "platform/local_console.h"
#include "platform/shell.h"
#include "platform/waiter.h"

namespace platform {

struct Platform {
  Clock& clock;
  LocalConsole& console;
  Keyboard& keyboard;
  Line& line;
  Waiter& waiter;
  Shell& shell;
  Environment& environment;
  LineProbe& lineProbe;
};

}  // namespace platform
