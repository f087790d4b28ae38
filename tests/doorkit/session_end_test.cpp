// The ways out: the error screen and LNTROV.ERR of an abort, the farewell lines
// and the drop file of an orderly end.
#include "doorkit/session_end.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "doorkit/door_startup.h"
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
  EXPECT_EQ(ExitCodeOf([&] { lintrove::ReportErrorAndAbort(fixture.door, 53, 0); }), 1);
  platform::ScreenModel& screen = fixture.LocalScreen();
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
      {"a full disk", [](const std::filesystem::path& dir) { std::filesystem::create_symlink("/dev/full", dir / "LNTROV.ERR"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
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

}  // namespace
