// DORINFOx.DEF: its fields, the node from the name, the 12/13-line writer.
#include <gtest/gtest.h>

#include "drop_file_test_support.h"

namespace {

using dropfiletest::CrlfLines;
using dropfiletest::DropFileTest;
using dropfiletest::Fixture;
using dropfiletest::JoinCrlf;
using dropfiletest::LineOf;
using lintrove::DropFileKind;

std::vector<std::string> FixtureLines() { return dropfiletest::FixtureLines("DORINFO3.DEF"); }

std::string WithLine(std::size_t n, const std::string& text) {
  return dropfiletest::FixtureWithLine("DORINFO3.DEF", n, text);
}

class DorinfoDefTest : public DropFileTest {};

TEST_F(DorinfoDefTest, ReadsEveryInterpretedLine) {
  ReadFrom("DORINFO3.DEF", Fixture("DORINFO3.DEF"));
  EXPECT_EQ(session.dropFileKind, DropFileKind::DorinfoDef);
  EXPECT_EQ(session.nodeNumber, 3);
  EXPECT_EQ(session.comPortText, "COM2:");
  EXPECT_EQ(session.comPort, 2);
  EXPECT_EQ(session.localMode, 0);
  EXPECT_EQ(session.connectSpeed, "9600");
  EXPECT_EQ(session.portSpeed, "9600");
  EXPECT_EQ(session.userFirstName, "ALDOUS");
  EXPECT_EQ(session.userLastName, "BRENNER");
  EXPECT_EQ(session.userFullName, "ALDOUS BRENNER");
  EXPECT_EQ(session.userCity, "Tarrow Falls, OH");
  EXPECT_EQ(session.graphicsText, "1");
  EXPECT_EQ(session.colourMode, -1);
  EXPECT_EQ(session.securityLevel, 110);
  EXPECT_EQ(session.minutesLeftAtStart, 87);
  EXPECT_EQ(session.localDisplay, -1);
  EXPECT_EQ(session.logonTimeText, "10:15");
  EXPECT_EQ(session.logonMinute, 615);
  EXPECT_EQ(session.timesOn, 1);
  EXPECT_EQ(session.lastCallDate, "01-01-80");
  EXPECT_TRUE(session.userAlias.empty()) << "DORINFOx.DEF never fills the alias";
}

// The fixture holds lines 11 and 12 as " 110" and " 87", the spaced numbers the
// writer gives, so nothing changes but the minutes left, set here as at start.
TEST_F(DorinfoDefTest, RoundTripGivesTheSameBytes) {
  ReadFrom("DORINFO3.DEF", Fixture("DORINFO3.DEF"));
  session.minutesLeft = session.minutesLeftAtStart;
  EXPECT_EQ(lintrove::WriteDropFile(door), lintrove::WriteOutcome::Written);
  EXPECT_EQ(Read("DORINFO3.DEF"), Fixture("DORINFO3.DEF"));
}

TEST_F(DorinfoDefTest, SpacedNumbersAndTheOptionalLine13) {
  ReadFrom("DORINFO3.DEF", WithLine(13, ""));
  session.securityLevel = 10;
  session.minutesLeft = 0;
  lintrove::WriteDropFile(door);
  std::string written = Read("DORINFO3.DEF");
  EXPECT_EQ(LineOf(written, 11), " 10");
  EXPECT_EQ(LineOf(written, 12), " 0");
  EXPECT_EQ(CrlfLines(written).size() - 1, 12u) << "an empty line 13 is not written";
  session.minutesLeft = -3;
  lintrove::WriteDropFile(door);
  EXPECT_EQ(LineOf(Read("DORINFO3.DEF"), 12), "-3");
}

TEST_F(DorinfoDefTest, NodeComesFromTheEighthCharacterOfTheName) {
  const std::pair<const char*, int> cases[] = {
      {"DORINFO1.DEF", 1}, {"DORINFO2.DEF", 2}, {"DORINFO9.DEF", 9}, {"DORINFOA.DEF", 1},
      {"dorinfo4.def", 4}, {"DORINFO0.DEF", 1},
  };
  for (const auto& [name, node] : cases) {
    SCOPED_TRACE(name);
    ReadFrom(name, Fixture("DORINFO3.DEF"));
    EXPECT_EQ(session.nodeNumber, node);
  }
}

// The port decides local or remote; COM0 stays local even though line 5 names a speed.
TEST_F(DorinfoDefTest, PortAndSpeedLines) {
  struct Case {
    const char* line4;
    const char* line5;
    const char* speed;
    int port;
    int localMode;
    const char* writtenLine4;
  };
  const Case cases[] = {
      {"COM2:", "9600 BAUD,N,8,1", "9600", 2, 0, "COM2:"},
      {"COM1", "2400 BAUD,N,8,1", "2400", 1, 0, "COM1"},
      {"COM0", "0 BAUD,N,8,1", "LOCAL", 0, 1, "COM0"},
      {"COM16:", "9600 BAUD,N,8,1", "LOCAL", 0, 1, "COM0"},
      {"COM3:", "14400", "14400", 3, 0, "COM3:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line4);
    session = lintrove::DoorSession{};
    session.localMode = 1;
    std::vector<std::string> lines = FixtureLines();
    lines[3] = c.line4;
    lines[4] = c.line5;
    ReadFrom("DORINFO3.DEF", JoinCrlf(lines));
    EXPECT_EQ(session.connectSpeed, c.speed);
    EXPECT_EQ(session.comPort, c.port);
    EXPECT_EQ(session.localMode, c.localMode);
    lintrove::WriteDropFile(door);
    std::string written = Read("DORINFO3.DEF");
    EXPECT_EQ(LineOf(written, 4), c.writtenLine4);
    EXPECT_EQ(LineOf(written, 5), c.line5) << "line 5 is given back as read";
  }
}

TEST_F(DorinfoDefTest, GraphicsZeroMeansNoColour) {
  const std::pair<const char*, int> cases[] = {{"0", 0}, {"1", -1}, {"2", -1}, {"", -1}};
  for (const auto& [line10, colour] : cases) {
    SCOPED_TRACE(line10);
    ReadFrom("DORINFO3.DEF", WithLine(10, line10));
    EXPECT_EQ(session.colourMode, colour);
  }
}

TEST_F(DorinfoDefTest, TwelveLineFileIsRead) {
  std::vector<std::string> lines = FixtureLines();
  lines.pop_back();
  ReadFrom("DORINFO3.DEF", JoinCrlf(lines));
  EXPECT_EQ(session.minutesLeftAtStart, 87);
  session.minutesLeft = 87;
  lintrove::WriteDropFile(door);
  EXPECT_EQ(Read("DORINFO3.DEF"), JoinCrlf(lines));
}

}  // namespace
