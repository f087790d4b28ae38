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

// The fields of the record the door reads or writes, each named once; the
// reader and the writer both go through these. Texts are padded with zeros.
namespace field {
constexpr Field kVersion{0, 2};          // integer
constexpr Field kEndFlag{39, 1};         // byte: 1 is written back at the end
constexpr Field kFullName{40, 26};
constexpr Field kCity{66, 25};
constexpr Field kPassword{91, 13};
constexpr Field kDataPhone{104, 14};
constexpr Field kHomePhone{118, 14};
constexpr Field kTimeAtEnd{134, 6};      // the clock's "HH:MM" at the end
constexpr Field kExpertMode{140, 1};     // byte, 1 = expert
constexpr Field kProtocol{141, 1};
constexpr Field kSecurity{145, 2};       // integer
constexpr Field kTimesOn{147, 2};        // integer
constexpr Field kPageLength{149, 1};     // byte
constexpr Field kUploads{150, 2};        // integer
constexpr Field kDownloads{152, 2};      // integer
constexpr Field kComment{158, 31};
constexpr Field kMinutesToday{220, 2};   // integer
constexpr Field kExpirationDay{222, 2};  // integer, PCBoard day number
constexpr Field kHasAlias{258, 1};       // long record only: "0" = none
constexpr Field kAlias{259, 26};         // long record only
}  // namespace field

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
  s.usersSysVersion = RecordReader(s.usersSysImage).Int16(field::kVersion);
  if (s.usersSysVersion >= kUsersSysLongVersion) s.usersSysImage = ReadRecord(path, kUsersSysLongLength, 1);
  RecordReader record(s.usersSysImage);
  s.userFullName = PaddedText(record, field::kFullName);
  s.userCity = PaddedText(record, field::kCity);
  s.userPassword = PaddedText(record, field::kPassword);
  // The phones are zero-padded like every text here; kept as blanks they never
  // put zero bytes into the user record.
  s.dataPhone = PaddedText(record, field::kDataPhone);
  s.homePhone = PaddedText(record, field::kHomePhone);
  s.expertMode = record.Byte(field::kExpertMode) == 1 ? "Y" : "N";
  s.defaultProtocol = record.Text(field::kProtocol);
  s.securityLevel = record.Int16(field::kSecurity);
  s.timesOn = record.Int16(field::kTimesOn);
  s.pageLength = record.Byte(field::kPageLength);
  s.uploads = record.Int16(field::kUploads);
  s.downloads = record.Int16(field::kDownloads);
  s.userComment = PaddedText(record, field::kComment);
  s.minutesUsedToday = record.Int16(field::kMinutesToday);
  s.userAlias.clear();
  if (s.usersSysVersion >= kUsersSysLongVersion && record.Text(field::kHasAlias) != "0") {
    s.userAlias = PaddedText(record, field::kAlias);
  }
}

std::string UpdatedUsersSys(const DoorSession& s, const platform::LocalTime& now) {
  std::string image = s.usersSysImage;
  std::size_t length = RecordLengthFor(s.usersSysVersion);
  if (image.size() != length) throw DoorFault{5, "USERS.SYS record was not read"};
  RecordWriter record(image);
  record.PutByte(field::kEndFlag, 1);
  record.PutText(field::kTimeAtEnd, platform::TimeText(now).substr(0, 5));
  record.PutText(field::kProtocol, s.defaultProtocol);
  record.PutInt16(field::kSecurity, s.securityLevel);
  record.PutByte(field::kPageLength, s.pageLength);
  record.PutInt16(field::kUploads, s.uploads);
  record.PutInt16(field::kDownloads, s.downloads);
  record.PutInt16(field::kMinutesToday, std::int64_t{s.timeAdjustment} + s.minutesUsedToday);
  record.PutInt16(field::kExpirationDay, PcboardDayNumber(s.expirationDate));
  if (length == kUsersSysLongLength) record.PutText(field::kAlias, s.userAlias);
  return image;
}

void WriteUsersSys(Door& door) {
  const DoorSession& s = door.session;
  WriteRecord(s.dropFilePath, RecordLengthFor(s.usersSysVersion), 1, UpdatedUsersSys(s, door.platform.clock.Now()));
}

}  // namespace lintrove::dropfile
