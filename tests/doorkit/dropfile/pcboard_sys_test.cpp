// PCBOARD.SYS with PCBOARD.DAT and the PCBoard user file: the fields, the
// records written back in place, and the faults that end in the error report.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "doorkit/dropfile/drop_file_formats.h"
#include "drop_file_test_support.h"
#include "pcboard_test_files.h"

namespace {

using dropfiletest::DropFileTest;
using dropfiletest::ErrorLog;
using endingtest::ExitCodeOf;
using lintrove::DropFileKind;
using lintrove::WriteOutcome;
using ::testing::HasSubstr;
namespace pcb = pcboardtest;

class PcboardSysTest : public DropFileTest {
 protected:
  // PCBOARD.SYS, its PCBOARD.DAT beside it and the user file USERS.
  void PlaceFiles(const std::string& nodeRecord, const std::string& line78 = "-1") {
    Place("USERS", userFile);
    Place("PCBOARD.DAT", pcb::PcboardDat(PathOf("USERS"), line78));
    Place("PCBOARD.SYS", nodeRecord);
  }
  void ReadDefault() {
    PlaceFiles(pcboardSys);
    ReadIt();
  }

  std::string pcboardSys = pcb::PcboardSys();
  std::string userFile = pcb::UserFile();
};

TEST_F(PcboardSysTest, ReadsTheNodeRecordPcboardDatAndTheUserRecord) {
  ReadDefault();
  EXPECT_EQ(session.dropFileKind, DropFileKind::PcboardSys);
  // PCBOARD.SYS.
  EXPECT_EQ(session.localDisplay, -1);
  EXPECT_EQ(session.printerOn, 0);
  EXPECT_EQ(session.pageBell, -1);
  EXPECT_EQ(session.callerAlarm, 0);
  EXPECT_EQ(session.errorCorrecting, 1) << "-1 at offset 9 gives 1, not -1";
  EXPECT_EQ(session.graphicsText, "Y");
  EXPECT_EQ(session.colourMode, -1);
  EXPECT_EQ(session.portSpeed, "38400");
  EXPECT_EQ(session.connectSpeed, "9600");
  EXPECT_EQ(session.userRecordNumber, 2);
  EXPECT_EQ(session.userFirstName, "ALDOUS");
  EXPECT_EQ(session.userPassword, "QUILLPEN");
  EXPECT_EQ(session.logonMinute, 603);
  EXPECT_EQ(session.minutesUsed, 14);
  EXPECT_EQ(session.logonTimeText, "10:03");
  EXPECT_EQ(session.dailyTimeLimit, 120);
  EXPECT_EQ(session.bytesAllowed, 512 * 1024);
  EXPECT_EQ(session.conferenceNumber, "7");
  EXPECT_EQ(session.userFullName, "ALDOUS BRENNER");
  EXPECT_EQ(session.minutesLeftAtStart, 87);
  EXPECT_EQ(session.nodeNumber, 3);
  EXPECT_EQ(session.comPort, 2);
  EXPECT_EQ(session.pcboardSysImage, pcboardSys.substr(0, 128));
  // PCBOARD.DAT: the user file's path, and line 78 turns the blank mark into "X".
  EXPECT_EQ(session.pcboardDatPath, PathOf("PCBOARD.DAT"));
  EXPECT_EQ(session.usersFilePath, PathOf("USERS"));
  EXPECT_EQ(session.sysopNextFlag, "X");
  // The caller's user record.
  EXPECT_EQ(session.usersRecordImage, pcb::CallerRecord(userFile));
  EXPECT_EQ(session.userCity, "TARROW FALLS, OH");
  EXPECT_EQ(session.dataPhone, "216-555-0199");
  EXPECT_EQ(session.homePhone, "216-555-0142");
  EXPECT_EQ(session.lastCallDate, "12-31-95");
  EXPECT_EQ(session.expertMode, "Y");
  EXPECT_EQ(session.defaultProtocol, "Z");
  EXPECT_EQ(session.lastScanDate, "951220");
  EXPECT_EQ(session.securityLevel, 110);
  EXPECT_EQ(session.timesOn, 42);
  EXPECT_EQ(session.pageLength, 24);
  EXPECT_EQ(session.uploads, 12);
  EXPECT_EQ(session.downloads, 34);
  EXPECT_EQ(session.userComment, pcb::Padded("Likes the bards", 30));
  EXPECT_EQ(session.minutesUsedToday, 45);
  EXPECT_EQ(session.expirationDate, "991231");
}

TEST_F(PcboardSysTest, SysopNextMark) {
  struct Case {
    const char* mark;
    const char* line78;
    const char* result;
  };
  const Case cases[] = {{" ", "-1", "X"}, {" ", "0", " "}, {" ", "-1   ", "X"}, {"N", "-1", "N"}, {" ", "", " "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("'") + c.mark + "' " + c.line78);
    std::string image = pcboardSys;
    pcb::Put(image, 8, c.mark);
    PlaceFiles(image, c.line78);
    ReadIt();
    EXPECT_EQ(session.sysopNextFlag, c.result);
  }
}

TEST_F(PcboardSysTest, SwitchFields) {
  std::string image = pcboardSys;
  pcb::Put(image, 0, " 0");
  pcb::Put(image, 2, "-1");
  pcb::Put(image, 9, " 0");
  pcb::Put(image, 11, "y");
  pcb::Put(image, 18, "local");
  PlaceFiles(image);
  ReadIt();
  EXPECT_EQ(session.localDisplay, 0);
  EXPECT_EQ(session.printerOn, -1);
  EXPECT_EQ(session.errorCorrecting, 0);
  EXPECT_EQ(session.graphicsText, "N") << "only an upper-case Y is graphics";
  EXPECT_EQ(session.colourMode, 0);
  EXPECT_EQ(session.connectSpeed, "LOCAL");
}

TEST_F(PcboardSysTest, PcbdatVariableNamesPcboardDat) {
  Place("USERS", userFile);
  Place("ELSEWHERE.DAT", pcb::PcboardDat(PathOf("USERS"), "0"));
  Place("PCBOARD.SYS", pcboardSys);
  fixture.fake.environment.variables["PCBDAT"] = PathOf("ELSEWHERE.DAT");
  ReadIt();
  EXPECT_EQ(session.pcboardDatPath, PathOf("ELSEWHERE.DAT"));
  EXPECT_EQ(session.usersFilePath, PathOf("USERS"));

  fixture.fake.environment.variables["PCBDAT"] = "";
  session = lintrove::DoorSession{};
  ReadDefault();
  EXPECT_EQ(session.pcboardDatPath, PathOf("PCBOARD.DAT")) << "an empty PCBDAT is not used";
}

// DOS ignores trailing blanks in a file name; a hand-edited line 29 may have them.
TEST_F(PcboardSysTest, TrailingBlanksAfterTheUserFilePathAreDropped) {
  Place("USERS", userFile);
  Place("PCBOARD.DAT", pcb::PcboardDat(PathOf("USERS") + "   ", "0"));
  Place("PCBOARD.SYS", pcboardSys);
  ReadIt();
  EXPECT_EQ(session.usersFilePath, PathOf("USERS"));
  EXPECT_EQ(session.userCity, "TARROW FALLS, OH");
}

TEST_F(PcboardSysTest, LowerCaseFilesAreFound) {
  Place("users", userFile);
  Place("pcboard.dat", pcb::PcboardDat(PathOf("users"), "0"));
  Place("pcboard.sys", pcboardSys);
  session.dropFilePath = PathOf("PCBOARD.SYS");
  ReadIt();
  EXPECT_EQ(session.userCity, "TARROW FALLS, OH");
  session.minutesLeft = 5;
  lintrove::WriteDropFile(door);
  EXPECT_EQ(static_cast<unsigned char>(Read("pcboard.sys")[109]), 5u) << "the file found is the one written";
  EXPECT_FALSE(cwd.Exists("PCBOARD.SYS"));
}

// Read, then written back with nothing changed: both files are the same bytes,
// the tail after PCBOARD.SYS's record and the other users' records included.
TEST_F(PcboardSysTest, RoundTripGivesTheSameBytes) {
  ReadDefault();
  session.minutesLeft = session.minutesLeftAtStart;
  session.sysopNextFlag = " ";  // PCBOARD.DAT's line 78 set "X"; put the mark back as read
  EXPECT_EQ(lintrove::WriteDropFile(door), WriteOutcome::Written);
  EXPECT_EQ(Read("PCBOARD.SYS"), pcboardSys);
  EXPECT_EQ(Read("USERS"), userFile);
}

TEST_F(PcboardSysTest, WriterChangesOnlyTheListedPlaces) {
  pcb::Put(pcboardSys, 80, " AB ");
  ReadDefault();
  session.localDisplay = 0;
  session.printerOn = -1;
  session.sysopNextFlag = "N";
  session.graphicsText = "N";
  session.minutesUsed = 31;
  session.bytesAllowed = 300 * 1024 + 1023;
  session.minutesLeft = 17;
  session.userCity = "NEW CITY";
  session.dataPhone = "111";
  session.homePhone = "222-333-4444-5555";
  session.expertMode = "N";
  session.defaultProtocol = "X";
  session.lastScanDate = "961001";
  session.securityLevel = 255;
  session.timesOn = 43;
  session.pageLength = 0;
  session.uploads = 70000;  // low 16 bits: 4464
  session.downloads = -2;
  session.userComment = "short";
  session.expirationDate = "000101";
  session.lastCallDate = "12-23-26";
  session.userPassword = "CHANGED";  // no PCBoard field takes it back
  session.minutesUsedToday = 99;     // USERS.SYS kind only
  lintrove::WriteDropFile(door);

  std::string expectedSys = pcboardSys;
  pcb::Put(expectedSys, 0, " 0");
  pcb::Put(expectedSys, 2, "-1");
  pcb::Put(expectedSys, 8, "N");
  pcb::Put(expectedSys, 11, "N");
  pcb::PutWord(expectedSys, 54, 31);
  pcb::PutWord(expectedSys, 63, 300);
  pcb::PutWord(expectedSys, 109, 17);
  pcb::Put(expectedSys, 80, "AB  ");
  EXPECT_EQ(Read("PCBOARD.SYS"), expectedSys);

  std::string expectedUsers = userFile;
  std::string record = pcb::CallerRecord(userFile);
  pcb::Put(record, 25, pcb::Padded("NEW CITY", 24));
  pcb::Put(record, 61, pcb::Padded("111", 13));
  pcb::Put(record, 74, "222-333-4444-");
  pcb::Put(record, 98, "N");
  pcb::Put(record, 99, "X");
  pcb::Put(record, 101, "961001");
  pcb::PutByte(record, 107, 255);
  pcb::PutWord(record, 108, 43);
  pcb::PutByte(record, 110, 0);
  pcb::PutWord(record, 111, 4464);
  pcb::PutWord(record, 113, -2);
  pcb::Put(record, 123, pcb::Padded("short", 30));
  pcb::Put(record, 185, "000101");
  pcb::Put(record, 87, "261223");
  pcb::Put(expectedUsers, 400, record);
  EXPECT_EQ(Read("USERS"), expectedUsers);
  EXPECT_EQ(Read("USERS").find("CHANGED"), std::string::npos);
}

// Faults in the files end in the error report with the table's number; the
// program never reads or writes outside a record.
TEST_F(PcboardSysTest, BadFilesEndInTheErrorReport) {
  struct Case {
    const char* name;
    std::string pcboardSys;
    std::string userFile;
    const char* logged;
  };
  std::string recordZero = pcboardSys;
  pcb::PutWord(recordZero, 23, 0);
  std::string recordNegative = pcboardSys;
  pcb::PutWord(recordNegative, 23, -3);
  std::string recordFour = pcboardSys;
  pcb::PutWord(recordFour, 23, 4);
  const Case cases[] = {
      {"PCBOARD.SYS of 100 bytes", pcboardSys.substr(0, 100), userFile, "ERROR #  62  in Line 0 "},
      {"empty PCBOARD.SYS", "", userFile, "ERROR #  62  in Line 0 "},
      {"record number 0", recordZero, userFile, "ERROR #  63  in Line 0 "},
      {"record number -3", recordNegative, userFile, "ERROR #  63  in Line 0 "},
      {"record past the user file", recordFour, userFile, "ERROR #  62  in Line 0 "},
      {"user file ends inside the record", pcboardSys, userFile.substr(0, 700), "ERROR #  62  in Line 0 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(PathOf("LNTROV.ERR"));
    userFile = c.userFile;
    PlaceFiles(c.pcboardSys);
    EXPECT_NE(ExitCodeOf([&] { ReadIt(); }), 0);
    EXPECT_THAT(ErrorLog(cwd), HasSubstr(c.logged));
  }
}

TEST_F(PcboardSysTest, MissingPcboardDatOrUserFileIsFileNotFound) {
  Place("PCBOARD.SYS", pcboardSys);
  EXPECT_NE(ExitCodeOf([&] { ReadIt(); }), 0);
  EXPECT_THAT(ErrorLog(cwd), HasSubstr("ERROR #  53  in Line 0 "));

  std::filesystem::remove(PathOf("LNTROV.ERR"));
  Place("PCBOARD.DAT", pcb::PcboardDat(PathOf("NO-SUCH-USERS"), "0"));
  Place("PCBOARD.SYS", pcboardSys);
  EXPECT_NE(ExitCodeOf([&] { ReadIt(); }), 0);
  EXPECT_THAT(ErrorLog(cwd), HasSubstr("ERROR #  53  in Line 0 "));
}

TEST_F(PcboardSysTest, EmptyConnectSpeedEndsTheProgramWithoutAMessage) {
  pcb::Put(pcboardSys, 18, "     ");
  PlaceFiles(pcboardSys);
  EXPECT_EQ(ExitCodeOf([&] { ReadIt(); }), 1);
  EXPECT_FALSE(cwd.Exists("LNTROV.ERR"));
  EXPECT_EQ(fixture.fake.console.beeps(), 0);
}

TEST_F(PcboardSysTest, UnstorableOneByteFieldsEndInTheReportAndWriteNothing) {
  const std::pair<const char*, void (*)(lintrove::DoorSession&)> cases[] = {
      {"security level 256", [](lintrove::DoorSession& s) { s.securityLevel = 256; }},
      {"security level -1", [](lintrove::DoorSession& s) { s.securityLevel = -1; }},
      {"page length 300", [](lintrove::DoorSession& s) { s.pageLength = 300; }},
  };
  for (const auto& [name, change] : cases) {
    SCOPED_TRACE(name);
    std::filesystem::remove(PathOf("LNTROV.ERR"));
    ReadDefault();
    change(session);
    session.minutesLeft = 1;
    EXPECT_NE(ExitCodeOf([&] { lintrove::WriteDropFile(door); }), 0);
    EXPECT_THAT(ErrorLog(cwd), HasSubstr("ERROR #  5  in Line 0 "));
    EXPECT_EQ(Read("USERS"), userFile);
    EXPECT_EQ(Read("PCBOARD.SYS"), pcboardSys) << "the user record fails first; PCBOARD.SYS is not reached";
  }
}

TEST_F(PcboardSysTest, UserFileShortenedSinceTheReadIsNotExtended) {
  ReadDefault();
  Place("USERS", userFile.substr(0, 600));
  EXPECT_NE(ExitCodeOf([&] { lintrove::WriteDropFile(door); }), 0);
  EXPECT_THAT(ErrorLog(cwd), HasSubstr("ERROR #  62  in Line 0 "));
  EXPECT_EQ(Read("USERS"), userFile.substr(0, 600));
}

TEST(PcboardDayNumber, CountsDaysFrom1900) {
  const std::pair<const char*, int> cases[] = {
      {"991231", 36524}, {"000101", 1},     {"000301", 60}, {"950101", 34699},
      {"", 0},           {"99XX31", 36190}, {"991331", 36190},
  };
  for (const auto& [date, day] : cases) {
    SCOPED_TRACE(date);
    EXPECT_EQ(lintrove::dropfile::PcboardDayNumber(date), static_cast<std::int16_t>(day));
  }
}

}  // namespace
