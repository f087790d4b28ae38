// The two ways out: EndSession (farewell, drop file written back, line closed)
// and ReportErrorAndAbort (banner, one line in LNTROV.ERR, no drop file). Both
// end the run by throwing SessionOver to the entry point.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

#include "doorkit/door.h"
#include "doorkit/session_over.h"
#include "platform/clock.h"

namespace lintrove {

// mode "Y": with the farewell lines; "N": silent. Exit status 0.
[[noreturn]] void EndSession(Door& door, const std::string& mode);
// Exit status non-zero. Before the game is under way, a caller on a line the
// door can reach is told kNotSetUpText first.
[[noreturn]] void ReportErrorAndAbort(Door& door, std::int16_t errorNumber, std::int16_t location);
// The same with what failed and why ("/dev/ttyS0: No such file or directory"),
// shown under the error text and added to the log line.
[[noreturn]] void ReportErrorAndAbort(Door& door, std::int16_t errorNumber, std::int16_t location,
                                      const std::string& detail);

// A module's error trap: turns the exception in flight (FileError, DoorFault,
// bad_alloc, ...) into the error table's number and reports it at location.
// SessionOver passes through untouched.
[[noreturn]] void ReportCurrentException(Door& door, std::int16_t location);

// The one plain line a caller gets when the door cannot start.
inline constexpr const char* kNotSetUpText = "This door is not set up right. The sysop has been told.";
// Sends it (once) when start-up is not over and the line is open, or is one
// the command line names outright (standard input and output, a socket),
// which is opened for it. Over an ANSI screen the door has drawn, the line is
// drawn on row 23, cleared first.
void TellCallerStartFailed(Door& door);

// The error log, in the current directory, and its one line per fatal error:
// "Lintrove: ERROR #  53  in Line 0  ON 12-23-2026 AT 10:15:00" + CR LF; a
// detail follows the time after ": ".
inline constexpr const char* kErrorLogName = "LNTROV.ERR";
std::string ErrorLogLine(std::int16_t errorNumber, std::int16_t location, const platform::LocalTime& when,
                         const std::string& detail = {});

// The farewell lines' padding without ANSI: half of 80 minus the plain length
// (cut to 78), rounded to the nearest whole number, halves to the even one.
int FarewellPad(std::size_t plainLength);

}  // namespace lintrove
