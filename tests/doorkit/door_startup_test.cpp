// Start-up: the command line's switches, the configuration file, the local
// session values and the start-up's paths to the end of the run.
#include "doorkit/door_startup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <optional>
#include <utility>
#include <vector>

#include "ending_helpers.h"
#include "doorkit/serial_port.h"
#include "doorkit/session_end.h"
#include "doorkit/sysop_log.h"
#include "doorkit/text_utils.h"
#include "platform/clock.h"
#include "platform/local_console.h"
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
      {"/bbs/fdoors/lntrov.cfg", nullptr, 0, 0},    // a lower-case path is not a switch
      {"/BBS/FD/LNTROV.CFG", nullptr, 1, 0},        // upper case anywhere, as DOS gave it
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

TEST(CommandLineSwitches, CountAsWordsInAnyCaseAndInsidePathsOnlyInUpperCase) {
  struct Case {
    const char* commandLine;
    const char* name;
    bool found;
  };
  const Case cases[] = {
      {"LOCAL", "LOCAL", true},
      {"door.cfg local", "LOCAL", true},
      {"C:\\LOCALBBS\\DOOR.CFG", "LOCAL", true},
      {"/usr/local/bbs/door.cfg", "LOCAL", false},
      {"/usr/local/bbs/door.cfg /FD", "LOCAL", false},
      {"/home/Localbbs/door.cfg", "LOCAL", false},
      {"door.cfg /Fd", "/FD", true},
      {"/bbs/fdoors/door.cfg", "/FD", false},
      {"/bbs/FDOORS/door.cfg", "/FD", true},
      {"", "LOCAL", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.commandLine);
    EXPECT_EQ(lintrove::HasCommandLineSwitch(c.commandLine, c.name), c.found);
  }
}

// The switches with a value come off the line as words of their own, in any
// case; the rest keeps its words in order for the old reading.
TEST(CommandLineOptions, AreTakenOffAndTheRestIsLeft) {
  struct Case {
    const char* commandLine;
    const char* rest;
    const char* dropPath;
    const char* node;
    const char* home;
    bool alias;
  };
  const Case cases[] = {
      {"DOOR.CFG /FD", "DOOR.CFG /FD", "", "", "", false},
      {"DOOR.CFG /FD /DROP=/bbs/FDOORS/node2/DOOR.SYS /NODE=2", "DOOR.CFG /FD", "/bbs/FDOORS/node2/DOOR.SYS", "2", "",
       false},
      {"/drop=/bbs/LOCAL/door.sys door.cfg", "door.cfg", "/bbs/LOCAL/door.sys", "", "", false},
      {"DOOR.CFG /Home=/srv/door /alias /5", "DOOR.CFG /5", "", "", "/srv/door", true},
      {"DOOR.CFG /NODE=1 /NODE=3", "DOOR.CFG", "", "3", "", false},  // the last one wins
      {"DOOR.CFG /ALIASES /DROPS=x", "DOOR.CFG /ALIASES /DROPS=x", "", "", "", false},  // not these words
      {"", "", "", "", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.commandLine);
    const lintrove::SplitCommandLine split = lintrove::TakeCommandLineOptions(c.commandLine);
    EXPECT_EQ(split.rest, c.rest);
    EXPECT_EQ(split.options.dropPath, c.dropPath);
    EXPECT_EQ(split.options.node, c.node);
    EXPECT_EQ(split.options.home, c.home);
    EXPECT_EQ(split.options.alias, c.alias);
  }
}

TEST(CommandLineOptions, DropAndNodeGiveTheDropFilesPath) {
  struct Case {
    const char* line;  // the configuration's line 1
    const char* drop;
    const char* node;
    const char* path;  // "" : refused
  };
  const Case cases[] = {
      {"/bbs/node%NODE%/DOOR.SYS", "", "2", "/bbs/node2/DOOR.SYS"},
      {"/bbs/%node%/%NODE%.SYS", "", "14", "/bbs/14/14.SYS"},  // every one, in any case
      {"/bbs/node%NODE%/DOOR.SYS", "", "", "/bbs/node%NODE%/DOOR.SYS"},
      {"/bbs/node%PCBNODE%/DOOR.SYS", "", "2", "/bbs/node7/DOOR.SYS"},  // the variables as before
      {"/bbs/node1/DOOR.SYS", "/drop/node3/door.sys", "3", "/drop/node3/door.sys"},
      {"/bbs/node%NODE%/DOOR.SYS", "", "../../etc", ""},  // a node is a number, never a path
      {"/bbs/node%NODE%/DOOR.SYS", "", "2 ", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.line) + " /DROP=" + c.drop + " /NODE=" + c.node);
    testsupport::DoorFixture fixture;
    fixture.fake.environment.variables["PCBNODE"] = "7";
    fixture.door.options.dropPath = c.drop;
    fixture.door.options.node = c.node;
    if (std::string(c.path).empty()) {
      EXPECT_THROW(lintrove::DropFilePathFromLine(fixture.door, c.line), lintrove::DoorFault);
    } else {
      EXPECT_EQ(lintrove::DropFilePathFromLine(fixture.door, c.line), c.path);
    }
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
    fixture.fake.environment.variables = {
        {"PCBDRIVE", "C:"}, {"PCBDIR", "/bbs/pcb"}, {"PCBNODE", "3"}, {"WCNODEID", "12"}};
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

using lintrove::TrimRight;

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
    // A caller on the standard handles is told in one plain line; a serial one cannot be reached yet.
    const bool onStandardHandles = std::string(c.tail).find("/FD") != std::string::npos;
    EXPECT_EQ(door.fake.line.openCount(), onStandardHandles ? 1 : 0);
    EXPECT_EQ(door.Sent(), onStandardHandles ? std::string(lintrove::kNotSetUpText) + "\r\n" : "");
  }
}



// Keeps every row the local screen showed, since a later clear hides what came before.
class ScreenHistory : public platform::ConsoleMirror {
 public:
  void Present(const platform::ScreenModel& screen) override {
    for (int row = 1; row <= 25; ++row) rows_.push_back({row, screen.RowText(row)});
  }
  void Beep() override {}
  bool Showed(int row, const std::string& text) const {
    for (const auto& [shownRow, shown] : rows_) {
      if (shownRow == row && TrimRight(shown) == text) return true;
    }
    return false;
  }

 private:
  std::vector<std::pair<int, std::string>> rows_;
};

// A DORINFO1.DEF as a BBS writes it: a remote caller on COM1 at 2400 baud.
std::string Dorinfo(const std::string& speedLine = "2400 BAUD,N,8,1") {
  return "My BBS\r\nJohn\r\nSysop\r\nCOM1\r\n" + speedLine +
         "\r\n0\r\nJANE\r\nCALLER\r\nSpringfield\r\n1\r\n50\r\n45\r\n0\r\n";
}

std::string DoorSysFixture() {
  std::ifstream in(std::string(VELMORATHANE_SOURCE_DIR) + "/tests/fixtures/dropfiles/DOOR.SYS", std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::string Configuration(const std::string& dropFile, const std::string& extra = "") {
  return dropFile + "\r\n  My BBS  \r\n  John \r\n Sysop\r\n" + extra;
}

// With /ALIAS the game's name for the caller is the alias where the drop file
// has one; the drop file's own name fields stay as read, for the write-back.
TEST_F(DoorStartupTest, AliasNamesThePlayerWhereTheDropFileHasOne) {
  struct Case {
    const char* dropFile;
    const char* tail;
    const char* playerName;
  };
  const Case cases[] = {
      {"DOOR.SYS", "LNTROV.CFG /FD /ALIAS", "Quill"},
      {"DOOR.SYS", "LNTROV.CFG /FD", "Aldous Brenner"},
      {"DORINFO1.DEF", "LNTROV.CFG /FD /ALIAS", "JANE CALLER"},  // no alias field
      {"DOOR32.SYS", "LNTROV.CFG /FD /ALIAS", "Janey"},          // line 7
      {"DOOR32.SYS", "LNTROV.CFG /FD", "Jane Caller"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.dropFile) + ": " + c.tail);
    endingtest::InTempDirectory own;
    testsupport::DoorFixture door;
    const std::string name = c.dropFile;
    const std::string drop = own.dir().Write(
        name, name == "DOOR.SYS"     ? DoorSysFixture()
              : name == "DOOR32.SYS" ? "0\n0\n38400\nSynchronet BBS 3.20a\n7\nJane Caller\nJaney\n50\n60\n1\n1\n"
                                     : Dorinfo());
    own.dir().Write("LNTROV.CFG", Configuration(drop));
    door.fake.environment.commandTail = c.tail;
    lintrove::DoorStartup(door.door);
    EXPECT_EQ(door.session.playerName, c.playerName);
    EXPECT_EQ(lintrove::PlayerNameOf(door.session), c.playerName);
    EXPECT_NE(door.session.userFullName, "Quill");
  }
}

TEST_F(DoorStartupTest, RemoteSessionReadsTheDropFileAndOpensTheLineWithTheCarrierWatchOn) {
  const std::string drop = Write("DORINFO1.DEF", Dorinfo());
  Write("LNTROV.CFG", Configuration(drop));
  CommandTail("LNTROV.CFG /5");
  EXPECT_EQ(Start(), -1);
  const lintrove::DoorSession& s = fixture.session;
  EXPECT_EQ(s.commandLine, "LNTROV.CFG");
  EXPECT_EQ(s.dropFilePath, drop);
  EXPECT_EQ(s.dropFileKind, lintrove::DropFileKind::DorinfoDef);
  EXPECT_EQ(s.bbsName, "My BBS");
  EXPECT_EQ(s.sysopFullName, "John Sysop");
  EXPECT_EQ(s.userFullName, "JANE CALLER");
  EXPECT_EQ(s.localMode, 0);
  EXPECT_EQ(s.crlf, "\r\n");
  EXPECT_EQ(s.escChar, "\x1b");
  EXPECT_EQ(s.spaceChar, " ");
  EXPECT_EQ(s.doorStartMinute, 10 * 60 + 15);
  EXPECT_EQ(s.lastActivity, 10 * 3600 + 15 * 60);
  // The first status update did the first time accounting and drew the status rows.
  EXPECT_EQ(s.minutesLeft, 45);
  EXPECT_NE(TrimRight(Local().RowText(24)), "");
  EXPECT_EQ(s.cursorRow, Local().cursorRow());
  EXPECT_EQ(s.cursorCol, Local().cursorCol());
  EXPECT_EQ(fixture.fake.line.openCount(), 1);
  EXPECT_EQ(fixture.fake.line.lastOpen().kind, platform::LineKind::SerialPort);
  EXPECT_EQ(fixture.fake.line.lastOpen().port, 1);
  EXPECT_EQ(fixture.fake.line.lastOpen().irq, 5);
  EXPECT_TRUE(fixture.door.serial.carrierWatch);
  ASSERT_TRUE(fixture.door.serial.carrierLossHandler);
  EXPECT_FALSE(cwd.Exists("LNTROV.ERR"));

  // The armed event ends the session silently and writes the drop file back.
  std::filesystem::remove(drop);
  fixture.fake.line.LoseCarrier();
  EXPECT_EQ(ExitCodeOf([&] { fixture.door.serial.carrierLossHandler(); }), 0);
  EXPECT_TRUE(cwd.Exists("DORINFO1.DEF"));
}

// A serial port without carrier when the door starts has no caller on it (a
// BBS that hands its callers over on standard I/O still names COM1): the call
// ends at once as a lost carrier, the drop file written back and the likely
// cause in the sysop's log. With carrier the start goes on.
TEST_F(DoorStartupTest, SerialPortWithoutCarrierAtTheStartEndsAsALostCarrier) {
  for (bool carrier : {false, true}) {
    SCOPED_TRACE(carrier ? "carrier" : "no carrier");
    endingtest::InTempDirectory own;
    testsupport::DoorFixture door;
    const std::string drop = own.dir().Write("DOOR.SYS", DoorSysFixture());  // COM2:, line 17 12/31/95
    own.dir().Write("LNTROV.CFG", Configuration(drop));
    door.fake.environment.commandTail = "LNTROV.CFG";
    if (!carrier) door.fake.line.LoseCarrier();
    const int code = ExitCodeOf([&] {
      lintrove::DoorStartup(door.door);
      throw lintrove::SessionOver{-1};
    });
    EXPECT_EQ(door.fake.line.lastOpen().kind, platform::LineKind::SerialPort);
    const std::string log = own.dir().Read(lintrove::kSysopLogName);
    if (carrier) {
      EXPECT_EQ(code, -1) << "the start goes on";
      EXPECT_EQ(log.find("cause="), std::string::npos) << log;
      continue;
    }
    EXPECT_EQ(code, 0);
    EXPECT_EQ(door.door.run.ending, lintrove::SessionEnding::CarrierLost);
    EXPECT_NE(own.dir().Read("DOOR.SYS").find("\r\n12-31-95\r\n"), std::string::npos)
        << "the drop file is written back (only the writer gives line 17 as MM-DD-YY)";
    EXPECT_EQ(door.fake.line.sent().find("Thank you"), std::string::npos) << "no farewell on a dead line";
    EXPECT_EQ(door.door.run.endingCause,
              "no carrier on " + door.door.serial.lineHow +
                  " at the start; a BBS that hands the caller over on standard I/O needs /FD");
  }
}

TEST_F(DoorStartupTest, TokensInTheDropFilePathAreReplacedAndTheCaseIsKept) {
  fixture.fake.environment.variables["PCBDIR"] = cwd.dir().path().string();
  const std::string drop = Write("Dorinfo1.Def", Dorinfo());
  Write("lntrov.cfg", Configuration("%PCBDIR%/Dorinfo1.Def"));
  CommandTail("LNTROV.CFG");  // the configuration is found in another case
  EXPECT_EQ(Start(), -1);
  // The same path element by element: where both / and \ separate, either may be used.
  EXPECT_EQ(std::filesystem::path(fixture.session.dropFilePath), std::filesystem::path(drop));
  EXPECT_EQ(fixture.session.dropFileKind, lintrove::DropFileKind::DorinfoDef);
  EXPECT_EQ(fixture.session.userFirstName, "JANE");
}

// COM0 or speed LOCAL makes the session local only when the command line names
// no caller's line either: with "/FD" the caller on standard input is served.
TEST_F(DoorStartupTest, ConnectSpeedLocalIsLocalUnlessTheCommandLineNamesTheLine) {
  struct Case {
    const char* name;
    std::string contents;
    const char* tail;
    bool local;
  };
  const std::string doorSys = "local\r\n19200\r\n8\r\n1\r\n19200\r\nY\r\nN\r\nN\r\nN\r\nJANE CALLER\r\n";
  const Case cases[] = {
      {"DORINFO1.DEF", Dorinfo("LOCAL"), "LNTROV.CFG", true},
      {"DOOR.SYS", doorSys, "LNTROV.CFG", true},
      {"DORINFO1.DEF", Dorinfo("LOCAL"), "LNTROV.CFG /FD", false},
      {"DOOR.SYS", doorSys, "LNTROV.CFG /FD", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.tail);
    endingtest::InTempDirectory own;
    testsupport::DoorFixture door;
    own.dir().Write("LNTROV.CFG", Configuration(own.dir().Write(c.name, c.contents)));
    door.fake.environment.commandTail = c.tail;
    EXPECT_EQ(ExitCodeOf([&] {
                lintrove::DoorStartup(door.door);
                throw lintrove::SessionOver{-1};
              }),
              -1);
    EXPECT_EQ(door.session.localMode, c.local ? 1 : 0);
    EXPECT_EQ(door.fake.line.openCount(), c.local ? 0 : 1);
    EXPECT_EQ(door.door.serial.carrierWatch, !c.local);
    if (!c.local) {
      EXPECT_EQ(door.fake.line.lastOpen().kind, platform::LineKind::StandardHandles);
    }
  }
}

TEST_F(DoorStartupTest, LocalSwitchAnywhereStartsALocalSessionWithoutReadingAnything) {
  for (const char* tail : {"LOCAL", "NOSUCH.CFG LOCAL", "/bbs/LOCALBBS/LNTROV.CFG", "lntrov.cfg local /FD", "Local"}) {
    SCOPED_TRACE(tail);
    testsupport::DoorFixture door;
    door.fake.environment.commandTail = tail;
    EXPECT_EQ(ExitCodeOf([&] {
                lintrove::DoorStartup(door.door);
                throw lintrove::SessionOver{-1};
              }),
              -1);
    EXPECT_EQ(door.session.localMode, 1);
    EXPECT_EQ(door.session.userFullName, "SysOp");
    EXPECT_EQ(door.session.bbsName, "Local");
    EXPECT_EQ(door.session.dropFileKind, lintrove::DropFileKind::None);
    EXPECT_EQ(door.session.commandLine, tail);
    EXPECT_EQ(door.fake.line.openCount(), 0);
    // Its end knows it was started with the switch, wherever the switch stood.
    EXPECT_EQ(ExitCodeOf([&] { lintrove::EndSession(door.door, "Y"); }), 0);
    EXPECT_EQ(TrimRight(door.LocalScreen().RowText(door.LocalScreen().cursorRow() - 1)), "Returning you to DOS");
    EXPECT_EQ(door.LocalScreen().RowText(20).find("Error writing"), std::string::npos);
    EXPECT_FALSE(cwd.Exists("LNTROV.ERR"));
  }
}

TEST_F(DoorStartupTest, FossilThatDoesNotAnswerIsWarnedAboutAndStartUpGoesOn) {
  const std::string drop = Write("DORINFO1.DEF", Dorinfo());
  Write("LNTROV.CFG", Configuration(drop));
  CommandTail("LNTROV.CFG /FD");
  fixture.fake.line.SetOpenSucceeds(false);
  const std::int64_t before = fixture.fake.clock.nowMs();
  EXPECT_EQ(Start(), -1);
  EXPECT_EQ(fixture.session.useFossil, 1);
  EXPECT_EQ(fixture.session.irqNumber, 0);
  EXPECT_EQ(fixture.fake.line.lastOpen().kind, platform::LineKind::StandardHandles);
  EXPECT_EQ(Local().Text(10, 25, 30), "Fossil driver not initialized!");
  EXPECT_EQ(fixture.fake.clock.nowMs() - before, platform::TicksToMs(5 * 18));
  EXPECT_TRUE(fixture.door.serial.carrierWatch);
}

TEST_F(DoorStartupTest, FossilWarningForAnAnsiCallerBlinksBrightRedCentredOnRow10) {
  // An SFDOORS.DAT whose caller has ANSI and colour (line 10), on port 1 at 2400.
  const std::string drop =
      Write("SFDOORS.DAT", "1\r\nJANE CALLER\r\npw\r\nJANE\r\n2400\r\n1\r\n45\r\n0\r\n\r\nTRUE\r\n");
  Write("LNTROV.CFG", Configuration(drop));
  CommandTail("LNTROV.CFG /FD");
  fixture.fake.line.SetOpenSucceeds(false);
  Local().PutText(5, 1, "left by the BBS", 0x07);
  EXPECT_EQ(Start(), -1);
  ASSERT_EQ(fixture.session.ansiMode, -1);
  ASSERT_EQ(fixture.session.colourMode, -1);
  EXPECT_EQ(Local().Text(10, 25, 30), "Fossil driver not initialized!");
  EXPECT_EQ(Local().At(10, 25).attr, 0x8C);
  EXPECT_EQ(Local().At(10, 54).attr, 0x8C);
  EXPECT_EQ(TrimRight(Local().RowText(5)), "");  // the screen was cleared first
  EXPECT_EQ(fixture.session.cursorRow, 11);      // with a new line after it
  EXPECT_EQ(fixture.session.cursorCol, 1);
}

TEST_F(DoorStartupTest, FossilThatAnswersGivesNoWarning) {
  const std::string drop = Write("DORINFO1.DEF", Dorinfo());
  Write("LNTROV.CFG", Configuration(drop));
  CommandTail("LNTROV.CFG /FD");
  EXPECT_EQ(Start(), -1);
  EXPECT_EQ(fixture.session.fossilStatus, lintrove::kFossilPresent);
  EXPECT_EQ(Local().RowText(10).find("Fossil"), std::string::npos);
  EXPECT_TRUE(fixture.fake.line.IsOpen());
}

// Without the serial device there is no caller: the sysop learns which device
// failed and why, on the screen and in the log, and the drop file stays as it was.
TEST_F(DoorStartupTest, SerialDeviceThatCannotBeOpenedIsReportedByNameAndReason) {
  const std::string drop = Write("DORINFO1.DEF", Dorinfo());
  Write("LNTROV.CFG", Configuration(drop));
  CommandTail("LNTROV.CFG");
  const std::string reason = "/dev/ttyS0: Permission denied";
  fixture.fake.line.FailOpen(reason);
  EXPECT_EQ(Start(), 1);
  EXPECT_EQ(fixture.fake.line.lastOpen().kind, platform::LineKind::SerialPort);
  EXPECT_EQ(fixture.fake.line.lastOpen().port, 1);
  EXPECT_EQ(Local().Text(20, 20, 35), "Device unavailable  Aborting.......");
  EXPECT_EQ(Local().Text(22, 20, static_cast<int>(reason.size())), reason);
  EXPECT_EQ(cwd.dir().Read("LNTROV.ERR"),
            "Lintrove: ERROR #  68  in Line 0  ON 12-23-2026 AT " + LogTime() + ": " + reason + "\r\n");
  EXPECT_EQ(cwd.dir().Read("DORINFO1.DEF"), Dorinfo());
}

TEST_F(DoorStartupTest, DosOlderThan3EndsSilentlyWithTheWriterMissingBanner) {
  fixture.fake.environment.dosMajorVersion = 2;
  CommandTail("LNTROV.CFG");  // never read
  ScreenHistory history;
  fixture.fake.console.SetMirror(&history);
  const std::int64_t before = fixture.fake.clock.nowMs();
  EXPECT_EQ(Start(), 0);
  fixture.fake.console.SetMirror(nullptr);
  EXPECT_TRUE(history.Showed(2, "This program requires the use of DOS 3.x and above!!"));
  // The message, then EndSession("N"), which finds no writer before any drop file was read.
  EXPECT_EQ(Local().Text(20, 20, 27), "Error writing System File!!");
  EXPECT_EQ(fixture.fake.console.beeps(), 3);
  EXPECT_EQ(fixture.fake.clock.nowMs() - before, platform::TicksToMs(3 * 18) + platform::TicksToMs(4 * 18));
  EXPECT_EQ(fixture.Sent(), "");
  EXPECT_FALSE(cwd.Exists("LNTROV.ERR"));
}

TEST_F(DoorStartupTest, EmptyCommandLineRefusesWithoutWritingAnything) {
  for (const char* tail : {"", "   "}) {
    SCOPED_TRACE(std::string("[") + tail + "]");
    testsupport::DoorFixture door;
    door.fake.environment.commandTail = tail;
    door.LocalScreen().PutText(3, 1, "left by the BBS", 0x07);
    const std::int64_t start = door.fake.clock.nowMs();
    EXPECT_EQ(ExitCodeOf([&] { lintrove::DoorStartup(door.door); }), 1);
    EXPECT_EQ(TrimRight(door.LocalScreen().RowText(3)), "");  // cleared first
    EXPECT_EQ(door.LocalScreen().Text(20, 20, 41), "No Configuration file has been specified!");
    EXPECT_EQ(door.LocalScreen().At(8, 20), (platform::Cell{'#', 0xCF}));
    EXPECT_EQ(door.fake.clock.nowMs() - start, platform::TicksToMs(3 * 18));
    EXPECT_FALSE(cwd.Exists("LNTROV.ERR"));
  }
}

TEST_F(DoorStartupTest, UnknownDropFileNameShowsTheThreeLinesAndEndsWithNothingWritten) {
  Write("LNTROV.CFG", Configuration(cwd.dir().File("CHAIN.TXT")));
  CommandTail("LNTROV.CFG");
  const std::int64_t before = fixture.fake.clock.nowMs();
  EXPECT_EQ(Start(), 1);
  std::string screen;
  for (int row = 1; row <= 23; ++row) screen += TrimRight(Local().RowText(row)) + "\n";
  EXPECT_NE(screen.find("\nConfiguration error!  You must specify the path to one of the following:\n"
                        "USERS.SYS, PCBOARD.SYS, DOOR.SYS, CALLINFO.BBS, USERINFO.DAT,\n"
                        "DORINFOx.DEF, SFDOORS.DAT, GTUSER.BBS, or TRIBBS.SYS.\n"),
            std::string::npos)
      << screen;
  EXPECT_GE(fixture.fake.console.beeps(), 1);
  EXPECT_EQ(fixture.fake.clock.nowMs() - before, platform::TicksToMs(3 * 18));
  EXPECT_FALSE(cwd.Exists("LNTROV.ERR"));
  EXPECT_FALSE(cwd.Exists("CHAIN.TXT"));
  EXPECT_EQ(fixture.fake.line.openCount(), 0);
  EXPECT_EQ(fixture.Sent(), "");
}

// A refusal tells a caller on the standard handles in one plain line and leaves the
// reason in the sysop's log, not in LNTROV.ERR.
TEST_F(DoorStartupTest, ARefusalTellsACallerOnStandardHandlesAndLogsWhy) {
  Write("LNTROV.CFG", Configuration(cwd.dir().File("CHAIN.TXT")));
  CommandTail("LNTROV.CFG /FD");
  EXPECT_EQ(Start(), 1);
  EXPECT_EQ(fixture.Sent(), std::string(lintrove::kNotSetUpText) + "\r\n");
  EXPECT_FALSE(fixture.fake.line.IsOpen());
  EXPECT_FALSE(cwd.Exists("LNTROV.ERR"));
  const std::string log = cwd.dir().Read(lintrove::kSysopLogName);
  EXPECT_NE(log.find(" ERROR caller=\"\" file=\"" + cwd.dir().File("LNTROV.CFG") + "\" reason=\"line 1's path " +
                     cwd.dir().File("CHAIN.TXT") + " names no drop file the door reads\"\r\n"),
            std::string::npos)
      << log;
  EXPECT_EQ(fixture.door.run.ending, lintrove::SessionEnding::Error);
}

TEST_F(DoorStartupTest, GtuserBbsTakesPortAndNodeFromLines5And6AtLeast1) {
  struct Case {
    const char* extra;
    std::int16_t comPort, nodeNumber;  // 77: left as it was
  };
  const Case cases[] = {
      {"2\r\n3\r\n", 2, 3}, {"0\r\n-4\r\n", 1, 1}, {"4\r\n", 4, 77}, {"", 77, 77}, {"COM2\r\n\r\n", 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extra);
    testsupport::DoorFixture door;
    door.session.comPort = 77;
    door.session.nodeNumber = 77;
    const std::string path = cwd.dir().Write("GT.CFG", Configuration("/bbs/gt/GTUSER.BBS", c.extra));
    EXPECT_EQ(lintrove::ReadConfigurationFile(door.door, path), lintrove::DropFileKind::GtuserBbs);
    EXPECT_EQ(door.session.comPort, c.comPort);
    EXPECT_EQ(door.session.nodeNumber, c.nodeNumber);
  }
}

TEST_F(DoorStartupTest, PortAndNodeLinesAreIgnoredForOtherDropFiles) {
  fixture.session.comPort = 77;
  const std::string path = Write("D.CFG", Configuration("/bbs/DOOR.SYS", "2\r\n3\r\n"));
  EXPECT_EQ(lintrove::ReadConfigurationFile(fixture.door, path), lintrove::DropFileKind::DoorSys);
  EXPECT_EQ(fixture.session.comPort, 77);
}

TEST_F(DoorStartupTest, DropFileNamesChooseTheirKind) {
  struct Case {
    const char* path;
    std::optional<lintrove::DropFileKind> kind;
  };
  using K = lintrove::DropFileKind;
  const Case cases[] = {
      {"/bbs/DORINFO1.DEF", K::DorinfoDef}, {"/bbs/dorinfo3.def", K::DorinfoDef}, {"/bbs/Door.Sys", K::DoorSys},
      {"/bbs/PCBOARD.SYS", K::PcboardSys},  {"/bbs/USERINFO.DAT", K::UserinfoDat}, {"/bbs/CHAIN.TXT", std::nullopt},
      {"/bbs/USERS.SYS", K::UsersSys},      {"/bbs/CALLINFO.BBS", K::CallinfoBbs},  {"/bbs/SFDOORS.DAT", K::SfdoorsDat},
      {"/bbs/GTUSER.BBS", K::GtuserBbs},    {"/bbs/TRIBBS.SYS", K::TribbsSys},
      // DORINFO counts only inside the last twelve characters; the others only at the end.
      {"DORINFO", K::DorinfoDef},           {"/bbs/XDORINFO.TXT", K::DorinfoDef},
      {"/bbs/DORINFO/CHAIN.TXT", std::nullopt}, {"/bbs/DORINFO1.DEF.OLD", std::nullopt},
      {"/bbs/DOOR.SYS.BAK", std::nullopt},  {"/bbs/DOOR.SYS/", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const std::string path = Write("K.CFG", Configuration(c.path));
    EXPECT_EQ(lintrove::ReadConfigurationFile(fixture.door, path), c.kind);
    EXPECT_EQ(fixture.session.dropFilePath, c.path);
  }
}

TEST_F(DoorStartupTest, FirstNameIsTakenFromTheFullNameWhenTheDropFileHasNone) {
  struct Case {
    const char* fullName;
    const char* firstName;
  };
  const Case cases[] = {{"JANE Q CALLER", "JANE"}, {"JANE CALLER", "JANE"}, {"SYSOP", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fullName);
    endingtest::InTempDirectory own;
    testsupport::DoorFixture door;
    // A short DOOR.SYS: the lines it lacks count as empty.
    const std::string drop =
        own.dir().Write("DOOR.SYS", std::string("COM1:\r\n2400\r\n8\r\n1\r\n2400\r\nY\r\nN\r\nN\r\nN\r\n") +
                                        c.fullName + "\r\n");
    own.dir().Write("LNTROV.CFG", Configuration(drop));
    door.fake.environment.commandTail = "LNTROV.CFG";
    EXPECT_EQ(ExitCodeOf([&] {
                lintrove::DoorStartup(door.door);
                throw lintrove::SessionOver{-1};
              }),
              -1);
    EXPECT_EQ(door.session.userFullName, c.fullName);
    EXPECT_EQ(door.session.userFirstName, c.firstName);
  }
}

TEST_F(DoorStartupTest, MissingDropFileIsReportedWithItsReadersLocation) {
  struct Case {
    const char* name;
    const char* location;
  };
  const Case cases[] = {{"DORINFO1.DEF", " 40"}, {"DOOR.SYS", " 30"}, {"CALLINFO.BBS", " 20"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    endingtest::InTempDirectory own;
    testsupport::DoorFixture door;
    own.dir().Write("LNTROV.CFG", Configuration(own.dir().File(c.name)));
    door.fake.environment.commandTail = "LNTROV.CFG /FD";
    EXPECT_EQ(ExitCodeOf([&] { lintrove::DoorStartup(door.door); }), 1);
    EXPECT_EQ(own.dir().Read("LNTROV.ERR"), std::string("Lintrove: ERROR #  53  in Line") + c.location +
                                                "  ON 12-23-2026 AT " + platform::TimeText(door.fake.clock.Now()) +
                                                "\r\n");
    EXPECT_EQ(door.Sent(), std::string(lintrove::kNotSetUpText) + "\r\n");
  }
}

class DetectGraphicsTest : public ::testing::Test {
 protected:
  DetectGraphicsTest() {
    fixture.PresetRemoteAnsi();
    fixture.session.ansiMode = 0;  // what the drop file said
  }
  testsupport::DoorFixture fixture;
};

TEST_F(DetectGraphicsTest, TerminalThatAnswersGetsAnsi) {
  struct Case {
    const char* what;
    int unanswered;  // requests the terminal lets pass before it answers
    const char* requests;
  };
  const Case cases[] = {
      {"the first request", 0, "\x1b[6n"},
      {"the second request", 1, "\x1b[6n\x1b[6n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::DoorFixture door;
    door.PresetRemoteAnsi();
    door.session.ansiMode = 0;
    door.fake.line.AnswerRequest("\x1b[6n", "\x1b[12;40R", c.unanswered);
    const std::int64_t start = door.fake.clock.nowMs();
    lintrove::DetectGraphics(door.door);
    EXPECT_EQ(door.session.ansiMode, -1);
    EXPECT_EQ(door.Sent(), c.requests);
    EXPECT_FALSE(door.fake.line.CharsWaiting());  // the rest of the answer is discarded
    // An unanswered request is given its whole two seconds; the answer ends the wait at once.
    EXPECT_EQ(door.fake.clock.nowMs() - start, c.unanswered * platform::TicksToMs(2 * 18));
  }
}

TEST_F(DetectGraphicsTest, AnswerEndsTheProbeAsSoonAsItIsWholeAndIsPurged) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::int64_t>> arrivals;  // bytes, and ms after the previous
    std::int64_t endsAtMs;
  };
  const Case cases[] = {
      {"at once", {{"\x1b[12;40R", 0}}, 0},
      {"after a moment", {{"\x1b[12;40R", 7}}, 7},
      {"in three pieces", {{"\x1b[", 5}, {"12;4", 5}, {"0R", 5}}, 15},
      {"byte by byte", {{"\x1b", 1}, {"[", 1}, {"2", 1}, {";", 1}, {"8", 1}, {"0", 1}, {"R", 1}}, 7},
      {"with keys typed in the same read", {{"\x1b[5;1", 3}, {"Ryes\r", 3}}, 6},
      {"after a key of the caller's", {{"\x1b[A", 3}, {"\x1b[5;1R", 3}}, 6},
      {"after much typing", {{std::string(5000, 'k') + "\x1b[5;1", 3}, {"R", 3}}, 6},
      // The report began before the two seconds were up: its end is waited for.
      {"ending just after the two seconds", {{"\x1b[24;", 1900}, {"80R", 150}}, 2050},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::DoorFixture door;
    door.PresetRemoteAnsi();
    door.session.ansiMode = 0;
    for (const auto& [bytes, delayMs] : c.arrivals) door.fake.script.Caller(bytes, delayMs);
    door.fake.script.Caller("n", 500);  // typed later: it is for the first prompt
    const std::int64_t start = door.fake.clock.nowMs();
    lintrove::DetectGraphics(door.door);
    EXPECT_EQ(door.session.ansiMode, -1);
    EXPECT_EQ(door.Sent(), "\x1b[6n");
    EXPECT_EQ(door.fake.clock.nowMs() - start, c.endsAtMs);
    EXPECT_FALSE(door.fake.line.CharsWaiting());
    // Nothing of the answer is left for the first prompt: the next thing read is the later key.
    ASSERT_EQ(door.fake.script.remaining(), 1u);
    door.fake.waiter.WaitForInput(1000);
    EXPECT_EQ(door.fake.line.ReadChar(), 'n');
    EXPECT_FALSE(door.fake.line.CharsWaiting());
  }
}

// A telnet client answers the door's offer before the cursor report, each in a
// read of its own: the filters take the answers in, and the probe waits on at
// once instead of sleeping a tick, ending as the report is whole.
TEST_F(DetectGraphicsTest, NegotiationTakenInByTheFiltersCostsTheProbeNoTick) {
  testsupport::DoorFixture door;
  door.PresetRemoteAnsi();
  door.session.ansiMode = 0;
  door.fake.script.Absorbed("\xff\xfd\x01", 2).Absorbed("\xff\xfd\x03", 1).Absorbed("\xff\xfb\x00", 1);
  door.fake.script.Caller("\x1b[24;80R", 2);
  const std::int64_t start = door.fake.clock.nowMs();
  lintrove::DetectGraphics(door.door);
  EXPECT_EQ(door.session.ansiMode, -1);
  EXPECT_EQ(door.fake.clock.nowMs() - start, 6);
}

TEST_F(DetectGraphicsTest, SysopKeyDuringTheProbeWaitsForLater) {
  fixture.fake.script.Sysop("x", 100);
  const std::int64_t start = fixture.fake.clock.nowMs();
  lintrove::DetectGraphics(fixture.door);
  EXPECT_EQ(fixture.session.ansiMode, 0);
  EXPECT_EQ(fixture.fake.clock.nowMs() - start, 2 * platform::TicksToMs(2 * 18));
  EXPECT_EQ(fixture.fake.keyboard.ReadKey(), "x");
}

TEST_F(DetectGraphicsTest, SilentTerminalKeepsTheDropFileSettingAfterTwoTries) {
  for (std::int16_t given : {std::int16_t{0}, std::int16_t{-1}}) {
    SCOPED_TRACE(given);
    testsupport::DoorFixture door;
    door.PresetRemoteAnsi();
    door.session.ansiMode = given;
    const std::int64_t start = door.fake.clock.nowMs();
    lintrove::DetectGraphics(door.door);
    EXPECT_EQ(door.session.ansiMode, given);
    EXPECT_EQ(door.Sent(), "\x1b[6n\x1b[6n");
    EXPECT_EQ(door.fake.clock.nowMs() - start, 2 * platform::TicksToMs(2 * 18));
  }
}

TEST_F(DetectGraphicsTest, AnswerWithoutABracketIsNoAnswer) {
  fixture.fake.line.AnswerRequest("\x1b[6n", "12;40R");
  lintrove::DetectGraphics(fixture.door);
  EXPECT_EQ(fixture.session.ansiMode, 0);
}

TEST_F(DetectGraphicsTest, BracketTypedBeforeTheRequestDoesNotCount) {
  fixture.fake.line.Deliver("[");
  lintrove::DetectGraphics(fixture.door);
  EXPECT_EQ(fixture.session.ansiMode, 0);
}

TEST_F(DetectGraphicsTest, LocalSessionHasAnsiWithoutAsking) {
  fixture.session.localMode = 1;
  const std::int64_t start = fixture.fake.clock.nowMs();
  lintrove::DetectGraphics(fixture.door);
  EXPECT_EQ(fixture.session.ansiMode, -1);
  EXPECT_EQ(fixture.Sent(), "");
  EXPECT_EQ(fixture.fake.clock.nowMs(), start);
}

}  // namespace
