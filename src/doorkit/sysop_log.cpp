// The sysop's log: its lines, its size bound and the kit's entries.
#include "doorkit/sysop_log.h"

#include <cstdio>

#include "doorkit/dropfile/drop_files.h"
#include "doorkit/error_table.h"
#include "doorkit/session_over.h"
#include "platform/files.h"

namespace lintrove {
namespace {

std::string Stamp(const platform::LocalTime& t) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year % 10000, t.month % 100, t.day % 100,
                t.hour % 100, t.minute % 100, t.second % 100);
  return text;
}

// A text from outside, quoted: a control character or a quote inside it
// becomes "?" so it can neither end the entry nor fake another. A text longer
// than kLongestLoggedText is cut there and marked with its length, so that
// one huge name can neither make a line unreadable nor rotate the log away.
std::string Quoted(std::string_view text) {
  const bool cut = text.size() > kLongestLoggedText;
  std::string out = "\"";
  for (char c : cut ? text.substr(0, kLongestLoggedText) : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    out += u < 32 || u == 127 || c == '"' ? '?' : c;
  }
  out += '"';
  if (cut) out += "(cut, " + std::to_string(text.size()) + " bytes)";
  return out;
}

std::string Head(const Door& door, const platform::LocalTime& when, std::string_view what) {
  const DoorSession& s = door.session;
  return Stamp(when) + " node " + std::to_string(s.nodeNumber) + " " + std::string(what) + " caller=" +
         Quoted(s.userFullName);
}

std::string DropFileText(const DoorSession& s) {
  if (s.dropFileKind == DropFileKind::None) return " drop=none";
  return " drop=" + Quoted(s.dropFilePath) + " kind=" + std::string(DropFileKindName(s.dropFileKind));
}

}  // namespace

std::string_view SessionEndingName(SessionEnding ending) {
  switch (ending) {
    case SessionEnding::Normal:
      return "normal";
    case SessionEnding::CarrierLost:
      return "carrier lost";
    case SessionEnding::TimeUp:
      return "time up";
    case SessionEnding::Inactivity:
      return "inactivity";
    case SessionEnding::Sysop:
      return "sysop";
    case SessionEnding::Error:
      return "error";
  }
  return "error";
}

std::string_view DropFileKindName(DropFileKind kind) {
  if (kind == DropFileKind::DorinfoDef) return "DORINFOx.DEF";
  for (const dropfile::Format& format : dropfile::Formats()) {
    if (format.kind == kind) return format.fileName;
  }
  return "none";
}

std::string CallerLineText(const Door& door) {
  return door.serial.lineHow.empty() ? "not chosen yet" : door.serial.lineHow;
}

std::string SysopLogStartLine(const Door& door, const platform::LocalTime& when) {
  const DoorSession& s = door.session;
  std::string line = Head(door, when, "START");
  if (!s.playerName.empty() && s.playerName != s.userFullName) line += " player=" + Quoted(s.playerName);
  line += DropFileText(s) + " line=" + Quoted(CallerLineText(door)) + " minutes-left=" + std::to_string(s.minutesLeft);
  line += " home=" + Quoted(door.run.installation) + " found=" + Quoted(door.run.installationReason);
  return line;
}

std::string SysopLogEndLine(const Door& door, const platform::LocalTime& when) {
  const DoorSession& s = door.session;
  std::string line = Head(door, when, "END") + " ended=" + Quoted(SessionEndingName(door.run.ending));
  if (!door.run.endingCause.empty()) line += " cause=" + Quoted(door.run.endingCause);
  return line + " minutes-left=" + std::to_string(s.minutesLeft) + DropFileText(s);
}

std::string SysopLogErrorLine(const Door& door, const platform::LocalTime& when, std::int16_t errorNumber,
                              const std::string& file, const std::string& operation, const std::string& reason) {
  std::string line = Head(door, when, "ERROR");
  if (errorNumber != 0) line += " error=" + std::to_string(errorNumber);
  if (!file.empty()) line += " file=" + Quoted(file);
  if (!operation.empty()) line += " operation=" + Quoted(operation);
  return line + " reason=" + Quoted(reason);
}

std::string SysopLogLimitLine(const Door& door, const platform::LocalTime& when, const std::string& what) {
  return Head(door, when, "LIMIT") + " what=" + Quoted(what);
}

void AppendSysopLog(const std::string& path, std::string_view line, std::int64_t limit) {
  if (platform::FileExists(path) && platform::FileSize(path) >= limit) platform::RenameFile(path, path + ".1");
  platform::AppendFile(path, std::string(line) + "\r\n");
}

namespace {

template <typename MakeLine>
void Log(Door& door, MakeLine&& makeLine) {
  try {
    AppendSysopLog(kSysopLogName, makeLine(door.platform.clock.Now()));
  } catch (...) {
  }
}

}  // namespace

void LogSessionStart(Door& door) {
  Log(door, [&](const platform::LocalTime& now) { return SysopLogStartLine(door, now); });
}

void LogSessionEnd(Door& door) {
  Log(door, [&](const platform::LocalTime& now) { return SysopLogEndLine(door, now); });
}

void LogLimit(Door& door, const std::string& what) {
  Log(door, [&](const platform::LocalTime& now) { return SysopLogLimitLine(door, now, what); });
}

void LogLineNotices(Door& door) {
  for (std::string notice = door.platform.line.TakeNotice(); !notice.empty();
       notice = door.platform.line.TakeNotice()) {
    LogLimit(door, notice);
  }
}

void LogError(Door& door, std::int16_t errorNumber) {
  RunRecord& run = door.run;
  const std::string reason = run.errorReason.empty() ? ErrorText(errorNumber) : run.errorReason;
  Log(door, [&](const platform::LocalTime& now) {
    return SysopLogErrorLine(door, now, errorNumber, run.errorFile, run.errorOperation, reason);
  });
  NoteError(door, "", "", "");
}

void NoteError(Door& door, const std::string& file, const std::string& operation, const std::string& reason) {
  door.run.errorFile = file;
  door.run.errorOperation = operation;
  door.run.errorReason = reason;
}

void NoteException(Door& door, const std::exception_ptr& error) {
  if (!error) return;
  try {
    std::rethrow_exception(error);
  } catch (const platform::FileError& e) {
    NoteError(door, e.path(), e.operation(), e.reason());
  } catch (const DoorFault& e) {
    NoteError(door, "", "", e.what);
  } catch (const std::bad_alloc&) {
    NoteError(door, "", "", "out of memory");
  } catch (const std::exception& e) {
    NoteError(door, "", "", e.what());
  } catch (...) {
    NoteError(door, "", "", "an unexpected failure");
  }
}

}  // namespace lintrove
