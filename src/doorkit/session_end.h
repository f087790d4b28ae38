// The two ways out: EndSession (farewell, drop file written back, line closed)
// and ReportErrorAndAbort (banner, one line in LNTROV.ERR, no drop file). Both
// end the run by throwing SessionOver to the entry point.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

#include "doorkit/door.h"
#include "doorkit/session_over.h"

namespace lintrove {

// mode "Y": with the farewell lines; "N": silent. Exit status 0.
[[noreturn]] void EndSession(Door& door, const std::string& mode);
// Exit status non-zero.
[[noreturn]] void ReportErrorAndAbort(Door& door, std::int16_t errorNumber, std::int16_t location);

// A module's error trap: turns the exception in flight (FileError, DoorFault,
// bad_alloc, ...) into the error table's number and reports it at location.
// SessionOver passes through untouched.
[[noreturn]] void ReportCurrentException(Door& door, std::int16_t location);

}  // namespace lintrove
