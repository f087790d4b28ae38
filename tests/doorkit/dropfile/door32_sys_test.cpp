// DOOR32.SYS: one small file in each real writer's form, read without
// complaint; files that are no DOOR32.SYS refused with a clear message; the
// file never written back.
#include <gtest/gtest.h>

#include "doorkit/caller_line.h"
#include "doorkit/dropfile/drop_file_formats.h"
#include "drop_file_test_support.h"

namespace {

using dropfiletest::DropFileTest;
using lintrove::DropFileKind;

// Eleven lines joined with the writer's line end, and what it may add after.
std::string Door32(const std::vector<std::string>& lines, const std::string& end, const std::string& extra = "") {
  std::string out;
  for (const std::string& line : lines) out += line + end;
  return out + extra;
}

class Door32SysTest : public DropFileTest {};

TEST_F(Door32SysTest, ReadsEveryWritersForm) {
  struct Case {
    const char* writer;
    std::string bytes;
    std::string name;
    std::string alias;
    std::int32_t security;
    std::int16_t minutes;
    bool ansi;
    std::int16_t node;
    std::optional<std::intptr_t> handle;
    bool telnet;
  };
  const Case cases[] = {
      {"Synchronet, Standard I/O on Linux",
       Door32({"0", "-1", "38400", "Synchronet BBS 3.20a", "12", "Jane Caller", "Janey", "50", "546", "1", "2"}, "\n"),
       "Jane Caller", "Janey", 50, 546, true, 2, std::nullopt, false},
      {"Synchronet, socket on Windows",
       Door32({"2", "1324", "115200", "Synchronet BBS 3.20a", "12", "Jane Caller", "Janey", "50", "30", "0", "1"},
              "\r\n"),
       "Jane Caller", "Janey", 50, 30, false, 1, 1324, false},
      {"Mystic on Linux",
       Door32({"2", "0", "38400", "Mystic BBS 1.12 A48", "3", "Rob Hale", "Hale", "20", "120", "1", "4"}, "\n"),
       "Rob Hale", "Hale", 20, 120, true, 4, 0, true},
      {"WWIV, time left in seconds",
       Door32({"0", "5", "57600", "WWIV 5.8.0", "1", "Sam Ward", "SAMW", "255", "3600", "1", "1"}, "\n"),
       "Sam Ward", "SAMW", 255, 60, true, 1, 5, true},
      {"ENiGMA, older, CRLF",
       Door32({"2", "-1", "0", "ENiGMA 1/2 BBS", "7", "Kay Moss", "kmoss", "10", "546", "1", "3"}, "\r\n"),
       "Kay Moss", "kmoss", 10, 546, true, 3, std::nullopt, false},
      {"EleBBS, 32699 minutes, Avatar, empty 12th line",
       Door32({"1", "1", "19200", "EleBBS v0.10", "9", "Lee Dunn", "Dunn", "100", "32699", "2", "2"}, "\r\n", "\r\n"),
       "Lee Dunn", "Dunn", 100, 999, true, 2, 1, true},
      {"Magicka, socket",
       Door32({"2", "9", "38400", "Magicka BBS v0.15", "4", "Ann Roe", "annr", "30", "255", "1", "5"}, "\r\n"),
       "Ann Roe", "annr", 30, 255, true, 5, 9, true},
      {"Envy, local, RIP and Max Graphics as ANSI",
       Door32({"0", "0", "0", "Envy 1.0", "2", "Bo Finch", "bo", "10", "255", "4", "1"}, "\r\n"),
       "Bo Finch", "bo", 10, 255, true, 1, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.writer);
    const std::string path = Place("door32.sys", c.bytes);
    ReadIt();
    EXPECT_EQ(session.dropFileKind, DropFileKind::Door32Sys);
    EXPECT_EQ(session.userFullName, c.name);
    EXPECT_EQ(session.userAlias, c.alias);
    EXPECT_EQ(session.securityLevel, c.security);
    EXPECT_EQ(session.minutesLeftAtStart, c.minutes);
    EXPECT_EQ(session.ansiMode, c.ansi ? lintrove::kTrue : lintrove::kFalse);
    EXPECT_EQ(session.colourMode, session.ansiMode);
    EXPECT_EQ(session.nodeNumber, c.node);
    const lintrove::DropFileFacts facts = lintrove::DropFileLineFacts(session);
    EXPECT_EQ(facts.line, lintrove::DropFileLine::Door32);
    EXPECT_EQ(facts.handle, c.handle);
    EXPECT_EQ(facts.telnetByDefault, c.telnet);
    EXPECT_EQ(lintrove::WriteDropFile(door), lintrove::WriteOutcome::NothingToWrite);
    EXPECT_EQ(Read("door32.sys"), c.bytes) << "the BBS's file was changed";
    EXPECT_FALSE(cwd.Exists("LNTROV.ERR"));
  }
  EXPECT_EQ(session.userRecordNumber, 2);
  EXPECT_EQ(session.connectSpeed, "0");
}

TEST_F(Door32SysTest, ChosenByTheEndOfThePathInAnyCase) {
  for (const char* path : {"door32.sys", "/bbs/node1/DOOR32.SYS", "/bbs/Door32.Sys"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(lintrove::DropFileKindForPath(path), DropFileKind::Door32Sys);
  }
  EXPECT_EQ(lintrove::DropFileKindForPath("/bbs/DOOR.SYS"), DropFileKind::DoorSys);
}

TEST_F(Door32SysTest, TimeLeftIsHeldBetweenNoneAndTheKitsLimit) {
  const std::tuple<const char*, const char*, std::int16_t> cases[] = {
      {"-30", "Synchronet", 0}, {"999999", "Synchronet", 999}, {"1000", "Mystic", 999},
      {"59", "WWIV", 0},        {"-120", "WWIV", 0},           {"99999999", "WWIV", 999},
  };
  for (const auto& [text, bbs, minutes] : cases) {
    SCOPED_TRACE(std::string(text) + " " + bbs);
    EXPECT_EQ(lintrove::dropfile::Door32Minutes(text, bbs), minutes);
  }
}

TEST_F(Door32SysTest, FileThatIsNoDoor32SysEndsTheStartWithAMessageAndTouchesNothing) {
  const std::vector<std::string> good = {"2", "7", "38400", "Synchronet", "1", "Jane", "J", "50", "60", "1", "1"};
  std::vector<std::string> garbageHandle = good;
  garbageHandle[1] = "COM1";
  std::vector<std::string> badType = good;
  badType[0] = "telnet";
  const std::pair<std::string, std::string> cases[] = {
      {Door32({"2", "7", "38400", "Synchronet", "1"}, "\n"), "holds 5 lines"},
      {"", "holds 0 lines"},
      {Door32(garbageHandle, "\n"), "line 2 (comm handle) is \"COM1\""},
      {Door32(badType, "\n"), "line 1 (comm type) is \"telnet\""},
  };
  for (const auto& [bytes, message] : cases) {
    SCOPED_TRACE(message);
    endingtest::InTempDirectory own;
    testsupport::DoorFixture f;
    f.session.dropFilePath = own.dir().Write("DOOR32.SYS", bytes);
    EXPECT_EQ(endingtest::ExitCodeOf([&] { lintrove::ReadDropFile(f.door, DropFileKind::Door32Sys); }), 1);
    bool shown = false;
    for (int row = 1; row <= 25; ++row) shown = shown || f.LocalScreen().RowText(row).find(message) != std::string::npos;
    EXPECT_TRUE(shown) << "no message on the local screen";
    const std::string log = dropfiletest::ErrorLog(own);
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_EQ(own.dir().Read("DOOR32.SYS"), bytes);
  }
}

}  // namespace
