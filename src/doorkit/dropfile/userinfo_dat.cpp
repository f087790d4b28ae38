// USERINFO.DAT: 19 lines, read after the DOOR.SYS of the same directory, which
// gives everything USERINFO.DAT lacks; only USERINFO.DAT is written back.
#include "doorkit/dropfile/drop_file_formats.h"
#include "doorkit/dropfile/line_file.h"
#include "doorkit/text_utils.h"

namespace lintrove::dropfile {
namespace {

constexpr std::size_t kLines = 19;

}  // namespace

std::string DoorSysBesideUserinfo(const std::string& path) { return ReplaceTail(path, 12, "DOOR.SYS"); }

void ReadUserinfoDat(Door& door, const std::string& path) {
  ReadDoorSys(door, DoorSysBesideUserinfo(path));
  LineFile file = ReadLineFile(door, path, kLines, kUserinfoLocation);
  DoorSession& s = door.session;
  s.dropFileKind = DropFileKind::UserinfoDat;
  StoreLines(s, file, kLines, {3, 4, 6, 7, 9, 10, 11, 12, 13, 14, 16, 17, 18});

  s.userFullName = file.Line(1);
  s.connectSpeed = file.Line(2);
  s.errorCorrecting = file.YTest(5) ? 1 : 0;
  // An empty line gives no logon time; the one DOOR.SYS gave stays.
  std::string logon = Trim(Left(file.Line(6), 5));
  if (!logon.empty()) {
    s.logonTimeText = logon;
    ApplyLogonTimeRule(s);
  }
  s.minutesLeftAtStart = file.Number16(8);
  s.userAlias = file.Line(15);
  s.lastScanDate = file.Line(19);
}

std::string RenderUserinfoDat(const DoorSession& s) {
  LineWriter out;
  out.Add(s.userFullName)
      .Add(s.connectSpeed)
      .Add(StoredLine(s, 3))
      .Add(StoredLine(s, 4))
      .Add(IsOn(s.errorCorrecting, On::One) ? "Y" : "N")
      .Add(StoredLine(s, 6))
      .Add(StoredLine(s, 7))
      .AddNumber(s.minutesLeft)
      .Add(StoredLine(s, 9))
      .Add(StoredNumber(s, 10))
      .Add(StoredNumber(s, 11))
      .Add(StoredLine(s, 12))
      .Add(StoredNumber(s, 13))
      .Add(StoredLine(s, 14))
      .Add(s.userAlias)
      .Add(StoredLine(s, 16))
      .Add(StoredNumber(s, 17))
      .Add(StoredNumber(s, 18))
      .Add(Trim(s.lastScanDate));
  return out.bytes();
}

}  // namespace lintrove::dropfile
