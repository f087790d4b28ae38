// SFDOORS.DAT: 33 lines; the logon time is given in seconds after midnight.
#include "doorkit/dropfile/drop_file_formats.h"
#include "doorkit/dropfile/line_file.h"
#include "doorkit/text_utils.h"

namespace lintrove::dropfile {
namespace {

constexpr std::size_t kLines = 33;

}  // namespace

void ReadSfdoorsDat(Door& door, const std::string& path) {
  LineFile file = ReadLineFile(door, path, kLines, kSfdoorsLocation);
  DoorSession& s = door.session;
  s.dropFileKind = DropFileKind::SfdoorsDat;
  s.localDisplay = kTrue;
  s.lastCallDate = TodayShortDate(door);
  LogonTimeFromNow(door);
  s.timesOn = 1;
  StoreLines(s, file, kLines, {8, 9, 10, 16, 17, 18, 19, 20, 22, 23, 25, 33});

  s.userRecordNumber = file.Number16(1);
  s.userFullName = file.Line(2);
  s.userPassword = file.Line(3);
  s.userFirstName = file.Line(4);
  s.connectSpeed = file.Number32(5) == 0 ? "LOCAL" : file.Line(5);
  s.portSpeed = s.connectSpeed;  // the file gives no port speed
  s.comPort = file.Number16(6);
  s.minutesLeftAtStart = file.Number16(7);
  if (EqualsIgnoringCase(file.Line(10), "TRUE")) {
    s.ansiMode = kTrue;
    s.colourMode = kTrue;
  }
  s.securityLevel = file.Number32(11);
  s.uploads = file.Number32(12);
  s.downloads = file.Number32(13);
  s.dailyTimeLimit = file.Number16(14);
  s.logonSecond = file.Number32(15);
  // Hours and minutes without leading zeros: 33900 seconds give "9:25".
  s.logonTimeText = PlainNumber(s.logonSecond / 3600) + ":" + PlainNumber((s.logonSecond % 3600) / 60);
  if (EqualsIgnoringCase(file.Line(21), "TRUE")) s.errorCorrecting = 1;
  s.nodeNumber = file.Number16(24);
  s.filesToday = file.Number32(26);
  s.downloadKLimit = file.Number32(27);
  s.downloadKToday = file.Number32(28);
  s.uploadKTotal = file.Number32(29);
  s.downloadKTotal = file.Number32(30);
  s.homePhone = file.Line(31);
  s.userCity = file.Line(32);
}

std::string RenderSfdoorsDat(const DoorSession& s) {
  LineWriter out;
  out.AddNumber(s.userRecordNumber)
      .Add(s.userFullName)
      .Add(s.userPassword)
      .Add(s.userFirstName)
      .Add(s.connectSpeed == "LOCAL" ? "0" : s.connectSpeed)
      .AddNumber(s.comPort)
      .AddNumber(s.minutesLeft)
      .Add(StoredNumber(s, 8))
      .Add(StoredLine(s, 9))
      .Add(StoredLine(s, 10))
      .AddNumber(s.securityLevel)
      .AddNumber(s.uploads)
      .AddNumber(s.downloads)
      .AddNumber(s.dailyTimeLimit)
      .AddNumber(s.logonSecond)
      .Add(StoredNumber(s, 16));
  for (std::size_t n = 17; n <= 20; ++n) out.Add(StoredLine(s, n));
  out.Add(IsOn(s.errorCorrecting, On::One) ? "TRUE" : "FALSE")
      .Add(StoredLine(s, 22))
      .Add(StoredLine(s, 23))
      .AddNumber(s.nodeNumber)
      .Add(StoredNumber(s, 25))
      .AddNumber(s.filesToday)
      .AddNumber(s.downloadKLimit)
      .AddNumber(s.downloadKToday)
      .AddNumber(s.uploadKTotal)
      .AddNumber(s.downloadKTotal)
      .Add(s.homePhone)
      .Add(s.userCity);
  if (!StoredLine(s, 33).empty()) out.Add(StoredLine(s, 33));
  return out.bytes();
}

}  // namespace lintrove::dropfile
