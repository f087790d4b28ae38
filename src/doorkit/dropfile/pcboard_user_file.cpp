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
  LineFile file(SplitLines(platform::ReadFile(s.pcboardDatPath), kPcboardDatLines));
  s.usersFilePath = TrimRight(file.Line(29));
  if (s.sysopNextFlag == " " && file.Number16(78) == -1) s.sysopNextFlag = "X";
}

void ReadPcboardUserRecord(Door& door, bool allFields) {
  DoorSession& s = door.session;
  s.usersRecordImage = ReadRecord(s.usersFilePath, kUserRecordLength, s.userRecordNumber);
  RecordReader record(s.usersRecordImage);

  std::string lastOn = Trim(record.Text({87, 6}));  // YYMMDD
  s.lastCallDate = Mid(lastOn, 3, 2) + "-" + Mid(lastOn, 5, 2) + "-" + Left(lastOn, 2);
  s.lastScanDate = record.Text({101, 6});
  s.expirationDate = record.Text({185, 6});
  if (!allFields) return;
  s.userCity = Trim(record.Text({25, 24}));
  s.dataPhone = Trim(record.Text({61, 13}));
  s.homePhone = Trim(record.Text({74, 13}));
  s.expertMode = record.Text({98, 1});
  s.defaultProtocol = record.Text({99, 1});
  s.securityLevel = record.Byte(107);
  s.timesOn = record.Int16(108);
  s.pageLength = record.Byte(110);
  s.uploads = record.Int16(111);
  s.downloads = record.Int16(113);
  s.userComment = record.Text({123, 30});
  s.minutesUsedToday = record.Int16(183);
}

std::string UpdatedUserRecord(const DoorSession& s) {
  std::string image = s.usersRecordImage;
  if (image.size() != kUserRecordLength) throw DoorFault{5, "user record was not read"};
  RecordWriter record(image);
  record.PutText({25, 24}, s.userCity);
  record.PutText({61, 13}, s.dataPhone);
  record.PutText({74, 13}, s.homePhone);
  record.PutText({98, 1}, s.expertMode);
  record.PutText({99, 1}, s.defaultProtocol);
  record.PutText({101, 6}, s.lastScanDate);
  record.PutByte(107, s.securityLevel);
  record.PutInt16(108, s.timesOn);
  record.PutByte(110, s.pageLength);
  record.PutInt16(111, s.uploads);
  record.PutInt16(113, s.downloads);
  record.PutText({123, 30}, s.userComment);
  record.PutText({185, 6}, s.expirationDate);
  // MM-DD-YY back to YYMMDD.
  const std::string& date = s.lastCallDate;
  record.PutText({87, 6}, Right(date, 2) + Left(date, 2) + Mid(date, 4, 2));
  return image;
}

void WritePcboardUserRecord(Door& door) {
  const DoorSession& s = door.session;
  WriteRecord(s.usersFilePath, kUserRecordLength, s.userRecordNumber, UpdatedUserRecord(s));
}

}  // namespace lintrove::dropfile
