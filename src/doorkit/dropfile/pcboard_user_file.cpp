// PCBOARD.DAT (where the user file is, and the sysop-next switch) and the
// caller's 400-byte record of the PCBoard user file.
#include <optional>

#include "doorkit/dropfile/drop_file_formats.h"
#include "doorkit/dropfile/line_file.h"
#include "doorkit/dropfile/record_bytes.h"
#include "doorkit/session_over.h"
#include "doorkit/text_utils.h"
#include "platform/files.h"

namespace lintrove::dropfile {
namespace {

constexpr std::size_t kPcboardDatLines = 78;

// The fields of the user record the door reads or writes, each named once;
// the reader and the writer both go through these.
namespace field {
constexpr Field kCity{25, 24};
constexpr Field kDataPhone{61, 13};
constexpr Field kHomePhone{74, 13};
constexpr Field kLastOn{87, 6};          // YYMMDD
constexpr Field kExpertMode{98, 1};
constexpr Field kProtocol{99, 1};
constexpr Field kLastScan{101, 6};
constexpr Field kSecurity{107, 1};       // byte
constexpr Field kTimesOn{108, 2};        // integer
constexpr Field kPageLength{110, 1};     // byte
constexpr Field kUploads{111, 2};        // integer
constexpr Field kDownloads{113, 2};      // integer
constexpr Field kComment{123, 30};
constexpr Field kMinutesToday{183, 2};   // integer
constexpr Field kExpiration{185, 6};
}  // namespace field

}  // namespace

void ReadPcboardDat(Door& door) {
  DoorSession& s = door.session;
  std::optional<std::string> variable = door.platform.environment.Get("PCBDAT");
  if (variable && !variable->empty()) {
    s.pcboardDatPath = *variable;
  } else if (s.dropFileKind == DropFileKind::UsersSys) {
    s.pcboardDatPath = ReplaceTail(s.dropFilePath, 9, "PCBOARD.DAT");
  } else {
    s.pcboardDatPath = ReplaceTail(Trim(s.dropFilePath), 3, "DAT");
  }
  // The lines as they stand; only trailing blanks are dropped from the user
  // file's path, which DOS ignores in a file name.
  LineFile file(SplitLines(ReadDropFileBytes(s.pcboardDatPath), kPcboardDatLines));
  s.usersFilePath = TrimRight(file.Line(29));
  if (s.sysopNextFlag == " " && file.Number16(78) == -1) s.sysopNextFlag = "X";
}

void ReadPcboardUserRecord(Door& door, bool allFields) {
  DoorSession& s = door.session;
  s.usersRecordImage = ReadRecord(s.usersFilePath, kUserRecordLength, s.userRecordNumber);
  RecordReader record(s.usersRecordImage);

  std::string lastOn = Trim(record.Text(field::kLastOn));
  s.lastCallDate = Mid(lastOn, 3, 2) + "-" + Mid(lastOn, 5, 2) + "-" + Left(lastOn, 2);
  s.lastScanDate = record.Text(field::kLastScan);
  s.expirationDate = record.Text(field::kExpiration);
  if (!allFields) return;
  s.userCity = Trim(record.Text(field::kCity));
  s.dataPhone = Trim(record.Text(field::kDataPhone));
  s.homePhone = Trim(record.Text(field::kHomePhone));
  s.expertMode = record.Text(field::kExpertMode);
  s.defaultProtocol = record.Text(field::kProtocol);
  s.securityLevel = record.Byte(field::kSecurity);
  s.timesOn = record.Int16(field::kTimesOn);
  s.pageLength = record.Byte(field::kPageLength);
  s.uploads = record.Int16(field::kUploads);
  s.downloads = record.Int16(field::kDownloads);
  s.userComment = record.Text(field::kComment);
  s.minutesUsedToday = record.Int16(field::kMinutesToday);
}

std::string UpdatedUserRecord(const DoorSession& s) {
  std::string image = s.usersRecordImage;
  if (image.size() != kUserRecordLength) throw DoorFault{5, "user record was not read"};
  RecordWriter record(image);
  record.PutText(field::kCity, s.userCity);
  record.PutText(field::kDataPhone, s.dataPhone);
  record.PutText(field::kHomePhone, s.homePhone);
  record.PutText(field::kExpertMode, s.expertMode);
  record.PutText(field::kProtocol, s.defaultProtocol);
  record.PutText(field::kLastScan, s.lastScanDate);
  record.PutByte(field::kSecurity, s.securityLevel);
  record.PutInt16(field::kTimesOn, s.timesOn);
  record.PutByte(field::kPageLength, s.pageLength);
  record.PutInt16(field::kUploads, s.uploads);
  record.PutInt16(field::kDownloads, s.downloads);
  record.PutText(field::kComment, s.userComment);
  record.PutText(field::kExpiration, s.expirationDate);
  // MM-DD-YY back to YYMMDD.
  const std::string& date = s.lastCallDate;
  record.PutText(field::kLastOn, Right(date, 2) + Left(date, 2) + Mid(date, 4, 2));
  return image;
}

void WritePcboardUserRecord(Door& door) {
  const DoorSession& s = door.session;
  WriteRecord(s.usersFilePath, kUserRecordLength, s.userRecordNumber, UpdatedUserRecord(s));
}

}  // namespace lintrove::dropfile
