// How a run ends. EndSession and ReportErrorAndAbort throw SessionOver, which
// unwinds to the entry point that turns it into the exit code. It is not derived
// from std::exception so that no generic handler swallows it.
#pragma once

#include <cstdint>
#include <string>

namespace lintrove {

struct SessionOver {
  int exitCode = 0;
};

// A fault the kit or the game raises itself under an error-table number
// (reading past the end of a file is 62, a bad record number 63, ...).
struct DoorFault {
  std::int16_t number = 0;
  std::string what;
};

}  // namespace lintrove
