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

// The fields of the record the door reads or writes, each named once; the
// reader and the writer both go through these.
namespace field {
constexpr Field kDisplay{0, 2};          // "-1" or " 0"
constexpr Field kPrinter{2, 2};          // "-1" or " 0"
constexpr Field kPageBell{4, 2};         // "-1" or " 0"
constexpr Field kCallerAlarm{6, 2};      // "-1" or " 0"
constexpr Field kSysopNext{8, 1};        // " ", "N" or "X"
constexpr Field kErrorCorrected{9, 2};   // "-1" or " 0"
constexpr Field kGraphics{11, 1};        // "Y", "N" or "7"
constexpr Field kPortSpeed{13, 5};
constexpr Field kConnectSpeed{18, 5};
constexpr Field kUserRecord{23, 2};      // integer
constexpr Field kFirstName{25, 15};
constexpr Field kPassword{40, 12};
constexpr Field kLogonMinute{52, 2};     // integer
constexpr Field kMinutesUsed{54, 2};     // integer
constexpr Field kLogonTime{56, 5};       // "HH:MM"
constexpr Field kDailyLimit{61, 2};      // integer, minutes
constexpr Field kKilobytesAllowed{63, 2};  // integer
constexpr Field kConference{65, 1};
constexpr Field kLanguage{80, 4};        // written back left-aligned
constexpr Field kFullName{84, 25};
constexpr Field kMinutesLeft{109, 2};    // integer
constexpr Field kNode{111, 1};           // byte
constexpr Field kComPort{125, 1};        // "0"-"9"
}  // namespace field

std::int16_t MinusOneFlag(const RecordReader& record, Field flag) {
  return record.Text(flag) == "-1" ? kTrue : kFalse;
}

}  // namespace

void FillFromPcboardSys(DoorSession& s, bool pcboardKind) {
  RecordReader record(s.pcboardSysImage);
  s.localDisplay = MinusOneFlag(record, field::kDisplay);
  s.printerOn = MinusOneFlag(record, field::kPrinter);
  s.pageBell = MinusOneFlag(record, field::kPageBell);
  s.callerAlarm = MinusOneFlag(record, field::kCallerAlarm);
  s.sysopNextFlag = record.Text(field::kSysopNext);
  s.errorCorrecting = record.Text(field::kErrorCorrected) == "-1" ? 1 : 0;
  bool graphics = record.Text(field::kGraphics) == "Y";
  s.graphicsText = graphics ? "Y" : "N";
  s.colourMode = graphics ? kTrue : kFalse;
  s.portSpeed = Trim(record.Text(field::kPortSpeed));
  s.connectSpeed = UpperCase(Trim(record.Text(field::kConnectSpeed)));
  // No connect speed: the program ends at once, without a message.
  if (s.connectSpeed.empty()) throw SessionOver{kNoConnectSpeedExit};
  s.userRecordNumber = record.Int16(field::kUserRecord);
  s.userFirstName = Trim(record.Text(field::kFirstName));
  if (pcboardKind) s.userPassword = Trim(record.Text(field::kPassword));
  s.logonMinute = record.Int16(field::kLogonMinute);
  if (pcboardKind) s.minutesUsed = record.Int16(field::kMinutesUsed);
  s.logonTimeText = record.Text(field::kLogonTime);
  s.dailyTimeLimit = record.Int16(field::kDailyLimit);
  s.bytesAllowed = std::int32_t{record.Int16(field::kKilobytesAllowed)} * 1024;
  s.conferenceNumber = record.Text(field::kConference);
  if (pcboardKind) s.userFullName = Trim(record.Text(field::kFullName));
  s.minutesLeftAtStart = record.Int16(field::kMinutesLeft);
  s.nodeNumber = record.Byte(field::kNode);
  s.comPort = Number16(record.Text(field::kComPort));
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
  record.PutText(field::kDisplay, NumberText(std::int64_t{s.localDisplay}));
  record.PutText(field::kPrinter, NumberText(std::int64_t{s.printerOn}));
  record.PutText(field::kPageBell, NumberText(std::int64_t{s.pageBell}));
  record.PutText(field::kCallerAlarm, NumberText(std::int64_t{s.callerAlarm}));
  record.PutText(field::kSysopNext, s.sysopNextFlag);
  record.PutText(field::kGraphics, s.graphicsText);
  record.PutInt16(field::kMinutesUsed, s.minutesUsed);
  // Kilobytes, rounded down.
  std::int64_t kilobytes = s.bytesAllowed / 1024 - (s.bytesAllowed % 1024 < 0 ? 1 : 0);
  record.PutInt16(field::kKilobytesAllowed, kilobytes);
  record.PutInt16(field::kMinutesLeft, s.minutesLeft);
  if (s.dropFileKind == DropFileKind::PcboardSys) {
    record.PutText(field::kLanguage, Trim(RecordReader(s.pcboardSysImage).Text(field::kLanguage)));
  }
  return image;
}

void WritePcboardSys(Door& door) {
  const DoorSession& s = door.session;
  WriteRecord(PcboardSysPathFor(s), kPcboardSysLength, 1, UpdatedPcboardSys(s));
}

}  // namespace lintrove::dropfile
