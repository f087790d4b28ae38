// DOOR32.SYS: eleven lines, read only (the BBS never reads it back). Every
// writer's form is taken: LF or CR LF, an empty twelfth line, WWIV's time left
// in seconds, thousands of minutes held at the kit's limit, emulations 2-4 as
// ANSI. Lines 1, 2 and 4 are kept for the line choice.
#include <algorithm>

#include "doorkit/caller_line.h"
#include "doorkit/dropfile/drop_file_formats.h"
#include "doorkit/dropfile/line_file.h"
#include "doorkit/text_utils.h"
#include "platform/files.h"

namespace lintrove::dropfile {
namespace {

constexpr std::size_t kLines = 11;
constexpr std::int16_t kInputPastEnd = 62;
constexpr std::int16_t kTypeMismatch = 13;

// The most minutes a caller is given, as in a local session.
constexpr std::int32_t kMostMinutes = 999;

bool NamesWwiv(std::string_view bbsId) { return ContainsIgnoringCase(bbsId, "WWIV"); }

}  // namespace

std::optional<std::string> Door32SysProblem(const std::vector<std::string>& lines) {
  std::size_t present = lines.size();
  while (present > 0 && Trim(lines[present - 1]).empty()) --present;
  if (present < kLines) {
    return "DOOR32.SYS holds " + std::to_string(present) + " lines; it needs " + std::to_string(kLines);
  }
  const std::optional<std::int64_t> commType = WholeNumber(Trim(lines[0]));
  if (!commType || *commType < 0 || *commType > 2) {
    return "DOOR32.SYS line 1 (comm type) is \"" + Trim(lines[0]) + "\", not 0, 1 or 2";
  }
  if (!WholeNumber(Trim(lines[1]))) {
    return "DOOR32.SYS line 2 (comm handle) is \"" + Trim(lines[1]) + "\", not a number";
  }
  return std::nullopt;
}

std::int16_t Door32Minutes(std::string_view timeLeft, std::string_view bbsId) {
  std::int64_t value = RoundHalfEven(NumericValue(timeLeft));
  if (NamesWwiv(bbsId)) value /= 60;
  return static_cast<std::int16_t>(std::clamp<std::int64_t>(value, 0, kMostMinutes));
}

void ReadDoor32Sys(Door& door, const std::string& path) {
  CheckDropFileExists(door, path, kDoor32SysLocation);
  std::vector<std::string> lines = SplitLines(ReadDropFileBytes(path), kLines + 1);
  if (std::optional<std::string> problem = Door32SysProblem(lines)) {
    const bool shortFile = problem->find("lines;") != std::string::npos;
    RefuseToStart(door, *problem, shortFile ? kInputPastEnd : kTypeMismatch, kDoor32SysLocation);
  }
  for (std::string& line : lines) line = Trim(line);
  const LineFile file(std::move(lines));
  DoorSession& s = door.session;
  s.dropFileKind = DropFileKind::Door32Sys;
  StoreLines(s, file, kLines, {1, 2, 4});

  // A serial port's speed, or the BBS's notion of one; 0 on a socket or local line.
  s.connectSpeed = file.Line(3);
  s.portSpeed = file.Line(3);
  s.userRecordNumber = file.Number16(5);
  s.userFullName = file.Line(6);
  s.userAlias = file.Line(7);
  s.securityLevel = file.Number32(8);
  s.minutesLeftAtStart = Door32Minutes(file.Line(9), file.Line(4));
  const std::int16_t emulation = file.Number16(10);
  s.ansiMode = emulation >= 1 ? kTrue : kFalse;
  s.colourMode = s.ansiMode;
  s.graphicsText = emulation >= 1 ? "GR" : "NG";
  s.nodeNumber = file.Number16(11);
  LogonTimeFromNow(door);
}

}  // namespace lintrove::dropfile
