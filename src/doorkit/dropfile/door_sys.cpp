// DOOR.SYS: 52 lines read (shorter files leave the rest empty), written back
// with 32, 33 or 52 lines depending on what the file held.
#include "doorkit/dropfile/drop_file_formats.h"
#include "doorkit/dropfile/line_file.h"
#include "doorkit/text_utils.h"

namespace lintrove::dropfile {
namespace {

constexpr std::size_t kLines = 52;

std::int16_t Flag(const LineFile& file, std::size_t n) { return file.YTest(n) ? kTrue : kFalse; }

// Line 17 as a date the reader can take apart: MM, a separator, DD, a
// separator, YY or YYYY. Some BBS packages write words there ("Never." for a
// first call), which are kept as they came.
bool IsLastCallDate(std::string_view text) {
  const auto digits = [&](std::size_t at, std::size_t n) {
    for (std::size_t i = at; i < at + n; ++i) {
      if (text[i] < '0' || text[i] > '9') return false;
    }
    return true;
  };
  const auto separator = [&](std::size_t at) { return text[at] == '/' || text[at] == '-' || text[at] == '.'; };
  if (text.size() != 8 && text.size() != 10) return false;
  return digits(0, 2) && separator(2) && digits(3, 2) && separator(5) && digits(6, text.size() - 6);
}

constexpr std::size_t kLastCallLine = 17;

// Line 17 as it goes back: the session's date, or the line exactly as it came
// when it held no date. A session not read from a file has only the date.
std::string LastCallLine(const DoorSession& s) {
  if (s.dropFileLines.size() <= kLastCallLine || IsLastCallDate(s.dropFileLines[kLastCallLine])) {
    return s.lastCallDate;
  }
  return s.dropFileLines[kLastCallLine];
}

}  // namespace

void ReadDoorSys(Door& door, const std::string& path) {
  LineFile file = ReadLineFile(door, path, kLines, kDoorSysLocation);
  DoorSession& s = door.session;
  s.dropFileKind = DropFileKind::DoorSys;
  StoreLines(s, file, kLines, {2, kLastCallLine, 18, 23, 33, 34, 35, 37, 39, 40, 45, 52});

  s.comPortText = EqualsIgnoringCase(file.Line(1), "LOCAL") ? "COM0:" : file.Line(1);
  s.connectSpeed = file.Line(2);
  ApplyPortRule(s);
  s.dataBits = file.Number16(3);
  s.nodeNumber = file.Number16(4);
  s.portSpeed = file.Line(5);
  s.localDisplay = Flag(file, 6);
  s.printerOn = Flag(file, 7);
  s.pageBell = Flag(file, 8);
  s.callerAlarm = Flag(file, 9);
  s.userFullName = file.Line(10);
  s.userCity = file.Line(11);
  s.homePhone = file.Line(12);
  s.dataPhone = file.Line(13);
  s.userPassword = file.Line(14);
  s.securityLevel = file.Number32(15);
  s.timesOn = file.Number16(16);
  const std::string& date = file.Line(kLastCallLine);
  if (IsLastCallDate(date)) {
    s.lastCallDate = Left(date, 2) + "-" + Mid(date, 4, 2) + "-" + Right(date, 2);
  } else {
    s.lastCallDate = kSuppliedLastCallDate;
  }
  s.minutesLeftAtStart = file.Number16(19);
  s.graphicsText = UpperCase(file.Line(20));
  s.colourMode = s.graphicsText == "GR" || s.graphicsText == "RIP" ? kTrue : kFalse;
  s.pageLength = file.Number16(21);
  s.expertMode = file.Line(22);
  s.conferenceNumber = file.Line(24);
  s.expirationDate = file.Line(25);
  s.userRecordNumber = file.Number16(26);
  s.defaultProtocol = file.Line(27);
  s.uploads = file.Number32(28);
  s.downloads = file.Number32(29);
  s.downloadKToday = file.Number32(30);
  s.downloadKLimit = file.Number32(31);
  s.birthDate = file.Line(32);
  s.userAlias = file.Line(36);
  s.errorCorrecting = file.YTest(38) ? 1 : 0;
  s.defaultColour = file.Number16(41);
  s.timeCredits = file.Number16(42);
  s.lastScanDate = file.Line(43);
  s.logonTimeText = file.Line(44);
  ApplyLogonTimeRule(s);
  s.filesLimit = file.Number32(46);
  s.filesToday = file.Number32(47);
  s.uploadKTotal = file.Number32(48);
  s.downloadKTotal = file.Number32(49);
  s.userComment = file.Line(50);
  s.doorsOpened = file.Number16(51);
  if (s.logonTimeText.empty()) LogonTimeFromNow(door);
}

std::string RenderDoorSys(const DoorSession& s) {
  LineWriter out;
  out.Add(s.comPortText)
      .Add(StoredLine(s, 2))
      .AddNumber(s.dataBits)
      .AddNumber(s.nodeNumber)
      .Add(s.portSpeed)
      .Add(YesNo(s.localDisplay))
      .Add(YesNo(s.printerOn))
      .Add(YesNo(s.pageBell))
      .Add(YesNo(s.callerAlarm))
      .Add(s.userFullName)
      .Add(s.userCity)
      .Add(s.homePhone)
      .Add(s.dataPhone)
      .Add(s.userPassword)
      .AddNumber(s.securityLevel)
      .AddNumber(s.timesOn)
      .Add(LastCallLine(s))
      .Add(StoredLine(s, 18))
      .AddNumber(s.minutesLeft)
      .Add(s.graphicsText)
      .AddNumber(s.pageLength)
      .Add(s.expertMode)
      .Add(StoredLine(s, 23))
      .Add(TrimLeft(s.conferenceNumber))
      .Add(s.expirationDate)
      .AddNumber(s.userRecordNumber)
      .Add(s.defaultProtocol)
      .AddNumber(s.uploads)
      .AddNumber(s.downloads)
      .AddNumber(s.downloadKToday)
      .AddNumber(s.downloadKLimit)
      .Add(s.birthDate);
  if (StoredLine(s, 33).empty()) return out.bytes();
  out.Add(StoredLine(s, 33));
  if (StoredLine(s, 34).empty()) return out.bytes();
  out.Add(StoredLine(s, 34))
      .Add(StoredLine(s, 35))
      .Add(s.userAlias)
      .Add(StoredLine(s, 37))
      .Add(IsOn(s.errorCorrecting, On::One) ? "Y" : "N")
      .Add(StoredLine(s, 39))
      .Add(StoredLine(s, 40))
      .AddNumber(s.defaultColour)
      .AddNumber(s.timeCredits)
      .Add(s.lastScanDate)
      .Add(s.logonTimeText)
      .Add(StoredLine(s, 45))
      .AddNumber(s.filesLimit)
      .AddNumber(s.filesToday)
      .AddNumber(s.uploadKTotal)
      .AddNumber(s.downloadKTotal)
      .Add(s.userComment)
      .AddNumber(s.doorsOpened)
      .Add(StoredNumber(s, 52));
  return out.bytes();
}

}  // namespace lintrove::dropfile
