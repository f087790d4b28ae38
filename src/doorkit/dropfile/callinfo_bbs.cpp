// CALLINFO.BBS: 36 lines, the connect speed as a one-digit code.
#include <algorithm>
#include <array>
#include <utility>

#include "doorkit/dropfile/drop_file_formats.h"
#include "doorkit/dropfile/line_file.h"
#include "doorkit/text_utils.h"

namespace lintrove::dropfile {
namespace {

constexpr std::size_t kLines = 36;

// Code on line 2 -> connect speed.
constexpr std::array<std::pair<const char*, const char*>, 6> kSpeedCodes{{
    {"0", "2400"}, {"1", "300"}, {"2", "1200"}, {"3", "9600"}, {"4", "19200"}, {"5", "LOCAL"},
}};

}  // namespace

void ReadCallinfoBbs(Door& door, const std::string& path) {
  LineFile file = ReadLineFile(door, path, kLines, kCallinfoLocation);
  DoorSession& s = door.session;
  s.dropFileKind = DropFileKind::CallinfoBbs;
  StoreLines(s, file, kLines, {10, 11, 12, 16, 18, 24, 27, 28, 32, 33, 34, 36});

  s.userFullName = file.Line(1);
  s.connectSpeed = file.Line(2);
  for (const auto& [code, speed] : kSpeedCodes) {
    if (file.Line(2) == code) s.connectSpeed = speed;
  }
  if (file.Line(2) == "5") s.localMode = 1;
  s.userCity = file.Line(3);
  s.securityLevel = file.Number32(4);
  s.minutesLeftAtStart = file.Number16(5);
  s.graphicsText = file.Line(6);
  s.colourMode = file.Line(6) == "COLOR" ? kTrue : kFalse;
  s.userPassword = file.Line(7);
  s.userRecordNumber = file.Number16(8);
  s.minutesUsed = file.Number16(9);
  s.logonTimeText = Trim(Left(file.Line(11), 5));
  ApplyLogonTimeRule(s);
  // No logon time in the file: the logon is now, not midnight.
  if (s.logonTimeText.empty()) LogonTimeFromNow(door);
  s.filesToday = file.Number32(13);
  s.downloadKLimit = file.Number32(14);
  s.downloadKToday = file.Number32(15);
  s.homePhone = file.Line(17);
  std::string date = Left(file.Line(18), 8);
  std::replace(date.begin(), date.end(), '/', '-');
  s.lastCallDate = date;
  s.expertMode = file.Line(19);
  s.defaultProtocol = file.Line(20);
  s.lastScanDate = file.Line(21);
  s.timesOn = file.Number16(22);
  s.pageLength = file.Number16(23);
  s.uploads = file.Number32(25);
  s.downloads = file.Number32(26);
  if (EqualsIgnoringCase(file.Line(28), "LOCAL")) {
    s.connectSpeed = "LOCAL";
    s.localMode = 1;
  }
  s.comPortText = file.Line(29);
  ApplyPortRule(s);
  s.birthDate = file.Line(30);
  s.nodeNumber = 1;
  // An empty line gives no port speed: the port then runs at the connect speed.
  s.portSpeed = file.Line(31).empty() ? s.connectSpeed : file.Line(31);
  if (file.Line(33).find("MNP") != std::string::npos) s.errorCorrecting = kTrue;
  if (!file.Line(35).empty()) s.nodeNumber = std::max<std::int16_t>(file.Number16(35), 1);
  s.localDisplay = kTrue;
}

std::string RenderCallinfoBbs(const DoorSession& s) {
  std::string speedCode = s.connectSpeed;
  for (const auto& [code, speed] : kSpeedCodes) {
    if (s.connectSpeed == speed) speedCode = code;
  }
  LineWriter out;
  out.Add(s.userFullName)
      .Add(speedCode)
      .Add(s.userCity)
      .AddNumber(s.securityLevel)
      .AddNumber(s.minutesLeft)
      .Add(s.graphicsText)
      .Add(s.userPassword)
      .AddNumber(s.userRecordNumber)
      .AddNumber(s.minutesUsed)
      .Add(StoredLine(s, 10))
      .Add(StoredLine(s, 11))
      .Add(StoredLine(s, 12))
      .AddNumber(s.filesToday)
      .AddNumber(s.downloadKLimit)
      .AddNumber(s.downloadKToday)
      .Add(StoredNumber(s, 16))
      .Add(s.homePhone)
      .Add(StoredLine(s, 18))
      .Add(s.expertMode)
      .Add(s.defaultProtocol)
      .Add(s.lastScanDate)
      .AddNumber(s.timesOn)
      .AddNumber(s.pageLength)
      .Add(StoredLine(s, 24))
      .AddNumber(s.uploads)
      .AddNumber(s.downloads)
      .Add(StoredLine(s, 27))
      .Add(StoredLine(s, 28))
      .Add(s.comPortText)
      .Add(s.birthDate)
      .Add(s.portSpeed)
      .Add(StoredLine(s, 32))
      .Add(StoredLine(s, 33))
      .Add(StoredLine(s, 34))
      .AddNumber(s.nodeNumber)
      .Add(StoredLine(s, 36));
  return out.bytes();
}

}  // namespace lintrove::dropfile
