// GTUSER.BBS: one line of blank-separated parts. Read only: nothing is written back.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "doorkit/dropfile/drop_file_formats.h"
#include "doorkit/dropfile/line_file.h"
#include "doorkit/text_utils.h"

namespace lintrove::dropfile {
namespace {

constexpr std::size_t kParts = 9;

// The line's first piece runs to the first blank; each later piece from its
// blank to the next, stripped. The blank ending the seventh piece (the date) is
// looked for from the second character after the blank that begins it. A piece
// with no blank after it runs to the end of the line, and the pieces after it
// are empty.
std::vector<std::string> CutParts(const std::string& line) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t part = 1; part <= kParts; ++part) {
    if (start == std::string::npos || start >= line.size()) {
      parts.emplace_back();
      start = std::string::npos;
      continue;
    }
    std::size_t from = part == 1 ? 0 : start + (part == 7 ? 2 : 1);
    std::size_t end = from < line.size() ? line.find(' ', from) : std::string::npos;
    parts.push_back(Trim(line.substr(start, end == std::string::npos ? std::string::npos : end - start)));
    start = end;
  }
  return parts;
}

}  // namespace

std::int32_t GtuserSecurityLevel(char code) {
  if (code >= 'a' && code <= 'z') return 'z' - code + 1;
  if (code >= 'A' && code <= 'Z') return 'Z' - code + 27;
  if (code >= '0' && code <= '9') return '9' - code + 53;
  return 63;
}

void ReadGtuserBbs(Door& door, const std::string& path) {
  LineFile file = ReadLineFile(door, path, 1, kGtuserLocation);
  DoorSession& s = door.session;
  s.dropFileKind = DropFileKind::GtuserBbs;
  const std::string& line = file.Line(1);
  std::vector<std::string> parts = CutParts(line);

  s.securityLevel = GtuserSecurityLevel(parts[0].empty() ? ' ' : parts[0][0]);
  s.userFirstName = parts[1];
  s.userLastName = parts[2] == ";" ? " " : parts[2];
  s.userFullName = s.userFirstName + " " + s.userLastName;
  const std::string& speed = parts[4];
  std::size_t comma = speed.find(',');
  if (comma != std::string::npos) {
    s.portSpeed = speed.substr(0, comma);
    s.connectSpeed = TrimLeft(speed.substr(comma + 1));
  } else {
    s.connectSpeed = speed;
  }
  if (speed.find("LOCAL") != std::string::npos) {
    s.connectSpeed = "LOCAL";
    s.localMode = 1;
  }
  // Without a comma the file gives no port speed: the port runs at the connect speed.
  if (comma == std::string::npos) s.portSpeed = s.connectSpeed;
  if (parts[5] == "ANSI") s.colourMode = kTrue;
  s.lastCallDate = parts[6];

  s.logonTimeText = Right(line, 5);
  ApplyLogonTimeRule(s);
  platform::LocalTime now = door.platform.clock.Now();
  std::int64_t nowMinute = now.hour * 60 + now.minute;
  std::int64_t limit = std::min(Number32(parts[7]), Number32(parts[8]));
  std::int64_t left = limit - (nowMinute - s.logonMinute);
  s.minutesLeftAtStart = static_cast<std::int16_t>(std::clamp<std::int64_t>(left, INT16_MIN, INT16_MAX));
  s.localDisplay = kTrue;
  s.timesOn = 1;  // the file gives no count of calls
}

}  // namespace lintrove::dropfile
