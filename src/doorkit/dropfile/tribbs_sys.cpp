// TRIBBS.SYS: 18 lines, most of them taken as they stand (not stripped).
#include "doorkit/dropfile/drop_file_formats.h"
#include "doorkit/dropfile/line_file.h"
#include "doorkit/text_utils.h"

namespace lintrove::dropfile {
namespace {

constexpr std::size_t kLines = 18;

}  // namespace

void ReadTribbsSys(Door& door, const std::string& path) {
  LineFile file = ReadLineFile(door, path, kLines, kTribbsLocation, /*trim=*/false);
  DoorSession& s = door.session;
  s.dropFileKind = DropFileKind::TribbsSys;
  StoreLines(s, file, kLines, {15, 17});

  s.userRecordNumber = file.Number16(1);
  s.userFullName = file.Line(2);
  std::size_t blank = s.userFullName.find(' ');
  if (blank != std::string::npos) s.userFirstName = s.userFullName.substr(0, blank);
  s.userPassword = file.Line(3);
  s.securityLevel = file.Number32(4);
  s.expertMode = Trim(file.Line(5));
  s.ansiMode = Trim(file.Line(6)) == "Y" ? kTrue : kFalse;
  s.minutesLeftAtStart = file.Number16(7);
  s.homePhone = file.Line(8);
  s.userCity = file.Line(9);
  s.birthDate = file.Line(10);
  s.nodeNumber = file.Number16(11);
  s.comPort = file.Number16(12);
  // "0" means local; a blank after it does not make it a speed.
  s.connectSpeed = Trim(file.Line(13)) == "0" ? "LOCAL" : file.Line(13);
  s.portSpeed = Trim(file.Line(14)) == "0" ? s.connectSpeed : file.Line(14);
  s.errorCorrecting = Trim(file.Line(16)) == "Y" ? kTrue : kFalse;
  s.sysopFullName = Trim(file.Line(18));
  std::size_t sysopBlank = s.sysopFullName.find(' ');
  if (sysopBlank != std::string::npos) {
    s.sysopFirstName = s.sysopFullName.substr(0, sysopBlank);
    s.sysopLastName = s.sysopFullName.substr(sysopBlank + 1);
  }

  s.localDisplay = kTrue;
  LogonTimeFromNow(door);
  s.timesOn = 1;
  s.lastCallDate = kSuppliedLastCallDate;
}

std::string RenderTribbsSys(const DoorSession& s) {
  LineWriter out;
  out.AddNumber(s.userRecordNumber)
      .Add(s.userFullName)
      .Add(s.userPassword)
      .AddNumber(s.securityLevel)
      .Add(s.expertMode)
      .Add(YesNo(s.ansiMode))
      .AddNumber(s.minutesLeft)
      .Add(s.homePhone)
      .Add(s.userCity)
      .Add(s.birthDate)
      .AddNumber(s.nodeNumber)
      .AddNumber(s.comPort)
      .Add(s.connectSpeed == "LOCAL" ? "0" : s.connectSpeed)
      .Add(s.portSpeed == "LOCAL" ? "0" : s.portSpeed)
      .Add(StoredLine(s, 15))
      .Add(IsOn(s.errorCorrecting) ? "Y" : "N")
      .Add(StoredLine(s, 17))
      .Add(s.sysopFullName);
  return out.bytes();
}

}  // namespace lintrove::dropfile
