// The line-file readers' shared pieces: splitting, the number and time rules,
// the stored lines written back, and the CR LF writer.
#include "doorkit/dropfile/line_file.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <system_error>

#include "doorkit/session_end.h"
#include "doorkit/sysop_log.h"
#include "doorkit/text_utils.h"
#include "platform/files.h"

namespace lintrove::dropfile {
namespace {

const std::string kEmpty;

template <typename T>
T Clamped(std::int64_t value) {
  return static_cast<T>(std::clamp<std::int64_t>(value, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
}

constexpr char kCtrlZ = '\x1a';

}  // namespace

std::string ReadDropFileBytes(const std::string& path) {
  return platform::ReadFileRange(platform::ResolveFileName(path), 0, kDropFileReadLimit);
}

std::vector<std::string> SplitLines(std::string_view bytes, std::size_t maxLines) {
  std::vector<std::string> lines;
  std::size_t end = bytes.find(kCtrlZ);
  if (end != std::string_view::npos) bytes = bytes.substr(0, end);
  std::size_t pos = 0;
  while (pos < bytes.size() && lines.size() < maxLines) {
    std::size_t stop = bytes.find_first_of("\r\n", pos);
    if (stop == std::string_view::npos) {
      lines.emplace_back(bytes.substr(pos, kDropFileLineLimit));
      break;
    }
    lines.emplace_back(bytes.substr(pos, std::min(stop - pos, kDropFileLineLimit)));
    pos = stop + 1;
    if (bytes[stop] == '\r' && pos < bytes.size() && bytes[pos] == '\n') ++pos;
  }
  return lines;
}

const std::string& LineFile::Line(std::size_t n) const {
  if (n == 0 || n > lines_.size()) return kEmpty;
  return lines_[n - 1];
}

std::int16_t LineFile::Number16(std::size_t n) const { return dropfile::Number16(Line(n)); }
std::int32_t LineFile::Number32(std::size_t n) const { return dropfile::Number32(Line(n)); }

void CheckDropFileExists(Door& door, const std::string& path, std::int16_t location) {
  if (platform::FileExists(path)) return;
  platform::LocalConsole& console = door.platform.console;
  console.ClearAll();
  console.Beep();
  console.PutText(19, 20, "Error reading System File!!", 12);
  WaitSecondsOrKey(door, 3);
  NoteError(door, path, "cannot open", std::make_error_code(std::errc::no_such_file_or_directory).message());
  ReportErrorAndAbort(door, 53, location);
}

LineFile ReadLineFile(Door& door, const std::string& path, std::size_t maxLines, std::int16_t location, bool trim) {
  CheckDropFileExists(door, path, location);
  std::vector<std::string> lines = SplitLines(ReadDropFileBytes(path), maxLines);
  if (trim) {
    for (std::string& line : lines) line = Trim(line);
  }
  return LineFile(std::move(lines));
}

std::int16_t Number16(std::string_view text) { return Clamped<std::int16_t>(RoundHalfEven(NumericValue(text))); }
std::int32_t Number32(std::string_view text) { return Clamped<std::int32_t>(RoundHalfEven(NumericValue(text))); }

bool ApplyPortRule(DoorSession& session) {
  std::string_view text = session.comPortText;
  std::int16_t port = Number16(text.size() > 3 ? text.substr(3) : std::string_view());
  if (port < 1 || port > 15) {
    session.comPort = 0;
    session.localMode = 1;
    session.connectSpeed = "LOCAL";
    return false;
  }
  session.comPort = port;
  return true;
}

void ApplyLogonTimeRule(DoorSession& session) {
  std::string_view text = session.logonTimeText;
  std::string_view hours = text.substr(0, std::min<std::size_t>(2, text.size()));
  std::string_view minutes = text.size() > 2 ? text.substr(text.size() - 2) : text;
  session.logonMinute = Clamped<std::int16_t>(std::int64_t{Number16(hours)} * 60 + Number16(minutes));
}

void LogonTimeFromNow(Door& door) {
  door.session.logonTimeText = platform::TimeText(door.platform.clock.Now()).substr(0, 5);
  ApplyLogonTimeRule(door.session);
}

std::string TodayShortDate(Door& door) {
  std::string date = platform::DateText(door.platform.clock.Now());  // MM-DD-YYYY
  return date.substr(0, 6) + date.substr(8, 2);
}

void StoreLines(DoorSession& session, const LineFile& file, std::size_t count, std::initializer_list<std::size_t> lines) {
  session.dropFileLines.assign(count + 1, std::string());
  for (std::size_t n : lines) {
    if (n >= 1 && n <= count) session.dropFileLines[n] = file.Line(n);
  }
}

const std::string& StoredLine(const DoorSession& session, std::size_t n) {
  return n < session.dropFileLines.size() ? session.dropFileLines[n] : kEmpty;
}

std::string StoredNumber(const DoorSession& session, std::size_t n) {
  return PlainNumber(Number32(StoredLine(session, n)));
}

std::string YesNo(std::int16_t flag) { return IsOn(flag) ? "Y" : "N"; }

LineWriter& LineWriter::Add(std::string_view text) {
  bytes_.append(text.substr(0, kLongestWrittenLine));
  bytes_.append("\r\n");
  ++count_;
  return *this;
}

LineWriter& LineWriter::AddNumber(std::int64_t value) { return Add(PlainNumber(value)); }

std::string Left(std::string_view text, std::size_t n) { return std::string(text.substr(0, n)); }

std::string Mid(std::string_view text, std::size_t start, std::size_t n) {
  if (start == 0 || start > text.size()) return std::string();
  return std::string(text.substr(start - 1, n));
}

std::string Right(std::string_view text, std::size_t n) {
  return std::string(text.size() > n ? text.substr(text.size() - n) : text);
}

std::string FileNamePart(std::string_view path) {
  // The system's own rule: after the last "/", on Windows also after a "\" or a drive's ":".
  return std::filesystem::path(path).filename().string();
}

std::string ReplaceTail(std::string_view path, std::size_t n, std::string_view text) {
  std::size_t keep = path.size() > n ? path.size() - n : 0;
  return std::string(path.substr(0, keep)) + std::string(text);
}

}  // namespace lintrove::dropfile
