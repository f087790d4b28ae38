// The ways out: the error screen and LNTROV.ERR of an abort, the farewell lines
// and the drop file of an orderly end.
#include "doorkit/session_end.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "doorkit/display_text.h"
#include "doorkit/door_startup.h"
#include "doorkit/dropfile/drop_files.h"
#include "doorkit/text_utils.h"
#include "ending_helpers.h"
#include "platform/banner_font.h"
#include "platform/files.h"
#include "support/door_fixture.h"

namespace {

using endingtest::ExitCodeOf;

TEST(ErrorLogLine, WritesNumbersAsTextFilesGetThem) {
  const platform::LocalTime when{2026, 12, 23, 10, 15, 0, 0};
  struct Case {
    std::int16_t number, location;
    const char* line;
  };
  const Case cases[] = {
      {53, 0, "Lintrove: ERROR #  53  in Line 0  ON 12-23-2026 AT 10:15:00\r\n"},
      {7, 12, "Lintrove: ERROR #  7  in Line 12  ON 12-23-2026 AT 10:15:00\r\n"},
      {-1, -3, "Lintrove: ERROR # -1  in Line-3  ON 12-23-2026 AT 10:15:00\r\n"},
      {32767, 32767, "Lintrove: ERROR #  32767  in Line 32767  ON 12-23-2026 AT 10:15:00\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(lintrove::ErrorLogLine(c.number, c.location, when), c.line);
  }
  EXPECT_EQ(lintrove::ErrorLogLine(62, 0, platform::LocalTime{2027, 1, 5, 0, 0, 9, 0}),
            "Lintrove: ERROR #  62  in Line 0  ON 01-05-2027 AT 00:00:09\r\n");
}

class ReportErrorAndAbortTest : public ::testing::Test {
 protected:
  ReportErrorAndAbortTest() { fixture.PresetRemoteAnsi(); }

  std::string LogTime() { return platform::TimeText(fixture.fake.clock.Now()); }

  endingtest::InTempDirectory cwd;
  testsupport::DoorFixture fixture;
};

TEST_F(ReportErrorAndAbortTest, ShowsTheErrorScreenAndEndsNonZero) {
  fixture.LocalScreen().PutText(3, 1, "the game's last screen", 0x07);
  fixture.door.run.started = true;  // the game is under way
  EXPECT_EQ(ExitCodeOf([&] { lintrove::ReportErrorAndAbort(fixture.door, 53, 0); }), 1);
  platform::ScreenModel& screen = fixture.LocalScreen();
  EXPECT_EQ(lintrove::TrimRight(screen.RowText(3)), "");  // cleared first
  EXPECT_EQ(screen.Text(20, 20, 31), "File not found  Aborting.......");
  EXPECT_EQ(screen.At(20, 20).attr, 0x8C);  // blinking bright red on black
  EXPECT_EQ(screen.At(20, 33).attr, 0x8C);
  EXPECT_EQ(screen.At(20, 36).attr, 0x0F);  // "Aborting" in bright white
  EXPECT_EQ(screen.cursorRow(), 21);
  EXPECT_GE(fixture.fake.console.beeps(), 1);
  // The banner's first letter, "E", begins with a full top bar of fill characters.
  const platform::GlyphRows e = platform::BannerGlyph('E');
  for (int col = 0; col < 8; ++col) {
    const bool set = ((e[0] >> (7 - col)) & 1) != 0;
    EXPECT_EQ(screen.At(8, 20 + col), set ? (platform::Cell{'#', 0xCF}) : (platform::Cell{' ', 0x07}));
  }
  // The caller's line gets nothing of it.
  EXPECT_EQ(fixture.Sent(), "");
}

// A start that fails after the title was drawn (a data folder that cannot be
// written): the caller's line is drawn on row 23 from column 1, cleared
// first, whole, and the art above it stays.
TEST_F(ReportErrorAndAbortTest, NotSetUpLineOverTheTitleIsDrawnOnAClearedRow23) {
  lintrove::ClearScreen(fixture.door);
  lintrove::DisplayText(fixture.door, std::string_view("the title's art"), 14, 0, 0, 0, 5, 10, 0, 0, 0, 0);
  lintrove::DisplayText(fixture.door, std::string_view("Press (ENTER) to Continue"), 15, 0, 0, 0, 23, 28, 0, 0, 0, 0);
  const std::size_t drawn = fixture.Sent().size();
  EXPECT_EQ(ExitCodeOf([&] { lintrove::ReportErrorAndAbort(fixture.door, 70, 0); }), 1);
  EXPECT_EQ(fixture.Sent().substr(drawn), std::string("\x1b[0m\x1b[23;1H\x1b[K") + lintrove::kNotSetUpText + "\r\n");
  platform::ScreenModel caller = fixture.CallerScreen();
  EXPECT_EQ(lintrove::TrimRight(caller.RowText(23)), lintrove::kNotSetUpText);
  EXPECT_EQ(caller.Text(5, 10, 15), "the title's art");
  EXPECT_EQ(lintrove::TrimRight(caller.RowText(24)), "");
}

TEST_F(ReportErrorAndAbortTest, UnknownNumberShowsUndefinedError) {
  EXPECT_EQ(ExitCodeOf([&] { lintrove::ReportErrorAndAbort(fixture.door, 99, 0); }), 1);
  EXPECT_EQ(fixture.LocalScreen().Text(20, 20, 32), "Undefined error  Aborting.......");
}

TEST_F(ReportErrorAndAbortTest, AppendsOneLineToTheLogPerError) {
  cwd.dir().Write("LNTROV.ERR", "earlier line\r\n");
  ExitCodeOf([&] { lintrove::ReportErrorAndAbort(fixture.door, 53, 0); });
  const std::string first = LogTime();
  ExitCodeOf([&] { lintrove::ReportErrorAndAbort(fixture.door, 61, 4); });
  EXPECT_EQ(cwd.dir().Read("LNTROV.ERR"), "earlier line\r\n"
                                          "Lintrove: ERROR #  53  in Line 0  ON 12-23-2026 AT " +
                                              first +
                                              "\r\n"
                                              "Lintrove: ERROR #  61  in Line 4  ON 12-23-2026 AT " +
                                              LogTime() + "\r\n");
}

TEST_F(ReportErrorAndAbortTest, LogInAnotherCaseIsTheOneAppendedTo) {
  cwd.dir().Write("lntrov.err", "");
  ExitCodeOf([&] { lintrove::ReportErrorAndAbort(fixture.door, 70, 0); });
  EXPECT_FALSE(cwd.Exists("LNTROV.ERR"));
  EXPECT_EQ(cwd.dir().Read("lntrov.err"), "Lintrove: ERROR #  70  in Line 0  ON 12-23-2026 AT " + LogTime() + "\r\n");
}

TEST_F(ReportErrorAndAbortTest, EndsEvenWhenTheLogCannotBeWritten) {
  struct Case {
    const char* what;
    void (*prepare)(const std::filesystem::path& dir);
  };
  const Case cases[] = {
      {"a directory in the log's place",
       [](const std::filesystem::path& dir) { std::filesystem::create_directory(dir / "LNTROV.ERR"); }},
      {"a full disk",
       [](const std::filesystem::path& dir) { std::filesystem::create_symlink("/dev/full", dir / "LNTROV.ERR"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (std::string(c.what) == "a full disk" && !std::filesystem::exists("/dev/full")) continue;
    endingtest::InTempDirectory own;
    c.prepare(own.dir().path());
    EXPECT_EQ(ExitCodeOf([&] { lintrove::ReportErrorAndAbort(fixture.door, 57, 0); }), 1);
    EXPECT_EQ(fixture.LocalScreen().Text(20, 20, 16), "Device I/O Error");
  }
}

TEST_F(ReportErrorAndAbortTest, DoesNotTouchTheDropFile) {
  const std::string dropFile = cwd.dir().Write("DOOR.SYS", "COM1:\r\n");
  fixture.session.dropFileKind = lintrove::DropFileKind::DoorSys;
  fixture.session.dropFilePath = dropFile;
  fixture.session.minutesLeft = 7;
  const auto before = std::filesystem::last_write_time(dropFile);
  ExitCodeOf([&] { lintrove::ReportErrorAndAbort(fixture.door, 53, 0); });
  EXPECT_EQ(cwd.dir().Read("DOOR.SYS"), "COM1:\r\n");
  EXPECT_EQ(std::filesystem::last_write_time(dropFile), before);
}

TEST_F(ReportErrorAndAbortTest, TrapReportsTheFaultInFlightUnderItsNumber) {
  const int code = ExitCodeOf([&] {
    try {
      platform::ReadFile(cwd.dir().File("MISSING.CFG"));
    } catch (...) {
      lintrove::ReportCurrentException(fixture.door, 3);
    }
  });
  EXPECT_EQ(code, 1);
  EXPECT_EQ(cwd.dir().Read("LNTROV.ERR"), "Lintrove: ERROR #  53  in Line 3  ON 12-23-2026 AT " + LogTime() + "\r\n");
  EXPECT_EQ(fixture.LocalScreen().Text(20, 20, 14), "File not found");
}

TEST_F(ReportErrorAndAbortTest, TrapLetsAnEndingSessionPass) {
  for (int exitCode : {0, 1}) {
    SCOPED_TRACE(exitCode);
    const int code = ExitCodeOf([&] {
      try {
        throw lintrove::SessionOver{exitCode};
      } catch (...) {
        lintrove::ReportCurrentException(fixture.door, 0);
      }
    });
    EXPECT_EQ(code, exitCode);
  }
  EXPECT_FALSE(cwd.Exists("LNTROV.ERR"));
}

TEST(FarewellPad, HalvesTheRestOfTheLineRoundingHalvesToEven) {
  struct Case {
    std::size_t length;
    int pad;
  };
  const Case cases[] = {
      {0, 40}, {20, 30}, {25, 28} /* 27.5 */, {27, 26} /* 26.5 */, {29, 26} /* 25.5 */,
      {31, 24} /* 24.5 */, {77, 2} /* 1.5 */, {78, 1}, {79, 1}, {200, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    EXPECT_EQ(lintrove::FarewellPad(c.length), c.pad);
  }
}


TEST_F(ReportErrorAndAbortTest, ReleasesTheSerialLine) {
  fixture.door.serial.carrierWatch = true;
  ExitCodeOf([&] { lintrove::ReportErrorAndAbort(fixture.door, 53, 0); });
  EXPECT_FALSE(fixture.fake.line.IsOpen());
  EXPECT_EQ(fixture.fake.line.closeCount(), 1);
  EXPECT_FALSE(fixture.door.serial.carrierWatch);
}

TEST_F(ReportErrorAndAbortTest, WaitsTwoSecondsOrUntilAKey) {
  const std::int64_t start = fixture.fake.clock.nowMs();
  ExitCodeOf([&] { lintrove::ReportErrorAndAbort(fixture.door, 53, 0); });
  EXPECT_EQ(fixture.fake.clock.nowMs() - start, platform::TicksToMs(2 * 18));

  testsupport::DoorFixture keyed;
  keyed.fake.script.Sysop(" ", 500);
  const std::int64_t keyedStart = keyed.fake.clock.nowMs();
  ExitCodeOf([&] { lintrove::ReportErrorAndAbort(keyed.door, 53, 0); });
  EXPECT_EQ(keyed.fake.clock.nowMs() - keyedStart, 500);
}

// An orderly end: a remote caller whose DORINFO1.DEF was read at start.
class EndSessionTest : public ::testing::Test {
 protected:
  EndSessionTest() {
    fixture.PresetRemoteAnsi();
    fixture.session.doorName = "Velmorathane";
    fixture.session.bbsName = "  My BBS ";
    fixture.session.commandLine = "LNTROV.CFG";
    dropFile = cwd.dir().Write("DORINFO1.DEF",
                               "My BBS\r\nJohn\r\nSysop\r\nCOM1\r\n2400 BAUD,N,8,1\r\n0\r\nJANE\r\nCALLER\r\n"
                               "Springfield\r\n1\r\n50\r\n45\r\n0\r\n");
    fixture.session.dropFilePath = dropFile;
    lintrove::ReadDropFile(fixture.door, lintrove::DropFileKind::DorinfoDef);
    fixture.session.dropFileKind = lintrove::DropFileKind::DorinfoDef;
    // The writer's file comes back only if EndSession writes it.
    std::filesystem::remove(dropFile);
  }

  int End(const std::string& mode) {
    return ExitCodeOf([&] { lintrove::EndSession(fixture.door, mode); });
  }
  // The caller's screen as plain rows, right blanks trimmed.
  std::vector<std::string> CallerRows() {
    platform::ScreenModel screen = fixture.CallerScreen();
    std::vector<std::string> rows;
    for (int row = 1; row <= 25; ++row) rows.push_back(lintrove::TrimRight(screen.RowText(row)));
    return rows;
  }
  bool CallerShows(const std::string& row) {
    for (const std::string& shown : CallerRows()) {
      if (shown == row) return true;
    }
    return false;
  }

  endingtest::InTempDirectory cwd;
  testsupport::DoorFixture fixture;
  std::string dropFile;
};

TEST_F(EndSessionTest, FarewellLinesAreCentredForAnAnsiCaller) {
  EXPECT_EQ(End("Y"), 0);
  // Centred by the output routine: column (80 - visible length) / 2, rounded down.
  EXPECT_TRUE(CallerShows(std::string(23, ' ') + "Thank you for using Velmorathane"));
  EXPECT_TRUE(CallerShows(std::string(22, ' ') + "Please wait while My BBS reloads."));
  const platform::ScreenModel screen = fixture.CallerScreen();
  int thanksRow = 0;
  for (int row = 1; row <= 25; ++row) {
    if (screen.Text(row, 24, 4) == "Than") thanksRow = row;
  }
  ASSERT_GT(thanksRow, 0);
  EXPECT_EQ(screen.At(thanksRow, 24).attr, 0x0E);           // yellow
  EXPECT_EQ(screen.At(thanksRow, 44).attr, 0x0C);           // the door name in the "^" colour
  EXPECT_EQ(screen.At(thanksRow + 2, 23).attr, 0x0B);       // bright cyan
  EXPECT_EQ(screen.At(thanksRow + 2, 23 + 18).attr, 0x0D);  // the BBS name in the "|" colour
  EXPECT_TRUE(cwd.Exists("DORINFO1.DEF"));
  EXPECT_FALSE(fixture.fake.line.IsOpen());
}

TEST_F(EndSessionTest, WithoutAnsiFarewellLinesArePaddedFromTheMeasuredLength) {
  struct Case {
    std::string doorName;
    std::string bbsName;
    std::size_t thanksPad, reloadsPad;
  };
  const Case cases[] = {
      {"Velmorathane", "  My BBS ", 24, 24},          // lengths 32 -> 24 and 33 -> 23.5 -> 24
      {"Velmorathane 33", "The Castle", 22, 22},      // 35 -> 22.5 -> 22 and 37 -> 21.5 -> 22
      {"V", "Vellingrad Online BBS", 30, 16},         // 21 -> 29.5 -> 30 and 48 -> 16
      {std::string(57, 'N'), std::string(51, 'B'), 2, 1},  // 77 -> 1.5 -> 2 and 78 -> 1
      {std::string(59, 'N'), std::string(70, 'B'), 1, 1},  // 79 and 97: measured as 78
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.doorName);
    testsupport::DoorFixture door;
    door.PresetRemoteAnsi();
    door.session.ansiMode = 0;
    door.session.doorName = c.doorName;
    door.session.bbsName = c.bbsName;
    door.session.dropFileKind = lintrove::DropFileKind::GtuserBbs;  // nothing to write
    EXPECT_EQ(ExitCodeOf([&] { lintrove::EndSession(door.door, "Y"); }), 0);
    const std::string thanks = "Thank you for using " + c.doorName;
    const std::string reloads = "Please wait while " + lintrove::Trim(c.bbsName) + " reloads.";
    EXPECT_NE(door.Sent().find(std::string(c.thanksPad, ' ') + thanks), std::string::npos) << door.Sent();
    EXPECT_EQ(door.Sent().find(std::string(c.thanksPad + 1, ' ') + thanks), std::string::npos);
    EXPECT_NE(door.Sent().find(std::string(c.reloadsPad, ' ') + reloads), std::string::npos);
    EXPECT_EQ(door.Sent().find(std::string(c.reloadsPad + 1, ' ') + reloads), std::string::npos);
    EXPECT_EQ(door.Sent().find('\x1b'), std::string::npos);  // plain text only
  }
}

TEST_F(EndSessionTest, SilentEndWritesTheDropFileWithoutFarewell) {
  for (const char* mode : {"N", "n"}) {
    SCOPED_TRACE(mode);
    std::filesystem::remove(dropFile);
    fixture.TakeSent();
    EXPECT_EQ(End(mode), 0);
    EXPECT_EQ(fixture.Sent().find("Thank you"), std::string::npos);
    EXPECT_EQ(fixture.Sent().find("reloads"), std::string::npos);
    EXPECT_TRUE(cwd.Exists("DORINFO1.DEF"));
  }
}

TEST_F(EndSessionTest, ModeIsComparedWithoutCase) {
  EXPECT_EQ(End("y"), 0);
  EXPECT_NE(fixture.Sent().find("Thank you for using "), std::string::npos);
}

TEST_F(EndSessionTest, ClosesTheLineWithTheCarrierWatchOff) {
  fixture.door.serial.carrierWatch = true;
  EXPECT_EQ(End("N"), 0);
  EXPECT_FALSE(fixture.door.serial.carrierWatch);
  EXPECT_EQ(fixture.fake.line.closeCount(), 1);
}

// Before the line is given back the door waits, up to a second, for what it
// sent to leave; a line whose carrier is gone gets no wait.
TEST_F(EndSessionTest, WaitsForTheFarewellToLeaveUnlessTheCarrierIsGone) {
  for (bool lost : {false, true}) {
    SCOPED_TRACE(lost ? "carrier lost" : "carrier present");
    endingtest::InTempDirectory own;
    testsupport::DoorFixture door;
    door.PresetRemoteAnsi();
    door.session.commandLine = "LNTROV.CFG";
    if (lost) door.fake.line.LoseCarrier();
    EXPECT_EQ(ExitCodeOf([&] { lintrove::EndSession(door.door, lost ? "N" : "Y"); }), 0);
    EXPECT_EQ(door.fake.line.drains(), lost ? std::vector<int>{} : std::vector<int>{1000});
    EXPECT_EQ(door.fake.line.closeCount(), 1);
  }
}

TEST_F(EndSessionTest, LocalStartReturnsToDosAndWritesNothing) {
  fixture.PresetLocal();
  fixture.fake.line.Close();
  const int closesBefore = fixture.fake.line.closeCount();
  fixture.session.localMode = 1;
  fixture.session.commandLine = "lntrov.cfg local";
  EXPECT_EQ(End("Y"), 0);
  bool shown = false;
  for (int row = 1; row <= 25; ++row) {
    shown |= lintrove::TrimRight(fixture.LocalScreen().RowText(row)) == "Returning you to DOS";
  }
  EXPECT_TRUE(shown);
  EXPECT_FALSE(cwd.Exists("DORINFO1.DEF"));
  EXPECT_EQ(fixture.Sent().find("Thank you"), std::string::npos);
  EXPECT_EQ(fixture.fake.line.closeCount(), closesBefore);
}

TEST_F(EndSessionTest, KindWithoutAWriterShowsTheBannerAndWaitsFourSeconds) {
  fixture.session.dropFileKind = lintrove::DropFileKind::None;
  const std::int64_t before = fixture.fake.clock.nowMs();
  EXPECT_EQ(End("N"), 0);
  EXPECT_EQ(fixture.LocalScreen().Text(20, 20, 27), "Error writing System File!!");
  EXPECT_EQ(fixture.LocalScreen().At(8, 20), (platform::Cell{'#', 0xCF}));
  EXPECT_EQ(fixture.fake.clock.nowMs() - before, platform::TicksToMs(4 * 18));
  EXPECT_FALSE(cwd.Exists("LNTROV.ERR"));
}

TEST_F(EndSessionTest, GtuserBbsWritesNothingAndNeedsNoBanner) {
  fixture.session.dropFileKind = lintrove::DropFileKind::GtuserBbs;
  EXPECT_EQ(End("N"), 0);
  EXPECT_EQ(fixture.LocalScreen().RowText(20).find("Error writing"), std::string::npos);
  EXPECT_FALSE(cwd.Exists("DORINFO1.DEF"));
}

// Only kinds 5 and 9 have nothing to write; every kind outside the table,
// whatever its number, gets the banner and its four seconds.
TEST(EndSessionKinds, KindsOutsideTheWritersTableGetTheBannerAndFiveNineElevenGetNothing) {
  struct Case {
    std::int16_t kind;
    bool banner;
  };
  const Case cases[] = {{0, true}, {5, false}, {9, false}, {11, false}, {12, true}, {-1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    endingtest::InTempDirectory own;
    testsupport::DoorFixture door;
    door.PresetRemoteAnsi();
    door.session.commandLine = "LNTROV.CFG";
    door.session.dropFilePath = own.dir().File("DOOR.SYS");
    door.session.dropFileKind = static_cast<lintrove::DropFileKind>(c.kind);
    door.LocalScreen().PutText(3, 1, "the game's last screen", 0x07);
    const std::int64_t before = door.fake.clock.nowMs();
    EXPECT_EQ(ExitCodeOf([&] { lintrove::EndSession(door.door, "N"); }), 0);
    // The banner comes on a cleared screen; without it the screen stays as it was.
    EXPECT_EQ(lintrove::TrimRight(door.LocalScreen().RowText(3)).empty(), c.banner);
    EXPECT_EQ(door.LocalScreen().Text(20, 20, 27) == "Error writing System File!!", c.banner);
    EXPECT_EQ(door.LocalScreen().At(8, 20) == (platform::Cell{'#', 0xCF}), c.banner);
    EXPECT_EQ(door.fake.clock.nowMs() - before, c.banner ? platform::TicksToMs(4 * 18) : 0);
    EXPECT_FALSE(own.Exists("DOOR.SYS"));
    EXPECT_FALSE(own.Exists("LNTROV.ERR"));
    EXPECT_EQ(door.fake.line.closeCount(), 1);
  }
}

TEST_F(EndSessionTest, CarrierLossShowsItsNoticeLocallyAndEndsSilently) {
  fixture.fake.line.LoseCarrier();
  fixture.door.serial.carrierWatch = true;
  fixture.LocalScreen().PutText(5, 1, "the game's last screen", 0x07);
  EXPECT_EQ(ExitCodeOf([&] { lintrove::HandleCarrierLoss(fixture.door); }), 0);
  const platform::ScreenModel& screen = fixture.LocalScreen();
  EXPECT_EQ(lintrove::TrimRight(screen.RowText(5)), "");  // cleared first
  EXPECT_EQ(screen.Text(10, 20, 34), "Carrier lost ... Loading   My BBS ");
  EXPECT_EQ(screen.cursorRow(), 11);  // a new line after it
  EXPECT_EQ(screen.At(10, 20).attr, 0x0C);
  EXPECT_EQ(screen.At(10, 37).attr, 0x0B);
  EXPECT_TRUE(cwd.Exists("DORINFO1.DEF"));
  EXPECT_EQ(fixture.Sent().find("Thank you"), std::string::npos);
  EXPECT_FALSE(cwd.Exists("LNTROV.ERR"));
}

TEST_F(EndSessionTest, CarrierLossWithTheLocalDisplayOffShowsNothing) {
  fixture.session.localDisplay = 0;
  fixture.fake.line.LoseCarrier();
  EXPECT_EQ(ExitCodeOf([&] { lintrove::HandleCarrierLoss(fixture.door); }), 0);
  EXPECT_EQ(fixture.LocalScreen().RowText(10).find("Carrier lost"), std::string::npos);
  EXPECT_TRUE(cwd.Exists("DORINFO1.DEF"));
}

}  // namespace
