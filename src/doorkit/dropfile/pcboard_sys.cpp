// PCBOARD.SYS: the node's 128-byte record (a real file often carries a tail
// after it, which is never touched), read for kinds 1 and 2 and changed in a
// few places at the end.
#include "doorkit/dropfile/drop_file_formats.h"
#include "doorkit/dropfile/line_file.h"
#include "doorkit/dropfile/pcboard_sys_fields.h"
#include "doorkit/dropfile/record_bytes.h"
#include "doorkit/session_over.h"
#include "doorkit/text_utils.h"

namespace lintrove::dropfile {
namespace {

std::int16_t MinusOneFlag(const RecordReader& record, std::size_t offset) {
  return record.Text({offset, 2}) == "-1" ? kTrue : kFalse;
}

}  // namespace

void FillFromPcboardSys(DoorSession& s, bool pcboardKind) {
  RecordReader record(s.pcboardSysImage);
  s.localDisplay = MinusOneFlag(record, 0);
  s.printerOn = MinusOneFlag(record, 2);
  s.pageBell = MinusOneFlag(record, 4);
  s.callerAlarm = MinusOneFlag(record, 6);
  s.sysopNextFlag = record.Text({8, 1});
  s.errorCorrecting = record.Text({9, 2}) == "-1" ? 1 : 0;
  bool graphics = record.Text({11, 1}) == "Y";
  s.graphicsText = graphics ? "Y" : "N";
  s.colourMode = graphics ? kTrue : kFalse;
  s.portSpeed = Trim(record.Text({13, 5}));
  s.connectSpeed = UpperCase(Trim(record.Text({18, 5})));
  // No connect speed: the program ends at once, without a message.
  if (s.connectSpeed.empty()) throw SessionOver{kNoConnectSpeedExit};
  s.userRecordNumber = record.Int16(23);
  s.userFirstName = Trim(record.Text({25, 15}));
  if (pcboardKind) s.userPassword = Trim(record.Text({40, 12}));
  s.logonMinute = record.Int16(52);
  if (pcboardKind) s.minutesUsed = record.Int16(54);
  s.logonTimeText = record.Text({56, 5});
  s.dailyTimeLimit = record.Int16(61);
  s.bytesAllowed = std::int32_t{record.Int16(63)} * 1024;
  s.conferenceNumber = record.Text({65, 1});
  if (pcboardKind) s.userFullName = Trim(record.Text({84, 25}));
  s.minutesLeftAtStart = record.Int16(109);
  s.nodeNumber = record.Byte(111);
  s.comPort = Number16(record.Text({125, 1}));
}

void ReadPcboardSys(Door& door, const std::string& path) {
  CheckDropFileExists(door, path, kPcboardSysLocation);
  DoorSession& s = door.session;
  s.pcboardSysImage = ReadRecord(path, kPcboardSysLength, 1);
  s.dropFileKind = DropFileKind::PcboardSys;
  FillFromPcboardSys(s, true);
  ReadPcboardDat(door);
  ReadPcboardUserRecord(door, true);
}

std::string PcboardSysPathFor(const DoorSession& s) {
  return s.dropFileKind == DropFileKind::UsersSys ? ReplaceTail(s.dropFilePath, 9, "PCBOARD.SYS") : s.dropFilePath;
}

std::string UpdatedPcboardSys(const DoorSession& s) {
  std::string image = s.pcboardSysImage;
  if (image.size() != kPcboardSysLength) throw DoorFault{5, "PCBOARD.SYS record was not read"};
  RecordWriter record(image);
  record.PutText({0, 2}, NumberText(std::int64_t{s.localDisplay}));
  record.PutText({2, 2}, NumberText(std::int64_t{s.printerOn}));
  record.PutText({4, 2}, NumberText(std::int64_t{s.pageBell}));
  record.PutText({6, 2}, NumberText(std::int64_t{s.callerAlarm}));
  record.PutText({8, 1}, s.sysopNextFlag);
  record.PutText({11, 1}, s.graphicsText);
  record.PutInt16(54, s.minutesUsed);
  // Kilobytes, rounded down.
  std::int64_t kilobytes = s.bytesAllowed / 1024 - (s.bytesAllowed % 1024 < 0 ? 1 : 0);
  record.PutInt16(63, kilobytes);
  record.PutInt16(109, s.minutesLeft);
  if (s.dropFileKind == DropFileKind::PcboardSys) {
    record.PutText({80, 4}, Trim(RecordReader(s.pcboardSysImage).Text({80, 4})));
  }
  return image;
}

void WritePcboardSys(Door& door) {
  const DoorSession& s = door.session;
  WriteRecord(PcboardSysPathFor(s), kPcboardSysLength, 1, UpdatedPcboardSys(s));
}

}  // namespace lintrove::dropfile
