// Velmorathane's entry: start-up, the main menu loop and the leaving path.
#pragma once

#include "doorkit/door.h"

namespace velmorathane {

// Runs the whole game; never returns (the run ends in EndSession or ReportErrorAndAbort).
[[noreturn]] void GameMain(lintrove::Door& door);

}  // namespace velmorathane
