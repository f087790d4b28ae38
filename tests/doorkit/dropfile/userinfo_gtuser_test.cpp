// USERINFO.DAT (after its DOOR.SYS) and GTUSER.BBS (one line, read only).
#include <gtest/gtest.h>

#include "doorkit/dropfile/drop_file_formats.h"
#include "drop_file_test_support.h"

namespace {

using dropfiletest::DropFileTest;
using dropfiletest::Fixture;
using dropfiletest::FixtureLines;
using dropfiletest::JoinCrlf;
using dropfiletest::LineOf;
using lintrove::DropFileKind;
using lintrove::WriteOutcome;

class UserinfoDatTest : public DropFileTest {};

TEST_F(UserinfoDatTest, ReadsDoorSysFirstThenOverwritesWithItsOwnLines) {
  Place("DOOR.SYS", Fixture("DOOR.SYS"));
  std::vector<std::string> lines = FixtureLines("USERINFO.DAT");
  lines[0] = "Aldous B. Brenner";
  lines[1] = "2400";
  lines[7] = "33";
  ReadFrom("USERINFO.DAT", JoinCrlf(lines));
  EXPECT_EQ(session.dropFileKind, DropFileKind::UserinfoDat);
  // From USERINFO.DAT.
  EXPECT_EQ(session.userFullName, "Aldous B. Brenner");
  EXPECT_EQ(session.connectSpeed, "2400");
  EXPECT_EQ(session.errorCorrecting, 1);
  EXPECT_EQ(session.logonTimeText, "10:03");
  EXPECT_EQ(session.logonMinute, 603);
  EXPECT_EQ(session.minutesLeftAtStart, 33);
  EXPECT_EQ(session.userAlias, "Quill");
  EXPECT_EQ(session.lastScanDate, "12/20/95");
  // From the DOOR.SYS beside it.
  EXPECT_EQ(session.comPort, 2);
  EXPECT_EQ(session.userCity, "Tarrow Falls, OH");
  EXPECT_EQ(session.securityLevel, 110);
  // Its own stored lines replace DOOR.SYS's.
  ASSERT_EQ(session.dropFileLines.size(), 20u);
  EXPECT_EQ(session.dropFileLines[3], "ANSI");
}

// An empty line 6 gives no logon time: the one DOOR.SYS gave stays.
TEST_F(UserinfoDatTest, EmptyLogonLineKeepsTheDoorSysLogonTime) {
  Place("DOOR.SYS", Fixture("DOOR.SYS"));  // line 44: 10:03
  std::vector<std::string> lines = FixtureLines("USERINFO.DAT");
  lines[5] = "";
  ReadFrom("USERINFO.DAT", JoinCrlf(lines));
  EXPECT_EQ(session.logonTimeText, "10:03");
  EXPECT_EQ(session.logonMinute, 603);
  EXPECT_EQ(session.dropFileLines.at(6), "") << "the line itself is given back as read";
}

TEST_F(UserinfoDatTest, RoundTripWritesUserinfoOnlyWithTheSameBytes) {
  std::string doorSys = Fixture("DOOR.SYS");
  Place("DOOR.SYS", doorSys);
  ReadFrom("USERINFO.DAT", Fixture("USERINFO.DAT"));
  session.minutesLeft = session.minutesLeftAtStart;  // line 8
  session.securityLevel = 20;  // would change DOOR.SYS, which is not written back
  EXPECT_EQ(lintrove::WriteDropFile(door), WriteOutcome::Written);
  EXPECT_EQ(Read("USERINFO.DAT"), Fixture("USERINFO.DAT"));
  EXPECT_EQ(Read("DOOR.SYS"), doorSys);
}

TEST_F(UserinfoDatTest, DoorSysIsFoundInAnyCase) {
  Place("door.sys", Fixture("DOOR.SYS"));
  ReadFrom("userinfo.dat", Fixture("USERINFO.DAT"));
  EXPECT_EQ(session.comPort, 2);
  EXPECT_EQ(lintrove::dropfile::DoorSysBesideUserinfo("/bbs/node1/userinfo.dat"), "/bbs/node1/DOOR.SYS");
}

TEST_F(UserinfoDatTest, StoredNumbersComeBackAsNumbers) {
  Place("DOOR.SYS", Fixture("DOOR.SYS"));
  std::vector<std::string> lines = FixtureLines("USERINFO.DAT");
  lines[9] = "3.5";
  lines[16] = "250 K";
  lines[18] = "  12/20/95  ";
  ReadFrom("USERINFO.DAT", JoinCrlf(lines));
  lintrove::WriteDropFile(door);
  std::string written = Read("USERINFO.DAT");
  EXPECT_EQ(LineOf(written, 10), "4");
  EXPECT_EQ(LineOf(written, 17), "250");
  EXPECT_EQ(LineOf(written, 19), "12/20/95");
}

class GtuserBbsTest : public DropFileTest {};

TEST_F(GtuserBbsTest, ReadsThePartsOfItsLine) {
  ReadFrom("GTUSER.BBS", Fixture("GTUSER.BBS"));
  EXPECT_EQ(session.dropFileKind, DropFileKind::GtuserBbs);
  EXPECT_EQ(session.securityLevel, 52);
  EXPECT_EQ(session.userFirstName, "Aldous");
  EXPECT_EQ(session.userLastName, "Brenner");
  EXPECT_EQ(session.userFullName, "Aldous Brenner");
  EXPECT_EQ(session.portSpeed, "2400");
  EXPECT_EQ(session.connectSpeed, "9600");
  EXPECT_EQ(session.colourMode, -1);
  EXPECT_EQ(session.lastCallDate, "12/31/95");
  EXPECT_EQ(session.logonTimeText, "10:03");
  EXPECT_EQ(session.logonMinute, 603);
  // The smaller limit, 60, less the 12 minutes from 10:03 to the clock's 10:15.
  EXPECT_EQ(session.minutesLeftAtStart, 48);
  EXPECT_EQ(session.localDisplay, -1);
  EXPECT_EQ(session.timesOn, 1) << "the file gives no count of calls";
}

TEST_F(GtuserBbsTest, SecurityCode) {
  const std::pair<char, int> cases[] = {{'z', 1}, {'y', 2}, {'a', 26}, {'Z', 27}, {'A', 52},
                                        {'9', 53}, {'0', 62}, {'#', 63}, {' ', 63}};
  for (const auto& [code, level] : cases) {
    SCOPED_TRACE(std::string(1, code));
    EXPECT_EQ(lintrove::dropfile::GtuserSecurityLevel(code), level);
  }
  ReadFrom("GTUSER.BBS", "a Aldous Brenner X 2400 NG 12/31/95 60 90 10:03\r\n");
  EXPECT_EQ(session.securityLevel, 26);
}

TEST_F(GtuserBbsTest, Variants) {
  struct Case {
    const char* line;
    const char* lastName;
    const char* connect;
    const char* port;  // without a comma the file gives no port speed: the connect speed
    int localMode;
    int colour;
    const char* date;
    int minutes;
  };
  const Case cases[] = {
      {"A Aldous ; X 2400 ANSI 12/31/95 60 90 10:03", " ", "2400", "2400", 0, -1, "12/31/95", 48},
      {"A Aldous Brenner X LOCAL ANSI 12/31/95 90 30 10:15", "Brenner", "LOCAL", "LOCAL", 1, -1, "12/31/95", 30},
      {"A Aldous Brenner X 2400,LOCAL TTY 12/31/95 60 90 09:15", "Brenner", "LOCAL", "2400", 1, 0, "12/31/95", 0},
      {"A Aldous Brenner X 2400,14400 ANSI 12/31/95 60 90 10:10", "Brenner", "14400", "2400", 0, -1, "12/31/95", 55},
      // The date's end is looked for from the second character after its
      // blank, so a doubled blank in front of it does not shift the limits.
      {"A Aldous Brenner X 2400 ANSI  12/31/95 60 90 10:03", "Brenner", "2400", "2400", 0, -1, "12/31/95", 48},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    session = lintrove::DoorSession{};
    ReadFrom("GTUSER.BBS", std::string(c.line) + "\r\n");
    EXPECT_EQ(session.userLastName, c.lastName);
    EXPECT_EQ(session.connectSpeed, c.connect);
    EXPECT_EQ(session.portSpeed, c.port);
    EXPECT_EQ(session.localMode, c.localMode);
    EXPECT_EQ(session.colourMode, c.colour);
    EXPECT_EQ(session.lastCallDate, c.date);
    EXPECT_EQ(session.minutesLeftAtStart, c.minutes);
  }
}

TEST_F(GtuserBbsTest, NothingIsWrittenBack) {
  std::string original = Fixture("GTUSER.BBS");
  ReadFrom("GTUSER.BBS", original);
  session.minutesLeft = 5;
  EXPECT_EQ(lintrove::WriteDropFile(door), WriteOutcome::NothingToWrite);
  EXPECT_EQ(Read("GTUSER.BBS"), original);
}

TEST_F(GtuserBbsTest, ShortLinesGiveEmptyParts) {
  for (const char* line : {"", "A", "A Aldous", "A Aldous Brenner X 2400"}) {
    SCOPED_TRACE(line);
    session = lintrove::DoorSession{};
    ReadFrom("GTUSER.BBS", std::string(line) + "\r\n");
    EXPECT_EQ(session.dropFileKind, DropFileKind::GtuserBbs);
    EXPECT_TRUE(session.lastCallDate.empty());
  }
}

}  // namespace
