// USERS.SYS in its two record lengths, with PCBOARD.SYS, PCBOARD.DAT and the
// user record beside it.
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

class UsersSysTest : public DropFileTest {
 protected:
  void PlaceFiles(int version) {
    usersSys = pcb::UsersSys(version);
    Place("USERS", userFile);
    Place("PCBOARD.DAT", pcb::PcboardDat(PathOf("USERS"), "0"));
    Place("PCBOARD.SYS", pcboardSys);
    Place("USERS.SYS", usersSys);
  }

  std::string pcboardSys = pcb::PcboardSys();
  std::string userFile = pcb::UserFile();
  std::string usersSys;
};

TEST_F(UsersSysTest, ReadsUsersSysOverThePcboardFiles) {
  PlaceFiles(1400);
  ReadIt();
  EXPECT_EQ(session.dropFileKind, DropFileKind::UsersSys);
  EXPECT_EQ(session.usersSysVersion, 1400);
  EXPECT_EQ(session.usersSysImage, usersSys);
  EXPECT_EQ(session.pcboardDatPath, PathOf("PCBOARD.DAT"));
  // From PCBOARD.SYS, without the fields of its own kind.
  EXPECT_EQ(session.connectSpeed, "9600");
  EXPECT_EQ(session.userRecordNumber, 2);
  EXPECT_EQ(session.minutesLeftAtStart, 87);
  EXPECT_EQ(session.minutesUsed, 0);
  // The dates from the user record.
  EXPECT_EQ(session.lastCallDate, "12-31-95");
  EXPECT_EQ(session.lastScanDate, "951220");
  EXPECT_EQ(session.expirationDate, "991231");
  // USERS.SYS, its zero padding turned into blanks and stripped.
  EXPECT_EQ(session.userFullName, "Aldous Brenner");
  EXPECT_EQ(session.userCity, "Tarrow Falls, OH");
  EXPECT_EQ(session.userPassword, "QUILLPEN");
  EXPECT_EQ(session.dataPhone, "216-555-0199");
  EXPECT_EQ(session.homePhone, "216-555-0142");
  EXPECT_EQ(session.expertMode, "Y");
  EXPECT_EQ(session.defaultProtocol, "Z");
  EXPECT_EQ(session.securityLevel, 110);
  EXPECT_EQ(session.timesOn, 42);
  EXPECT_EQ(session.pageLength, 24);
  EXPECT_EQ(session.uploads, 12);
  EXPECT_EQ(session.downloads, 34);
  EXPECT_EQ(session.userComment, "Likes the bards");
  EXPECT_EQ(session.minutesUsedToday, 45);
  EXPECT_TRUE(session.userAlias.empty());
}

TEST_F(UsersSysTest, LongRecordCarriesTheAlias) {
  struct Case {
    const char* mark;
    const char* alias;
  };
  const Case cases[] = {{"1", "Quill"}, {"0", ""}, {"N", "Quill"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mark);
    PlaceFiles(1500);
    pcb::Put(usersSys, 258, c.mark);
    Place("USERS.SYS", usersSys);
    ReadIt();
    EXPECT_EQ(session.usersSysImage.size(), 285u);
    EXPECT_EQ(session.userAlias, c.alias);
  }
}

// Read and written back with nothing changed. The writer itself changes byte
// 39 (set to 1), bytes 134-139 (the clock's HH:MM and a blank) and, in the long
// record, the alias field (blank-padded where the file had zero bytes). The
// user record takes the city as USERS.SYS spells it.
TEST_F(UsersSysTest, RoundTripInBothRecordLengths) {
  for (int version : {1400, 1500}) {
    SCOPED_TRACE(version);
    session = lintrove::DoorSession{};
    PlaceFiles(version);
    ReadIt();
    // What the time accounting gives with no time spent in the door.
    session.minutesLeft = session.minutesLeftAtStart;
    session.minutesUsed = 14;
    EXPECT_EQ(lintrove::WriteDropFile(door), WriteOutcome::Written);
    std::string expected = usersSys;
    pcb::PutByte(expected, 39, 1);
    pcb::Put(expected, 134, "10:15 ");
    if (version >= 1500) pcb::Put(expected, 259, pcb::Padded("Quill", 26));
    EXPECT_EQ(Read("USERS.SYS"), expected);
    EXPECT_EQ(Read("USERS.SYS").size(), version >= 1500 ? 285u : 258u);
    EXPECT_EQ(Read("PCBOARD.SYS"), pcboardSys);
    std::string expectedUsers = userFile;
    pcb::Put(expectedUsers, 400 + 25, pcb::Padded("Tarrow Falls, OH", 24));
    EXPECT_EQ(Read("USERS"), expectedUsers);
  }
}

TEST_F(UsersSysTest, WriterPutsTheSessionIntoAllThreeFiles) {
  PlaceFiles(1500);
  ReadIt();
  session.minutesLeft = 20;
  session.minutesUsed = 14;
  session.defaultProtocol = "Y";
  session.securityLevel = 70000;  // low 16 bits: 4464
  session.pageLength = 60;
  session.uploads = 13;
  session.downloads = 35;
  session.timeAdjustment = -10;
  session.expirationDate = "000101";
  session.userAlias = "The Quill";
  session.userPassword = "CHANGED";
  EXPECT_NE(ExitCodeOf([&] { lintrove::WriteDropFile(door); }), 0)
      << "security level 70000 cannot go into the user record's byte";

  std::filesystem::remove(PathOf("LNTROV.ERR"));
  session.securityLevel = 200;
  lintrove::WriteDropFile(door);
  std::string expected = usersSys;
  pcb::PutByte(expected, 39, 1);
  pcb::Put(expected, 134, "10:15 ");
  pcb::Put(expected, 141, "Y");
  pcb::PutWord(expected, 145, 200);
  pcb::PutByte(expected, 149, 60);
  pcb::PutWord(expected, 150, 13);
  pcb::PutWord(expected, 152, 35);
  pcb::PutWord(expected, 220, 35);  // -10 + 45
  pcb::PutWord(expected, 222, 1);
  pcb::Put(expected, 259, pcb::Padded("The Quill", 26));
  EXPECT_EQ(Read("USERS.SYS"), expected);
  EXPECT_EQ(Read("USERS.SYS").find("CHANGED"), std::string::npos);

  std::string pcbExpected = pcboardSys;
  pcb::PutWord(pcbExpected, 109, 20);
  EXPECT_EQ(Read("PCBOARD.SYS"), pcbExpected) << "offset 80 is kind 1's only";
  std::string record = pcb::CallerRecord(userFile);
  pcb::Put(record, 99, "Y");
  pcb::PutByte(record, 107, 200);
  pcb::PutByte(record, 110, 60);
  pcb::PutWord(record, 111, 13);
  pcb::PutWord(record, 113, 35);
  pcb::Put(record, 185, "000101");
  pcb::Put(record, 25, pcb::Padded("Tarrow Falls, OH", 24));
  std::string expectedUsers = userFile;
  pcb::Put(expectedUsers, 400, record);
  EXPECT_EQ(Read("USERS"), expectedUsers) << "the city comes from USERS.SYS";
}

TEST_F(UsersSysTest, ShortOrMissingPcboardSysEndsWithItsOwnMessage) {
  const std::pair<const char*, std::string> cases[] = {
      {"127 bytes", pcboardSys.substr(0, 127)},
      {"missing", ""},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    PlaceFiles(1400);
    if (bytes.empty()) {
      std::filesystem::remove(PathOf("PCBOARD.SYS"));
    } else {
      Place("PCBOARD.SYS", bytes);
    }
    session.dropFilePath = PathOf("USERS.SYS");
    int beeps = fixture.fake.console.beeps();
    EXPECT_EQ(ExitCodeOf([&] { ReadIt(); }), 1);
    EXPECT_EQ(fixture.fake.console.beeps(), beeps + 1);
    EXPECT_THAT(fixture.LocalScreen().RowText(1), HasSubstr("Error reading PCBOARD.SYS"));
    EXPECT_FALSE(cwd.Exists("LNTROV.ERR"));
    fixture.fake.console.ClearAll();
  }
}

TEST_F(UsersSysTest, TruncatedUsersSysEndsInTheErrorReport) {
  const std::pair<int, std::size_t> cases[] = {{1400, 257}, {1500, 284}, {1500, 258}, {1400, 0}};
  for (const auto& [version, length] : cases) {
    SCOPED_TRACE(std::to_string(version) + " cut to " + std::to_string(length));
    std::filesystem::remove(PathOf("LNTROV.ERR"));
    PlaceFiles(version);
    Place("USERS.SYS", usersSys.substr(0, length));
    EXPECT_NE(ExitCodeOf([&] { ReadIt(); }), 0);
    EXPECT_THAT(ErrorLog(cwd), HasSubstr("ERROR #  62  in Line 0 "));
  }
}

}  // namespace
