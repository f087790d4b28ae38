// USERS.SYS: the caller's record in 258 bytes, or 285 (with the alias) from
// version 1500 on; read with the PCBOARD.SYS beside it, PCBOARD.DAT and the
// PCBoard user record, and written back after them.
#include "doorkit/dropfile/drop_file_formats.h"
#include "doorkit/dropfile/line_file.h"
#include "doorkit/dropfile/pcboard_sys_fields.h"
#include "doorkit/dropfile/record_bytes.h"
#include "doorkit/session_over.h"
#include "doorkit/text_utils.h"
#include "platform/files.h"

namespace lintrove::dropfile {
namespace {

// Text padded with zero bytes: the zeros become blanks and the blanks are stripped.
std::string PaddedText(const RecordReader& record, Field field) { return Trim(ZerosToBlanks(record.Text(field))); }

std::size_t RecordLengthFor(std::int16_t version) {
  return version >= kUsersSysLongVersion ? kUsersSysLongLength : kUsersSysShortLength;
}

}  // namespace

void ReadUsersSys(Door& door, const std::string& path) {
  DoorSession& s = door.session;
  std::string pcboardSys = ReplaceTail(path, 9, "PCBOARD.SYS");
  if (!platform::FileExists(pcboardSys) ||
      platform::FileSize(pcboardSys) < static_cast<std::int64_t>(kPcboardSysLength)) {
    door.platform.console.Beep();
    door.platform.console.Write("Error reading PCBOARD.SYS");
    WaitSecondsOrKey(door, 4);
    throw SessionOver{kNoPcboardSysExit};
  }
  s.pcboardSysImage = ReadRecord(pcboardSys, kPcboardSysLength, 1);
  s.dropFileKind = DropFileKind::UsersSys;
  FillFromPcboardSys(s, false);
  ReadPcboardDat(door);
  ReadPcboardUserRecord(door, false);

  s.usersSysImage = ReadRecord(path, kUsersSysShortLength, 1);
  s.usersSysVersion = RecordReader(s.usersSysImage).Int16(0);
  if (s.usersSysVersion >= kUsersSysLongVersion) s.usersSysImage = ReadRecord(path, kUsersSysLongLength, 1);
  RecordReader record(s.usersSysImage);
  s.userFullName = PaddedText(record, {40, 26});
  s.userCity = PaddedText(record, {66, 25});
  s.userPassword = PaddedText(record, {91, 13});
  // The phones are zero-padded like every text here; kept as blanks they never
  // put zero bytes into the user record.
  s.dataPhone = PaddedText(record, {104, 14});
  s.homePhone = PaddedText(record, {118, 14});
  s.expertMode = record.Byte(140) == 1 ? "Y" : "N";
  s.defaultProtocol = record.Text({141, 1});
  s.securityLevel = record.Int16(145);
  s.timesOn = record.Int16(147);
  s.pageLength = record.Byte(149);
  s.uploads = record.Int16(150);
  s.downloads = record.Int16(152);
  s.userComment = PaddedText(record, {158, 31});
  s.minutesUsedToday = record.Int16(220);
  s.userAlias.clear();
  if (s.usersSysVersion >= kUsersSysLongVersion && record.Text({258, 1}) != "0") {
    s.userAlias = PaddedText(record, {259, 26});
  }
}

std::string UpdatedUsersSys(const DoorSession& s, const platform::LocalTime& now) {
  std::string image = s.usersSysImage;
  std::size_t length = RecordLengthFor(s.usersSysVersion);
  if (image.size() != length) throw DoorFault{5, "USERS.SYS record was not read"};
  RecordWriter record(image);
  record.PutByte(39, 1);
  record.PutText({134, 6}, platform::TimeText(now).substr(0, 5));
  record.PutText({141, 1}, s.defaultProtocol);
  record.PutInt16(145, s.securityLevel);
  record.PutByte(149, s.pageLength);
  record.PutInt16(150, s.uploads);
  record.PutInt16(152, s.downloads);
  record.PutInt16(220, std::int64_t{s.timeAdjustment} + s.minutesUsedToday);
  record.PutInt16(222, PcboardDayNumber(s.expirationDate));
  if (length == kUsersSysLongLength) record.PutText({259, 26}, s.userAlias);
  return image;
}

void WriteUsersSys(Door& door) {
  const DoorSession& s = door.session;
  WriteRecord(s.dropFilePath, RecordLengthFor(s.usersSysVersion), 1, UpdatedUsersSys(s, door.platform.clock.Now()));
}

}  // namespace lintrove::dropfile
