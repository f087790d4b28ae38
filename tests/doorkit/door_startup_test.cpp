// Start-up: the command line's switches, the configuration file, the local
// session values and the start-up's paths to the end of the run.
#include "doorkit/door_startup.h"

#include <gtest/gtest.h>

#include "ending_helpers.h"
#include "doorkit/text_utils.h"
#include "platform/clock.h"
#include "support/door_fixture.h"

namespace {

using endingtest::ExitCodeOf;

TEST(CommandLineSwitches, SetTheFossilAndTheIrq) {
  struct Case {
    const char* commandLine;
    const char* irqVariable;  // nullptr: IRQ is not set
    std::int16_t useFossil;
    std::int16_t irqNumber;  // 99: left as it was
  };
  const Case cases[] = {
      {"C:\\DOOR\\LNTROV.CFG /FD", nullptr, 1, 0},
      {"/bbs/door/lntrov.cfg /fd", nullptr, 1, 0},  // switches in any case
      {"LNTROV.CFG /5", nullptr, 0, 5},
      {"LNTROV.CFG /12", nullptr, 0, 12},
      {"LNTROV.CFG /5X", nullptr, 0, 5},
      {"LNTROV.CFG /FD /5", nullptr, 1, 0},  // the first "/" is the one read
      {"LNTROV.CFG /5 /FD", nullptr, 1, 5},
      {"LNTROV.CFG /%IRQ%", "7", 0, 7},
      {"LNTROV.CFG /%irq%", " 4", 0, 4},
      {"LNTROV.CFG /5 %IRQ%", "3", 0, 3},  // the variable wins over the digits
      {"LNTROV.CFG /%IRQ%", nullptr, 0, 0},
      {"LNTROV.CFG /%IRQ%", "99999", 0, 32767},
      {"LNTROV.CFG %IRQ%", "7", 0, 99},  // neither "/" nor "*": the IRQ is not touched
      {"LNTROV.CFG", nullptr, 0, 99},
      {"LNTROV.CFG *", nullptr, 0, 0},   // "*" alone: the line's first two characters
      {"10 *", nullptr, 0, 10},
      {"LNTROV.CFG *%IRQ%", "9", 0, 9},
      {"LNTROV.CFG /", nullptr, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.commandLine);
    testsupport::DoorFixture fixture;
    if (c.irqVariable != nullptr) fixture.fake.environment.variables["IRQ"] = c.irqVariable;
    fixture.session.irqNumber = 99;
    fixture.session.useFossil = 5;
    lintrove::ReadCommandLineSwitches(fixture.door, c.commandLine);
    EXPECT_EQ(fixture.session.useFossil, c.useFossil);
    EXPECT_EQ(fixture.session.irqNumber, c.irqNumber);
  }
}

TEST(EnvironmentTokens, FirstOccurrenceOfEachIsReplacedByItsVariable) {
  struct Case {
    const char* path;
    const char* result;
  };
  const Case cases[] = {
      {"%PCBDIR%/PCBOARD.SYS", "/bbs/pcb/PCBOARD.SYS"},
      {"%PCBDRIVE%%PCBDIR%/NODE%PCBNODE%/DOOR.SYS", "C:/bbs/pcb/NODE3/DOOR.SYS"},
      {"/wc/%WCNODEID%/door.sys", "/wc/12/door.sys"},
      {"%pcbdir%/Door.Sys", "/bbs/pcb/Door.Sys"},
      {"%PCBNODE%/%PCBNODE%/DOOR.SYS", "3/%PCBNODE%/DOOR.SYS"},  // the first one only
      {"%PCBMISSING%/DOOR.SYS", "%PCBMISSING%/DOOR.SYS"},
      {"/no/tokens/DOOR.SYS", "/no/tokens/DOOR.SYS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    testsupport::DoorFixture fixture;
    fixture.fake.environment.variables = {{"PCBDRIVE", "C:"}, {"PCBDIR", "/bbs/pcb"}, {"PCBNODE", "3"}, {"WCNODEID", "12"}};
    EXPECT_EQ(lintrove::ReplaceEnvironmentTokens(fixture.door, c.path), c.result);
  }
}

TEST(EnvironmentTokens, UnsetVariableIsReplacedByNothing) {
  testsupport::DoorFixture fixture;
  EXPECT_EQ(lintrove::ReplaceEnvironmentTokens(fixture.door, "/bbs%PCBNODE%/DOOR.SYS"), "/bbs/DOOR.SYS");
}

TEST(LocalSession, TakesItsValuesFromTheClock) {
  testsupport::DoorFixture fixture;
  fixture.fake.clock.Set(platform::LocalTime{2027, 3, 4, 9, 7, 45, 0});
  lintrove::ApplyLocalSessionValues(fixture.door);
  const lintrove::DoorSession& s = fixture.session;
  EXPECT_EQ(s.userFullName, "SysOp");
  EXPECT_EQ(s.userFirstName, "SysOp");
  EXPECT_EQ(s.minutesLeftAtStart, 999);
  EXPECT_EQ(s.timesOn, 1);
  EXPECT_EQ(s.bbsName, "Local");
  EXPECT_EQ(s.comPort, 1);
  EXPECT_EQ(s.localMode, 1);
  EXPECT_EQ(s.nodeNumber, 1);
  EXPECT_EQ(s.localDisplay, -1);
  EXPECT_EQ(s.logonTimeText, "09:07");
  EXPECT_EQ(s.logonMinute, 9 * 60 + 7);
  EXPECT_EQ(s.lastCallDate, "030427");
  EXPECT_EQ(s.connectSpeed, "LOCAL");
  EXPECT_EQ(s.portSpeed, "LOCAL");
  EXPECT_EQ(s.ansiMode, -1);
  EXPECT_EQ(s.colourMode, -1);
}

}  // namespace

namespace {

// A door started in a temporary directory of its own (the error log goes to
// the current directory), with its configuration and drop files written there.
class DoorStartupTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::string& bytes) { return cwd.dir().Write(name, bytes); }
  void CommandTail(const std::string& tail) { fixture.fake.environment.commandTail = tail; }
  int Start() {
    return ExitCodeOf([&] {
      lintrove::DoorStartup(fixture.door);
      throw lintrove::SessionOver{-1};  // returned normally
    });
  }
  std::string LogTime() { return platform::TimeText(fixture.fake.clock.Now()); }
  platform::ScreenModel& Local() { return fixture.LocalScreen(); }

  endingtest::InTempDirectory cwd;
  testsupport::DoorFixture fixture;
};

TEST_F(DoorStartupTest, FaultsWithTheConfigurationFileAreReportedUnderTheirNumbers) {
  struct Case {
    const char* tail;
    const char* configuration;  // nullptr: no file is written
    std::int16_t number;
    const char* text;
  };
  const Case cases[] = {
      {"LNTROV.CFG", nullptr, 53, "File not found"},
      {"NODIR/LNTROV.CFG /FD", nullptr, 76, "Path not found"},
      {"LNTROV.CFG", "/bbs/DOOR.SYS\r\nMy BBS\r\nJohn\r\n", 62, "Input Past End"},
      {"LNTROV.CFG", "", 62, "Input Past End"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tail);
    endingtest::InTempDirectory own;
    testsupport::DoorFixture door;
    door.fake.environment.commandTail = c.tail;
    if (c.configuration != nullptr) own.dir().Write("LNTROV.CFG", c.configuration);
    EXPECT_EQ(ExitCodeOf([&] { lintrove::DoorStartup(door.door); }), 1);
    EXPECT_EQ(door.LocalScreen().Text(20, 20, static_cast<int>(std::string(c.text).size()) + 17),
              std::string(c.text) + "  Aborting.......");
    EXPECT_EQ(own.dir().Read("LNTROV.ERR"),
              "Lintrove: ERROR # " + lintrove::NumberText(std::int64_t{c.number}) + "  in Line 0  ON 12-23-2026 AT " +
                  platform::TimeText(door.fake.clock.Now()) + "\r\n");
    EXPECT_EQ(door.LocalScreen().At(8, 20), (platform::Cell{'#', 0xCF}));  // the banner's "E"
    EXPECT_EQ(door.fake.line.openCount(), 0);
    EXPECT_EQ(door.Sent(), "");
  }
}


}  // namespace
