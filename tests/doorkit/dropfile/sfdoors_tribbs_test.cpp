// SFDOORS.DAT and TRIBBS.SYS: their fields, their special lines, the round trip.
#include <gtest/gtest.h>

#include "drop_file_test_support.h"

namespace {

using dropfiletest::DropFileTest;
using dropfiletest::Fixture;
using dropfiletest::FixtureLines;
using dropfiletest::FixtureWithLine;
using dropfiletest::JoinCrlf;
using dropfiletest::LineOf;
using lintrove::DropFileKind;

class SfdoorsDatTest : public DropFileTest {};

TEST_F(SfdoorsDatTest, ReadsEveryInterpretedLine) {
  ReadFrom("SFDOORS.DAT", Fixture("SFDOORS.DAT"));
  EXPECT_EQ(session.dropFileKind, DropFileKind::SfdoorsDat);
  EXPECT_EQ(session.localDisplay, -1);
  EXPECT_EQ(session.lastCallDate, "12-23-26");  // today, from the fake clock
  EXPECT_EQ(session.timesOn, 1);
  EXPECT_EQ(session.userRecordNumber, 315);
  EXPECT_EQ(session.userFullName, "Aldous Brenner");
  EXPECT_EQ(session.userPassword, "QUILLPEN");
  EXPECT_EQ(session.userFirstName, "Aldous");
  EXPECT_EQ(session.connectSpeed, "9600");
  EXPECT_EQ(session.portSpeed, "9600") << "the file gives no port speed: the connect speed";
  EXPECT_EQ(session.comPort, 2);
  EXPECT_EQ(session.minutesLeftAtStart, 87);
  EXPECT_EQ(session.ansiMode, -1);
  EXPECT_EQ(session.colourMode, -1);
  EXPECT_EQ(session.securityLevel, 110);
  EXPECT_EQ(session.uploads, 12);
  EXPECT_EQ(session.downloads, 34);
  EXPECT_EQ(session.dailyTimeLimit, 120);
  EXPECT_EQ(session.logonSecond, 36180);
  EXPECT_EQ(session.logonTimeText, "10:3");
  EXPECT_EQ(session.logonMinute, 615) << "the logon minute stays as the clock gave it";
  EXPECT_EQ(session.errorCorrecting, 1);
  EXPECT_EQ(session.nodeNumber, 3);
  EXPECT_EQ(session.filesToday, 3);
  EXPECT_EQ(session.downloadKLimit, 1024);
  EXPECT_EQ(session.downloadKToday, 250);
  EXPECT_EQ(session.uploadKTotal, 900);
  EXPECT_EQ(session.downloadKTotal, 4500);
  EXPECT_EQ(session.homePhone, "216-555-0142");
  EXPECT_EQ(session.userCity, "Tarrow Falls, OH");
}

TEST_F(SfdoorsDatTest, RoundTripGivesTheSameBytes) {
  ReadFrom("SFDOORS.DAT", Fixture("SFDOORS.DAT"));
  session.minutesLeft = session.minutesLeftAtStart;  // line 7
  EXPECT_EQ(lintrove::WriteDropFile(door), lintrove::WriteOutcome::Written);
  EXPECT_EQ(Read("SFDOORS.DAT"), Fixture("SFDOORS.DAT"));
}

TEST_F(SfdoorsDatTest, LogonSecondsBecomeHoursAndMinutesWithoutZeros) {
  const std::pair<const char*, const char*> cases[] = {
      {"33900", "9:25"}, {"32700", "9:5"}, {"0", "0:0"}, {"86399", "23:59"}, {"", "0:0"}};
  for (const auto& [line15, text] : cases) {
    SCOPED_TRACE(line15);
    ReadFrom("SFDOORS.DAT", FixtureWithLine("SFDOORS.DAT", 15, line15));
    EXPECT_EQ(session.logonTimeText, text);
  }
}

TEST_F(SfdoorsDatTest, ZeroSpeedIsLocalBothWays) {
  ReadFrom("SFDOORS.DAT", FixtureWithLine("SFDOORS.DAT", 5, "0"));
  EXPECT_EQ(session.connectSpeed, "LOCAL");
  EXPECT_EQ(session.portSpeed, "LOCAL");
  lintrove::WriteDropFile(door);
  EXPECT_EQ(LineOf(Read("SFDOORS.DAT"), 5), "0");
}

TEST_F(SfdoorsDatTest, TrueSwitchesInAnyCase) {
  struct Case {
    const char* text;
    int ansi;
    int errorCorrecting;
    const char* writtenLine21;
  };
  const Case cases[] = {{"TRUE", -1, 1, "TRUE"}, {"true", -1, 1, "TRUE"}, {"FALSE", 0, 0, "FALSE"}, {"", 0, 0, "FALSE"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    session = lintrove::DoorSession{};
    std::vector<std::string> lines = FixtureLines("SFDOORS.DAT");
    lines[9] = c.text;
    lines[20] = c.text;
    ReadFrom("SFDOORS.DAT", JoinCrlf(lines));
    EXPECT_EQ(session.ansiMode, c.ansi);
    EXPECT_EQ(session.colourMode, c.ansi);
    EXPECT_EQ(session.errorCorrecting, c.errorCorrecting);
    lintrove::WriteDropFile(door);
    EXPECT_EQ(LineOf(Read("SFDOORS.DAT"), 21), c.writtenLine21);
  }
}

TEST_F(SfdoorsDatTest, EmptyLine33IsNotWritten) {
  std::vector<std::string> lines = FixtureLines("SFDOORS.DAT");
  lines.pop_back();
  ReadFrom("SFDOORS.DAT", JoinCrlf(lines));
  session.minutesLeft = 87;
  lintrove::WriteDropFile(door);
  EXPECT_EQ(Read("SFDOORS.DAT"), JoinCrlf(lines));
}

class TribbsSysTest : public DropFileTest {};

TEST_F(TribbsSysTest, ReadsEveryInterpretedLine) {
  ReadFrom("TRIBBS.SYS", Fixture("TRIBBS.SYS"));
  EXPECT_EQ(session.dropFileKind, DropFileKind::TribbsSys);
  EXPECT_EQ(session.userRecordNumber, 315);
  EXPECT_EQ(session.userFullName, "Aldous Brenner");
  EXPECT_EQ(session.userFirstName, "Aldous");
  EXPECT_EQ(session.userPassword, "QUILLPEN");
  EXPECT_EQ(session.securityLevel, 110);
  EXPECT_EQ(session.expertMode, "Y");
  EXPECT_EQ(session.ansiMode, -1);
  EXPECT_EQ(session.minutesLeftAtStart, 87);
  EXPECT_EQ(session.homePhone, "216-555-0142");
  EXPECT_EQ(session.userCity, "Tarrow Falls, OH");
  EXPECT_EQ(session.birthDate, "04/15/71");
  EXPECT_EQ(session.nodeNumber, 3);
  EXPECT_EQ(session.comPort, 2);
  EXPECT_EQ(session.connectSpeed, "9600");
  EXPECT_EQ(session.portSpeed, "38400");
  EXPECT_EQ(session.errorCorrecting, -1);
  EXPECT_EQ(session.sysopFullName, "Rowan Vale");
  EXPECT_EQ(session.sysopFirstName, "Rowan");
  EXPECT_EQ(session.sysopLastName, "Vale");
  EXPECT_EQ(session.localDisplay, -1);
  EXPECT_EQ(session.logonTimeText, "10:15");
  EXPECT_EQ(session.timesOn, 1);
  EXPECT_EQ(session.lastCallDate, "01-01-80");
}

TEST_F(TribbsSysTest, RoundTripGivesTheSameBytes) {
  ReadFrom("TRIBBS.SYS", Fixture("TRIBBS.SYS"));
  session.minutesLeft = session.minutesLeftAtStart;  // line 7
  EXPECT_EQ(lintrove::WriteDropFile(door), lintrove::WriteOutcome::Written);
  EXPECT_EQ(Read("TRIBBS.SYS"), Fixture("TRIBBS.SYS"));
}

// Only some lines are stripped; the others keep their blanks, in and out.
TEST_F(TribbsSysTest, UnmarkedLinesKeepTheirBlanks) {
  std::vector<std::string> lines = FixtureLines("TRIBBS.SYS");
  lines[1] = "Aldous Brenner  ";
  lines[4] = " N ";
  lines[5] = " Y ";
  lines[8] = "  Tarrow Falls ";
  lines[15] = "Y  ";
  lines[17] = "  Rowan Vale  ";
  ReadFrom("TRIBBS.SYS", JoinCrlf(lines));
  EXPECT_EQ(session.userFullName, "Aldous Brenner  ");
  EXPECT_EQ(session.expertMode, "N");
  EXPECT_EQ(session.ansiMode, -1);
  EXPECT_EQ(session.userCity, "  Tarrow Falls ");
  EXPECT_EQ(session.errorCorrecting, -1);
  EXPECT_EQ(session.sysopFullName, "Rowan Vale");
  session.minutesLeft = 87;
  lintrove::WriteDropFile(door);
  std::string written = Read("TRIBBS.SYS");
  EXPECT_EQ(LineOf(written, 2), "Aldous Brenner  ");
  EXPECT_EQ(LineOf(written, 9), "  Tarrow Falls ");
}

TEST_F(TribbsSysTest, ZeroSpeedsAreLocal) {
  struct Case {
    const char* line13;
    const char* line14;
    const char* connect;
    const char* port;
    const char* written13;
    const char* written14;
  };
  const Case cases[] = {
      {"0", "0", "LOCAL", "LOCAL", "0", "0"},
      {"2400", "0", "2400", "2400", "2400", "2400"},
      {"0", "38400", "LOCAL", "38400", "0", "38400"},
      {"0  ", " 0", "LOCAL", "LOCAL", "0", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.line13) + "/" + c.line14);
    std::vector<std::string> lines = FixtureLines("TRIBBS.SYS");
    lines[12] = c.line13;
    lines[13] = c.line14;
    ReadFrom("TRIBBS.SYS", JoinCrlf(lines));
    EXPECT_EQ(session.connectSpeed, c.connect);
    EXPECT_EQ(session.portSpeed, c.port);
    lintrove::WriteDropFile(door);
    std::string written = Read("TRIBBS.SYS");
    EXPECT_EQ(LineOf(written, 13), c.written13);
    EXPECT_EQ(LineOf(written, 14), c.written14);
  }
}

// Line 16 is written "Y" for -1 only; the 1 some other readers use is not this format's.
TEST_F(TribbsSysTest, ErrorCorrectionLineIsYForMinusOneOnly) {
  const std::pair<int, const char*> cases[] = {{-1, "Y"}, {0, "N"}, {1, "N"}};
  for (const auto& [flag, text] : cases) {
    SCOPED_TRACE(flag);
    ReadFrom("TRIBBS.SYS", Fixture("TRIBBS.SYS"));
    session.errorCorrecting = static_cast<std::int16_t>(flag);
    lintrove::WriteDropFile(door);
    EXPECT_EQ(LineOf(Read("TRIBBS.SYS"), 16), text);
  }
}

TEST_F(TribbsSysTest, OneWordNamesLeaveTheirPartsAlone) {
  session.userFirstName = "before";
  session.sysopFirstName = "Rowan";
  session.sysopLastName = "Vale";
  std::vector<std::string> lines = FixtureLines("TRIBBS.SYS");
  lines[1] = "Aldous";
  lines[17] = "Sysop";
  ReadFrom("TRIBBS.SYS", JoinCrlf(lines));
  EXPECT_EQ(session.userFirstName, "before");
  EXPECT_EQ(session.sysopFullName, "Sysop");
  EXPECT_EQ(session.sysopFirstName, "Rowan");
}

}  // namespace
