// DOOR.SYS: its fields, the writer's 32/33/52-line forms, untidy files.
#include <gtest/gtest.h>

#include "doorkit/dropfile/drop_file_formats.h"
#include "drop_file_test_support.h"

namespace {

using dropfiletest::CrlfLines;
using dropfiletest::DropFileTest;
using dropfiletest::Fixture;
using dropfiletest::JoinCrlf;
using dropfiletest::LineOf;
using lintrove::DropFileKind;
using lintrove::WriteOutcome;

std::vector<std::string> FixtureLines() { return dropfiletest::FixtureLines("DOOR.SYS"); }

// The fixture with its first n lines, as a DOOR.SYS of that length.
std::string FirstLines(std::size_t n) {
  std::vector<std::string> lines = FixtureLines();
  lines.resize(n);
  return JoinCrlf(lines);
}

class DoorSysTest : public DropFileTest {};

TEST_F(DoorSysTest, ReadsEveryInterpretedLine) {
  ReadFrom("DOOR.SYS", Fixture("DOOR.SYS"));
  EXPECT_EQ(session.dropFileKind, DropFileKind::DoorSys);
  EXPECT_EQ(session.comPortText, "COM2:");
  EXPECT_EQ(session.comPort, 2);
  EXPECT_EQ(session.connectSpeed, "19200");
  EXPECT_EQ(session.dataBits, 8);
  EXPECT_EQ(session.nodeNumber, 3);
  EXPECT_EQ(session.portSpeed, "38400");
  EXPECT_EQ(session.localDisplay, -1);
  EXPECT_EQ(session.printerOn, 0);
  EXPECT_EQ(session.pageBell, -1);
  EXPECT_EQ(session.callerAlarm, 0);
  EXPECT_EQ(session.userFullName, "Aldous Brenner");
  EXPECT_EQ(session.userCity, "Tarrow Falls, OH");
  EXPECT_EQ(session.homePhone, "216-555-0142");
  EXPECT_EQ(session.dataPhone, "216-555-0199");
  EXPECT_EQ(session.userPassword, "QUILLPEN");
  EXPECT_EQ(session.securityLevel, 110);
  EXPECT_EQ(session.timesOn, 42);
  EXPECT_EQ(session.lastCallDate, "12-31-95");
  EXPECT_EQ(session.minutesLeftAtStart, 87);
  EXPECT_EQ(session.graphicsText, "GR");
  EXPECT_EQ(session.colourMode, -1);
  EXPECT_EQ(session.pageLength, 24);
  EXPECT_EQ(session.expertMode, "Y");
  EXPECT_EQ(session.conferenceNumber, "7");
  EXPECT_EQ(session.expirationDate, "01/01/99");
  EXPECT_EQ(session.userRecordNumber, 315);
  EXPECT_EQ(session.defaultProtocol, "Z");
  EXPECT_EQ(session.uploads, 12);
  EXPECT_EQ(session.downloads, 34);
  EXPECT_EQ(session.downloadKToday, 250);
  EXPECT_EQ(session.downloadKLimit, 1024);
  EXPECT_EQ(session.birthDate, "04/15/71");
  EXPECT_EQ(session.userAlias, "Quill");
  EXPECT_EQ(session.errorCorrecting, 1);
  EXPECT_EQ(session.defaultColour, 7);
  EXPECT_EQ(session.timeCredits, 15);
  EXPECT_EQ(session.lastScanDate, "12/20/95");
  EXPECT_EQ(session.logonTimeText, "10:03");
  EXPECT_EQ(session.logonMinute, 603);
  EXPECT_EQ(session.filesLimit, 20);
  EXPECT_EQ(session.filesToday, 3);
  EXPECT_EQ(session.uploadKTotal, 900);
  EXPECT_EQ(session.downloadKTotal, 4500);
  EXPECT_EQ(session.userComment, "Likes the bards");
  EXPECT_EQ(session.doorsOpened, 6);
  EXPECT_TRUE(session.userLastName.empty()) << "DOOR.SYS never fills the last name";
  ASSERT_EQ(session.dropFileLines.size(), 53u);
  EXPECT_EQ(session.dropFileLines[18], "12:05");
  EXPECT_EQ(session.dropFileLines[45], "C:\\BBS\\DL");
  EXPECT_TRUE(session.dropFileLines[14].empty()) << "the password is not kept among the stored lines";
}

// Read, then written back with nothing changed: the same bytes, except line 17,
// which the writer gives as MM-DD-YY, and line 19, the minutes left now.
TEST_F(DoorSysTest, RoundTripGivesTheSameBytes) {
  std::string original = Fixture("DOOR.SYS");
  ReadFrom("DOOR.SYS", original);
  session.minutesLeft = session.minutesLeftAtStart;
  EXPECT_EQ(lintrove::WriteDropFile(door), WriteOutcome::Written);
  std::vector<std::string> expected = CrlfLines(original);
  expected[16] = "12-31-95";
  EXPECT_EQ(Read("DOOR.SYS"), JoinCrlf({expected.begin(), expected.end() - 1}));
}

// Line 17 that is not a date in the reader's form goes back exactly as it came
// (WWIV writes "Never." for a first call); the session then holds the date
// the readers supply where a file gives none. A real date is turned into
// MM-DD-YY as it always was.
TEST_F(DoorSysTest, LastCallLineThatIsNoDateGoesBackAsItCame) {
  struct Case {
    const char* line17;
    const char* lastCallDate;
    const char* writtenBack;
  };
  const Case cases[] = {
      {"Never.", "01-01-80", "Never."},
      {"", "01-01-80", ""},
      {"12/31/95", "12-31-95", "12-31-95"},
      {"12-31-1995", "12-31-95", "12-31-95"},
      {"1/31/95", "01-01-80", "1/31/95"},
      {"12/31/95 ", "12-31-95", "12-31-95"},
      {"AB/CD/EF", "01-01-80", "AB/CD/EF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("line 17 \"") + c.line17 + "\"");
    ReadFrom("DOOR.SYS", dropfiletest::FixtureWithLine("DOOR.SYS", 17, c.line17));
    EXPECT_EQ(session.lastCallDate, c.lastCallDate);
    lintrove::WriteDropFile(door);
    const std::string written = Read("DOOR.SYS");
    EXPECT_EQ(LineOf(written, 17), c.writtenBack);
    EXPECT_EQ(LineOf(written, 16), "42") << "the lines around it stay in place";
    EXPECT_EQ(LineOf(written, 18), "12:05");
  }
}

TEST_F(DoorSysTest, WriterCarriesTheSessionsChanges) {
  ReadFrom("DOOR.SYS", Fixture("DOOR.SYS"));
  session.minutesLeft = 12;
  session.securityLevel = 255;
  session.localDisplay = 0;
  session.conferenceNumber = "  9";
  session.errorCorrecting = -1;  // only 1 is written as "Y" on line 38
  lintrove::WriteDropFile(door);
  std::string written = Read("DOOR.SYS");
  EXPECT_EQ(LineOf(written, 19), "12");
  EXPECT_EQ(LineOf(written, 15), "255");
  EXPECT_EQ(LineOf(written, 6), "N");
  EXPECT_EQ(LineOf(written, 24), "9");
  EXPECT_EQ(LineOf(written, 38), "N");
}

// The written length follows what the file held on lines 33 and 34.
TEST_F(DoorSysTest, WriterLineCountFollowsLines33And34) {
  struct Case {
    const char* name;
    std::string bytes;
    std::size_t lines;
  };
  std::vector<std::string> with33Only = FixtureLines();
  with33Only.resize(34);
  with33Only[33] = "";
  std::vector<std::string> with34Only = FixtureLines();
  with34Only[32] = "";
  const Case cases[] = {
      {"31 lines", FirstLines(31), 32},
      {"32 lines", FirstLines(32), 32},
      {"33 lines", FirstLines(33), 33},
      {"line 33 filled, 34 empty", JoinCrlf(with33Only), 33},
      {"line 33 empty, 34 filled", JoinCrlf(with34Only), 32},
      {"52 lines", Fixture("DOOR.SYS"), 52},
      {"40 lines", FirstLines(40), 52},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReadFrom("DOOR.SYS", c.bytes);
    lintrove::WriteDropFile(door);
    std::string written = Read("DOOR.SYS");
    std::vector<std::string> lines = CrlfLines(written);
    EXPECT_EQ(lines.back(), "") << "every line ends with CR LF and nothing follows";
    EXPECT_EQ(lines.size() - 1, c.lines);
  }
}

TEST_F(DoorSysTest, ShortFileLeavesTheRestEmpty) {
  ReadFrom("DOOR.SYS", FirstLines(31));
  EXPECT_EQ(session.downloadKLimit, 1024);
  EXPECT_TRUE(session.birthDate.empty());
  EXPECT_TRUE(session.userAlias.empty());
  EXPECT_EQ(session.doorsOpened, 0);
  lintrove::WriteDropFile(door);
  EXPECT_EQ(LineOf(Read("DOOR.SYS"), 32), "") << "line 32 comes back empty";
}

TEST_F(DoorSysTest, ShortFileTakesTheLogonTimeFromTheClock) {
  ReadFrom("DOOR.SYS", FirstLines(14));  // the fake clock stands at 10:15:00
  EXPECT_EQ(session.logonTimeText, "10:15");
  EXPECT_EQ(session.logonMinute, 615);
}

// Line 1 decides the port; a port outside 1-15 or "LOCAL" makes the session local.
TEST_F(DoorSysTest, PortLine) {
  struct Case {
    const char* line1;
    const char* portText;
    int port;
    const char* speed;
    int localMode;
  };
  const Case cases[] = {
      {"COM1:", "COM1:", 1, "19200", 0},  {"COM15:", "COM15:", 15, "19200", 0},
      {"COM16:", "COM16:", 0, "LOCAL", 1}, {"COM0:", "COM0:", 0, "LOCAL", 1},
      {"local", "COM0:", 0, "LOCAL", 1},  {"LOCAL", "COM0:", 0, "LOCAL", 1},
      {"COM4", "COM4", 4, "19200", 0},    {"COM", "COM", 0, "LOCAL", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line1);
    session = lintrove::DoorSession{};
    std::vector<std::string> lines = FixtureLines();
    lines[0] = c.line1;
    ReadFrom("DOOR.SYS", JoinCrlf(lines));
    EXPECT_EQ(session.comPortText, c.portText);
    EXPECT_EQ(session.comPort, c.port);
    EXPECT_EQ(session.connectSpeed, c.speed);
    EXPECT_EQ(session.localMode, c.localMode);
  }
}

TEST_F(DoorSysTest, GraphicsLine) {
  struct Case {
    const char* line20;
    const char* text;
    int colour;
  };
  const Case cases[] = {{"GR", "GR", -1}, {"RIP", "RIP", -1}, {"rip", "RIP", -1}, {"NG", "NG", 0}, {"", "", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line20);
    std::vector<std::string> lines = FixtureLines();
    lines[19] = c.line20;
    ReadFrom("DOOR.SYS", JoinCrlf(lines));
    EXPECT_EQ(session.graphicsText, c.text);
    EXPECT_EQ(session.colourMode, c.colour);
  }
}

// Only an upper-case "Y" switches a flag on.
TEST_F(DoorSysTest, YTestsAreExact) {
  struct Case {
    const char* line;
    int flag;
  };
  const Case cases[] = {{"Y", -1}, {"  Y  ", -1}, {"y", 0}, {"YES", 0}, {"N", 0}, {"", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<std::string> lines = FixtureLines();
    lines[6] = c.line;
    lines[37] = c.line;
    ReadFrom("DOOR.SYS", JoinCrlf(lines));
    EXPECT_EQ(session.printerOn, c.flag);
    EXPECT_EQ(session.errorCorrecting, c.flag == -1 ? 1 : 0);
  }
}

// Files as BBSes really leave them: LF only, mixed line ends, no line end at
// the end, trailing blanks, extra lines, a Ctrl-Z end mark.
TEST_F(DoorSysTest, ReadsUntidyFiles) {
  std::vector<std::string> lines = FixtureLines();
  std::string lfOnly;
  std::string mixed;
  std::string padded;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    lfOnly += lines[i] + "\n";
    mixed += lines[i] + (i % 2 == 0 ? "\r\n" : "\n");
    padded += "  " + lines[i] + "   \r\n";
  }
  std::string noFinalEnd = Fixture("DOOR.SYS");
  noFinalEnd.resize(noFinalEnd.size() - 2);
  const std::pair<const char*, std::string> cases[] = {
      {"LF only", lfOnly},
      {"CR LF and LF mixed", mixed},
      {"no line end after the last line", noFinalEnd},
      {"blanks around every line", padded},
      {"extra lines after the data", Fixture("DOOR.SYS") + "EXTRA\r\nMORE\r\n"},
      {"Ctrl-Z end mark", Fixture("DOOR.SYS") + "\x1a"},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    session = lintrove::DoorSession{};
    ReadFrom("DOOR.SYS", bytes);
    EXPECT_EQ(session.comPort, 2);
    EXPECT_EQ(session.userFullName, "Aldous Brenner");
    EXPECT_EQ(session.minutesLeftAtStart, 87);
    EXPECT_EQ(session.userComment, "Likes the bards");
    EXPECT_EQ(session.doorsOpened, 6);
    EXPECT_EQ(session.dropFileLines.at(52), "2");
  }
}

}  // namespace
