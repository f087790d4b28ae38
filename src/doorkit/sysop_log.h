// The sysop's log, VELMORATHANE.LOG in the installation: one line when a
// session starts, one when it ends, and one for every error naming the file,
// the operation and the system's reason in words. LNTROV.ERR keeps its own
// terse line beside it. Past a size limit the log is renamed to
// VELMORATHANE.LOG.1 (replacing the older one) and a new one begun. Nothing
// from the caller's password is ever written here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "doorkit/door.h"
#include "platform/clock.h"

namespace lintrove {

inline constexpr const char* kSysopLogName = "VELMORATHANE.LOG";
inline constexpr std::int64_t kSysopLogLimit = 256 * 1024;
// The most of one outside text (a name, a path, a reason) a line quotes.
inline constexpr std::size_t kLongestLoggedText = 160;

// "normal", "carrier lost", "time up", "inactivity", "sysop", "error".
std::string_view SessionEndingName(SessionEnding ending);
// "DOOR.SYS", "DORINFOx.DEF", ...; "none" for a local session.
std::string_view DropFileKindName(DropFileKind kind);
// Which line the caller is on and how the door came to it, as the line choice
// noted it (door.serial.lineHow); "not chosen yet" before the choice.
std::string CallerLineText(const Door& door);

// The lines, without their line end. Texts from outside (the caller's name, a
// path) are quoted, with control characters and quotes replaced, so that one
// entry is always one line, and cut at kLongestLoggedText, marked
// `"..."(cut, N bytes)`.
std::string SysopLogStartLine(const Door& door, const platform::LocalTime& when);
std::string SysopLogEndLine(const Door& door, const platform::LocalTime& when);
// errorNumber 0: a refusal with no number in the error table.
std::string SysopLogErrorLine(const Door& door, const platform::LocalTime& when, std::int16_t errorNumber,
                              const std::string& file, const std::string& operation, const std::string& reason);

// A limit the caller's input ran into (a telnet negotiation that would not
// end, typing far ahead of the door), said once when it is first hit.
std::string SysopLogLimitLine(const Door& door, const platform::LocalTime& when, const std::string& what);

// Appends one line (CR LF added) to the log at path; when the log has reached
// limit bytes it is first renamed to path + ".1".
void AppendSysopLog(const std::string& path, std::string_view line, std::int64_t limit = kSysopLogLimit);

// Write to the installation's log; a log that cannot be written is passed by,
// since the run must go on or end as it would without it.
void LogSessionStart(Door& door);
void LogSessionEnd(Door& door);
void LogLimit(Door& door, const std::string& what);
// Logs every notice the caller's line has waiting (Line::TakeNotice).
void LogLineNotices(Door& door);
// The error line for the fault noted in door.run (or, when none was noted,
// the error table's text for the number); the note is cleared.
void LogError(Door& door, std::int16_t errorNumber);
// Notes a failure for the next LogError: FileError by its file, operation and
// reason; DoorFault and other exceptions by their text.
void NoteException(Door& door, const std::exception_ptr& error);
void NoteError(Door& door, const std::string& file, const std::string& operation, const std::string& reason);

}  // namespace lintrove
