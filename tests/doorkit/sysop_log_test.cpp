// The sysop's log: its three kinds of line, what each way out of a session
// records as its ending, and the size bound.
#include "doorkit/sysop_log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "doorkit/door_startup.h"
#include "doorkit/input_field.h"
#include "doorkit/session_end.h"
#include "doorkit/sysop_console.h"
#include "ending_helpers.h"
#include "platform/files.h"
#include "support/door_fixture.h"

namespace {

using endingtest::ExitCodeOf;

const platform::LocalTime kWhen{2026, 12, 24, 9, 5, 7, 0};

struct LoggedDoor : testsupport::DoorFixture {
  LoggedDoor() {
    PresetRemoteAnsi();
    session.nodeNumber = 3;
    session.userFullName = "Aldous Brenner";
    session.userPassword = "QUILLPEN";
    session.dropFileKind = lintrove::DropFileKind::DoorSys;
    session.dropFilePath = "/bbs/node3/DOOR.SYS";
    door.serial.lineHow = "standard input and output, /FD on the command line";
    session.minutesLeft = 42;
    door.run.installation = "/srv/door";
    door.run.installationReason = "the current folder holds SETUP.DAT";
  }
};

TEST(SysopLog, StartEndAndErrorLinesSayWhatTheSysopNeeds) {
  LoggedDoor f;
  f.door.run.ending = lintrove::SessionEnding::CarrierLost;
  EXPECT_EQ(lintrove::SysopLogStartLine(f.door, kWhen),
            "2026-12-24 09:05:07 node 3 START caller=\"Aldous Brenner\" drop=\"/bbs/node3/DOOR.SYS\" kind=DOOR.SYS "
            "line=\"standard input and output, /FD on the command line\" minutes-left=42 "
            "home=\"/srv/door\" found=\"the current folder holds SETUP.DAT\"");
  EXPECT_EQ(lintrove::SysopLogEndLine(f.door, kWhen),
            "2026-12-24 09:05:07 node 3 END caller=\"Aldous Brenner\" ended=\"carrier lost\" minutes-left=42 "
            "drop=\"/bbs/node3/DOOR.SYS\" kind=DOOR.SYS");
  f.door.run.endingCause = "no carrier on serial port 1";
  EXPECT_EQ(lintrove::SysopLogEndLine(f.door, kWhen),
            "2026-12-24 09:05:07 node 3 END caller=\"Aldous Brenner\" ended=\"carrier lost\" "
            "cause=\"no carrier on serial port 1\" minutes-left=42 drop=\"/bbs/node3/DOOR.SYS\" kind=DOOR.SYS");
  EXPECT_EQ(lintrove::SysopLogErrorLine(f.door, kWhen, 70, "data/PLAYERS.DAT", "cannot open", "Permission denied"),
            "2026-12-24 09:05:07 node 3 ERROR caller=\"Aldous Brenner\" error=70 file=\"data/PLAYERS.DAT\" "
            "operation=\"cannot open\" reason=\"Permission denied\"");
}

// A name from the drop file cannot break the log into a second, forged entry.
TEST(SysopLog, OutsideTextsStayOnTheirLine) {
  LoggedDoor f;
  f.session.userFullName = "Eve\r\n2026-12-24 09:05:07 node 1 END \"x\"";
  f.session.playerName = "Quill";
  const std::string line = lintrove::SysopLogStartLine(f.door, kWhen);
  EXPECT_EQ(line.find('\n'), std::string::npos);
  EXPECT_EQ(line.find('\r'), std::string::npos);
  EXPECT_NE(line.find("caller=\"Eve??2026-12-24 09:05:07 node 1 END ?x?\" player=\"Quill\""), std::string::npos)
      << line;
}

// A name or a path of any length is cut and marked, so one entry stays a line
// a sysop can read and one call cannot push the history out of the log.
TEST(SysopLog, LongOutsideTextsAreCutAndMarked) {
  const struct {
    std::size_t length;
    std::string quoted;
  } cases[] = {
      {160, "caller=\"" + std::string(160, 'A') + "\" drop="},
      {161, "caller=\"" + std::string(160, 'A') + "\"(cut, 161 bytes) drop="},
      {1 << 20, "caller=\"" + std::string(160, 'A') + "\"(cut, 1048576 bytes) drop="},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    LoggedDoor f;
    f.session.userFullName = std::string(c.length, 'A');
    f.session.playerName = f.session.userFullName;
    f.session.dropFilePath = "/bbs/" + std::string(c.length, 'p');
    const std::string start = lintrove::SysopLogStartLine(f.door, kWhen);
    EXPECT_NE(start.find(c.quoted), std::string::npos) << start.substr(0, 400);
    EXPECT_LT(start.size(), 1024U);
    EXPECT_LT(lintrove::SysopLogEndLine(f.door, kWhen).size(), 1024U);
    EXPECT_LT(lintrove::SysopLogErrorLine(f.door, kWhen, 53, f.session.dropFilePath, "cannot open",
                                          "no file " + f.session.dropFilePath)
                  .size(),
              1024U);
  }
}

TEST(SysopLog, EachWayOutRecordsItsEnding) {
  const struct {
    const char* name;
    void (*end)(lintrove::Door&);
    lintrove::SessionEnding ending;
  } cases[] = {
      {"inactivity",
       [](lintrove::Door& d) {
         std::int32_t idleSince = lintrove::SecondsOfDay(d) - 400;
         lintrove::CheckTimeLimits(d, idleSince);
       },
       lintrove::SessionEnding::Inactivity},
      {"time up",
       [](lintrove::Door& d) {
         d.session.minutesLeft = 1;
         std::int32_t now = lintrove::SecondsOfDay(d);
         lintrove::CheckTimeLimits(d, now);
       },
       lintrove::SessionEnding::TimeUp},
      {"sysop's F8", [](lintrove::Door& d) { lintrove::HandleSysopKey(d, lintrove::ExtendedKeyCode(platform::scan::kF8)); },
       lintrove::SessionEnding::Sysop},
      {"carrier lost", [](lintrove::Door& d) { lintrove::HandleCarrierLoss(d); }, lintrove::SessionEnding::CarrierLost},
      {"error", [](lintrove::Door& d) { lintrove::ReportErrorAndAbort(d, 53, 0); }, lintrove::SessionEnding::Error},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    endingtest::InTempDirectory cwd;
    LoggedDoor f;
    f.session.commandLine = "LOCAL";  // the quiet way out: no drop file to write back
    f.session.keyboardTimeout = 300;
    ExitCodeOf([&] { c.end(f.door); });
    EXPECT_EQ(f.door.run.ending, c.ending);
  }
}

TEST(SysopLog, AnErrorIsLoggedWithTheFileTheOperationAndTheReason) {
  endingtest::InTempDirectory cwd;
  LoggedDoor f;
  f.door.run.started = true;
  ExitCodeOf([&] {
    try {
      platform::ReadFile("NOWHERE.DAT");
    } catch (...) {
      lintrove::ReportCurrentException(f.door, 0);
    }
  });
  const std::string log = cwd.dir().Read(lintrove::kSysopLogName);
  EXPECT_NE(log.find(" ERROR caller=\"Aldous Brenner\" error=53 file=\"NOWHERE.DAT\" operation=\"cannot open\" "
                     "reason=\"No such file or directory\"\r\n"),
            std::string::npos)
      << log;
  EXPECT_EQ(log.find("QUILLPEN"), std::string::npos);
  // LNTROV.ERR keeps its own line beside it.
  EXPECT_EQ(cwd.dir().Read("LNTROV.ERR").rfind("Lintrove: ERROR #  53  in Line 0  ON ", 0), 0U);
}

// A limit the caller's line ran into (the telnet filter's bound on a
// negotiation) reaches the log from the input loop, once, quoted like any
// outside text.
TEST(SysopLog, ALimitTheLineRanIntoIsLoggedOnceFromTheInputLoop) {
  endingtest::InTempDirectory cwd;
  LoggedDoor f;
  f.fake.line.AddNotice("telnet: the caller's program kept renegotiating ECHO");
  f.fake.script.Caller("x").Caller("y");
  lintrove::InputField(f.door, 1, 0, 7, 0, 1, "", 7, 0, 0, 0, 1);
  lintrove::InputField(f.door, 1, 0, 7, 0, 1, "", 7, 0, 0, 0, 1);
  EXPECT_EQ(cwd.dir().Read(lintrove::kSysopLogName),
            "2026-12-23 10:15:00 node 3 LIMIT caller=\"Aldous Brenner\" "
            "what=\"telnet: the caller's program kept renegotiating ECHO\"\r\n");
}

TEST(SysopLog, PastItsLimitTheLogMovesToDotOne) {
  endingtest::InTempDirectory cwd;
  const std::string path = cwd.dir().File("VELMORATHANE.LOG");
  lintrove::AppendSysopLog(path, "first", 16);
  lintrove::AppendSysopLog(path, "second", 16);  // 7 bytes so far: still below the limit
  EXPECT_EQ(cwd.dir().Read("VELMORATHANE.LOG"), "first\r\nsecond\r\n");
  EXPECT_FALSE(cwd.Exists("VELMORATHANE.LOG.1"));
  lintrove::AppendSysopLog(path, "third", 16);  // 15 bytes: below, appended
  lintrove::AppendSysopLog(path, "fourth", 16);  // 22 bytes: moved first
  EXPECT_EQ(cwd.dir().Read("VELMORATHANE.LOG.1"), "first\r\nsecond\r\nthird\r\n");
  EXPECT_EQ(cwd.dir().Read("VELMORATHANE.LOG"), "fourth\r\n");
  for (int i = 0; i < 3; ++i) lintrove::AppendSysopLog(path, "more", 16);
  EXPECT_EQ(cwd.dir().Read("VELMORATHANE.LOG.1"), "fourth\r\nmore\r\nmore\r\n");  // the older one replaced
  EXPECT_EQ(cwd.dir().Read("VELMORATHANE.LOG"), "more\r\n");
}

}  // namespace
