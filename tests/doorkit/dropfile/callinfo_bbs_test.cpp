// CALLINFO.BBS: its fields, the speed codes both ways, the round trip.
#include <gtest/gtest.h>

#include "drop_file_test_support.h"

namespace {

using dropfiletest::CrlfLines;
using dropfiletest::DropFileTest;
using dropfiletest::Fixture;
using dropfiletest::FixtureLines;
using dropfiletest::JoinCrlf;
using dropfiletest::LineOf;
using lintrove::DropFileKind;

std::string WithLine(std::size_t n, const std::string& text) {
  return dropfiletest::FixtureWithLine("CALLINFO.BBS", n, text);
}

class CallinfoBbsTest : public DropFileTest {};

TEST_F(CallinfoBbsTest, ReadsEveryInterpretedLine) {
  ReadFrom("CALLINFO.BBS", Fixture("CALLINFO.BBS"));
  EXPECT_EQ(session.dropFileKind, DropFileKind::CallinfoBbs);
  EXPECT_EQ(session.userFullName, "Aldous Brenner");
  EXPECT_EQ(session.connectSpeed, "9600");
  EXPECT_EQ(session.userCity, "Tarrow Falls, OH");
  EXPECT_EQ(session.securityLevel, 110);
  EXPECT_EQ(session.minutesLeftAtStart, 87);
  EXPECT_EQ(session.graphicsText, "COLOR");
  EXPECT_EQ(session.colourMode, -1);
  EXPECT_EQ(session.userPassword, "QUILLPEN");
  EXPECT_EQ(session.userRecordNumber, 315);
  EXPECT_EQ(session.minutesUsed, 14);
  EXPECT_EQ(session.logonTimeText, "10:03");
  EXPECT_EQ(session.logonMinute, 603);
  EXPECT_EQ(session.filesToday, 3);
  EXPECT_EQ(session.downloadKLimit, 1024);
  EXPECT_EQ(session.downloadKToday, 250);
  EXPECT_EQ(session.homePhone, "216-555-0142");
  EXPECT_EQ(session.lastCallDate, "12-31-95");
  EXPECT_EQ(session.expertMode, "Y");
  EXPECT_EQ(session.defaultProtocol, "Z");
  EXPECT_EQ(session.lastScanDate, "12/20/95");
  EXPECT_EQ(session.timesOn, 42);
  EXPECT_EQ(session.pageLength, 24);
  EXPECT_EQ(session.uploads, 12);
  EXPECT_EQ(session.downloads, 34);
  EXPECT_EQ(session.comPortText, "COM2:");
  EXPECT_EQ(session.comPort, 2);
  EXPECT_EQ(session.birthDate, "04/15/71");
  EXPECT_EQ(session.portSpeed, "38400");
  EXPECT_EQ(session.errorCorrecting, -1);
  EXPECT_EQ(session.nodeNumber, 3);
  EXPECT_EQ(session.localDisplay, -1);
  EXPECT_EQ(session.localMode, 0);
}

// Nothing changed but the minutes left (line 5), which the session supplies.
TEST_F(CallinfoBbsTest, RoundTripGivesTheSameBytes) {
  ReadFrom("CALLINFO.BBS", Fixture("CALLINFO.BBS"));
  session.minutesLeft = session.minutesLeftAtStart;
  EXPECT_EQ(lintrove::WriteDropFile(door), lintrove::WriteOutcome::Written);
  EXPECT_EQ(Read("CALLINFO.BBS"), Fixture("CALLINFO.BBS"));
}

TEST_F(CallinfoBbsTest, SpeedCodeIsReadAndWrittenBack) {
  struct Case {
    const char* line2;
    const char* speed;
    int localMode;
  };
  const Case cases[] = {
      {"0", "2400", 0}, {"1", "300", 0}, {"2", "1200", 0}, {"3", "9600", 0},
      {"4", "19200", 0}, {"5", "LOCAL", 1}, {"7", "7", 0}, {"14400", "14400", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line2);
    session = lintrove::DoorSession{};
    ReadFrom("CALLINFO.BBS", WithLine(2, c.line2));
    EXPECT_EQ(session.connectSpeed, c.speed);
    EXPECT_EQ(session.localMode, c.localMode);
    lintrove::WriteDropFile(door);
    EXPECT_EQ(LineOf(Read("CALLINFO.BBS"), 2), c.line2);
  }
}

TEST_F(CallinfoBbsTest, Line28LocalInAnyCaseMakesTheSessionLocal) {
  for (const char* text : {"LOCAL", "Local", "local"}) {
    SCOPED_TRACE(text);
    session = lintrove::DoorSession{};
    ReadFrom("CALLINFO.BBS", WithLine(28, text));
    EXPECT_EQ(session.connectSpeed, "LOCAL");
    EXPECT_EQ(session.localMode, 1);
    EXPECT_EQ(session.dropFileLines.at(28), text) << "the line itself is given back";
  }
}

TEST_F(CallinfoBbsTest, NodeLine) {
  const std::pair<const char*, int> cases[] = {{"3", 3}, {"", 1}, {"0", 1}, {"-4", 1}, {"12", 12}};
  for (const auto& [line35, node] : cases) {
    SCOPED_TRACE(line35);
    ReadFrom("CALLINFO.BBS", WithLine(35, line35));
    EXPECT_EQ(session.nodeNumber, node);
  }
}

// An empty line 31 gives no port speed: the port runs at the connect speed, as
// the line-2 code, line 28 or the port line left it.
TEST_F(CallinfoBbsTest, EmptyPortSpeedLineGivesTheConnectSpeed) {
  struct Case {
    const char* name;
    std::size_t line;
    const char* text;
    const char* portSpeed;
  };
  const Case cases[] = {
      {"speed code 3", 2, "3", "9600"},
      {"speed code 5", 2, "5", "LOCAL"},
      {"line 28 LOCAL", 28, "LOCAL", "LOCAL"},
      {"port COM0:", 29, "COM0:", "LOCAL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    session = lintrove::DoorSession{};
    session.portSpeed = "57600";
    std::vector<std::string> lines = CrlfLines(WithLine(31, ""));
    lines.pop_back();
    lines[c.line - 1] = c.text;
    ReadFrom("CALLINFO.BBS", JoinCrlf(lines));
    EXPECT_EQ(session.portSpeed, c.portSpeed);
    session.minutesLeft = 1;
    lintrove::WriteDropFile(door);
    EXPECT_EQ(LineOf(Read("CALLINFO.BBS"), 31), c.portSpeed);
  }
}

// Without a logon time on line 11 the logon is taken as now (the fake clock
// stands at 10:15:00), so the minutes since logon are not counted from midnight.
TEST_F(CallinfoBbsTest, LogonTimeFromTheClockWhenLine11IsEmpty) {
  std::vector<std::string> lines = FixtureLines("CALLINFO.BBS");
  std::vector<std::string> tenLines(lines.begin(), lines.begin() + 10);
  const std::pair<const char*, std::string> cases[] = {
      {"empty line 11", WithLine(11, "")},
      {"ten-line file", JoinCrlf(tenLines)},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    session = lintrove::DoorSession{};
    ReadFrom("CALLINFO.BBS", bytes);
    EXPECT_EQ(session.logonTimeText, "10:15");
    EXPECT_EQ(session.logonMinute, 615);
  }
}

TEST_F(CallinfoBbsTest, ErrorCorrectionOnlyWithMnp) {
  const std::pair<const char*, int> cases[] = {{"MNP5", -1}, {"V42/MNP", -1}, {"V42BIS", 0}, {"mnp", 0}};
  for (const auto& [line33, flag] : cases) {
    SCOPED_TRACE(line33);
    session = lintrove::DoorSession{};
    ReadFrom("CALLINFO.BBS", WithLine(33, line33));
    EXPECT_EQ(session.errorCorrecting, flag);
  }
}

}  // namespace
