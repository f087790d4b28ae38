// DORINFOx.DEF: 13 lines; the node is the digit in the file's name.
#include <algorithm>

#include "doorkit/dropfile/drop_file_formats.h"
#include "doorkit/dropfile/line_file.h"
#include "doorkit/text_utils.h"

namespace lintrove::dropfile {
namespace {

constexpr std::size_t kLines = 13;

}  // namespace

void ReadDorinfoDef(Door& door, const std::string& path) {
  LineFile file = ReadLineFile(door, path, kLines, kDorinfoLocation);
  DoorSession& s = door.session;
  s.dropFileKind = DropFileKind::DorinfoDef;
  StoreLines(s, file, kLines, {1, 2, 3, 5, 6, 13});

  s.nodeNumber = std::max<std::int16_t>(Number16(Mid(FileNamePart(path), 8, 1)), 1);
  s.comPortText = file.Line(4);
  // Line 5 reads like "2400 BAUD,N,8,1": the speed is its first word (the whole
  // line when it has no blank). The port rule comes after it, so COM0 stays local.
  const std::string& speedLine = file.Line(5);
  s.connectSpeed = speedLine.substr(0, speedLine.find(' '));
  if (ApplyPortRule(s)) s.localMode = 0;
  s.userFirstName = file.Line(7);
  s.userLastName = file.Line(8);
  s.userFullName = s.userFirstName + " " + s.userLastName;
  s.userCity = file.Line(9);
  s.graphicsText = file.Line(10);
  s.colourMode = file.Line(10) == "0" ? kFalse : kTrue;
  s.securityLevel = file.Number32(11);
  s.minutesLeftAtStart = file.Number16(12);

  s.localDisplay = kTrue;
  s.portSpeed = s.connectSpeed;
  LogonTimeFromNow(door);
  s.timesOn = 1;
  s.lastCallDate = kSuppliedLastCallDate;
}

std::string RenderDorinfoDef(const DoorSession& s) {
  LineWriter out;
  out.Add(StoredLine(s, 1))
      .Add(StoredLine(s, 2))
      .Add(StoredLine(s, 3))
      .Add(IsOn(s.localMode, On::One) ? "COM0" : s.comPortText)
      .Add(StoredLine(s, 5))
      .Add(StoredLine(s, 6))
      .Add(s.userFirstName)
      .Add(s.userLastName)
      .Add(s.userCity)
      .Add(s.graphicsText)
      .Add(NumberText(std::int64_t{s.securityLevel}))
      .Add(NumberText(std::int64_t{s.minutesLeft}));
  if (!StoredLine(s, 13).empty()) out.Add(StoredLine(s, 13));
  return out.bytes();
}

}  // namespace lintrove::dropfile
