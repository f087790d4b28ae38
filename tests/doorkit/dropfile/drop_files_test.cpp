// The table of formats: which kind a path names, the missing-file check of every
// reader, empty and garbage files, and what WriteDropFile does for each kind.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>

#include "doorkit/dropfile/drop_file_formats.h"
#include "doorkit/dropfile/line_file.h"
#include "drop_file_test_support.h"

namespace {

using dropfiletest::DropFileTest;
using dropfiletest::ErrorLog;
using dropfiletest::Fixture;
using endingtest::ExitCodeOf;
using lintrove::DropFileKind;
using lintrove::DropFileKindForPath;
using lintrove::WriteOutcome;
using ::testing::HasSubstr;

TEST(DropFileKindForPath, ChoosesByTheEndOfThePathWithoutRegardToCase) {
  struct Case {
    const char* path;
    std::optional<DropFileKind> kind;
  };
  const Case cases[] = {
      {"C:/PCB/PCBOARD.SYS", DropFileKind::PcboardSys},
      {"/bbs/node1/pcboard.sys", DropFileKind::PcboardSys},
      {"/bbs/USERS.SYS", DropFileKind::UsersSys},
      {"/bbs/Door.Sys", DropFileKind::DoorSys},
      {"/bbs/CALLINFO.BBS", DropFileKind::CallinfoBbs},
      {"/bbs/DORINFO1.DEF", DropFileKind::DorinfoDef},
      {"/bbs/dorinfo2.def", DropFileKind::DorinfoDef},
      {"/bbs/DORINFO.TXT", DropFileKind::DorinfoDef},
      {"/bbs/SFDOORS.DAT", DropFileKind::SfdoorsDat},
      {"/bbs/USERINFO.DAT", DropFileKind::UserinfoDat},
      {"/bbs/GTUSER.BBS", DropFileKind::GtuserBbs},
      {"/bbs/TriBBS.sys", DropFileKind::TribbsSys},
      // The first test that matches wins: the end of the path decides.
      {"/DORINFO1/DOOR.SYS", DropFileKind::DoorSys},
      {"/bbs/DORINFO/xy.d", DropFileKind::DorinfoDef},
      {"/bbs/DORINFO/abcd.def", std::nullopt},
      {"/bbs/PCBOARD.DAT", std::nullopt},
      {"/bbs/DOOR.SYS.BAK", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(DropFileKindForPath(c.path), c.kind);
  }
}

class DropFilesTest : public DropFileTest {};

struct LineFormat {
  const char* name;
  DropFileKind kind;
  int location;
};

const LineFormat kLineFormats[] = {
    {"CALLINFO.BBS", DropFileKind::CallinfoBbs, 20}, {"DOOR.SYS", DropFileKind::DoorSys, 30},
    {"DORINFO1.DEF", DropFileKind::DorinfoDef, 40},  {"GTUSER.BBS", DropFileKind::GtuserBbs, 45},
    {"PCBOARD.SYS", DropFileKind::PcboardSys, 50},   {"TRIBBS.SYS", DropFileKind::TribbsSys, 73},
    {"SFDOORS.DAT", DropFileKind::SfdoorsDat, 120},  {"USERINFO.DAT", DropFileKind::UserinfoDat, 30},
};

// Every reader but USERS.SYS's checks its file first: the message on the local
// screen only, a beep, and the error report with 53 and the reader's location.
// USERINFO.DAT's DOOR.SYS is read first, so its absence reports 30.
TEST_F(DropFilesTest, MissingDropFileReportsFileNotFoundAtTheReadersLocation) {
  for (const LineFormat& format : kLineFormats) {
    SCOPED_TRACE(format.name);
    std::filesystem::remove(PathOf("LNTROV.ERR"));
    session.dropFilePath = PathOf(format.name);
    int beeps = fixture.fake.console.beeps();
    EXPECT_NE(ExitCodeOf([&] { lintrove::ReadDropFile(door, format.kind); }), 0);
    EXPECT_GT(fixture.fake.console.beeps(), beeps);
    EXPECT_THAT(ErrorLog(cwd), HasSubstr("ERROR #  53  in Line " + std::to_string(format.location) + "  ON "));
    EXPECT_TRUE(fixture.Sent().empty()) << "nothing goes to the caller";
  }
}

// Keeps a copy of the local screen each time it is shown, so that a test can
// see what stood there before the error report cleared it.
class ScreenHistory : public platform::ConsoleMirror {
 public:
  void Present(const platform::ScreenModel& screen) override { shots.push_back(screen); }
  void Beep() override {}
  std::vector<platform::ScreenModel> shots;
};

TEST_F(DropFilesTest, MissingFileMessageStandsAtRow19Column20InLightRed) {
  ScreenHistory history;
  fixture.fake.console.PutText(5, 1, "left over", 7);
  fixture.fake.console.SetMirror(&history);
  session.dropFilePath = PathOf("DOOR.SYS");
  ExitCodeOf([&] { lintrove::ReadDropFile(door, DropFileKind::DoorSys); });
  fixture.fake.console.SetMirror(nullptr);
  bool shown = false;
  for (const platform::ScreenModel& shot : history.shots) {
    if (shot.Text(19, 20, 27) != "Error reading System File!!") continue;
    shown = true;
    EXPECT_EQ(shot.At(19, 20).attr, 12);
    EXPECT_EQ(shot.At(19, 46).attr, 12);
    EXPECT_EQ(shot.RowText(5).find("left over"), std::string::npos) << "the screen was cleared first";
    break;
  }
  EXPECT_TRUE(shown);
}

TEST_F(DropFilesTest, PresentFileChangesNothingOnScreen) {
  fixture.fake.console.PutText(5, 1, "left over", 7);
  lintrove::dropfile::CheckDropFileExists(door, Place("PRESENT.SYS", "x"), 30);
  EXPECT_THAT(fixture.LocalScreen().RowText(5), HasSubstr("left over"));
  EXPECT_EQ(fixture.fake.console.beeps(), 0);
}

TEST_F(DropFilesTest, MissingUserinfoDatAfterItsDoorSysReports75) {
  Place("DOOR.SYS", Fixture("DOOR.SYS"));
  session.dropFilePath = PathOf("USERINFO.DAT");
  EXPECT_NE(ExitCodeOf([&] { lintrove::ReadDropFile(door, DropFileKind::UserinfoDat); }), 0);
  EXPECT_THAT(ErrorLog(cwd), HasSubstr("ERROR #  53  in Line 75 "));
}

// An empty line file is a file with every line empty: read without complaint.
TEST_F(DropFilesTest, EmptyLineFilesAreReadAsEmptyLines) {
  for (const LineFormat& format : kLineFormats) {
    if (format.kind == DropFileKind::PcboardSys) continue;
    SCOPED_TRACE(format.name);
    session = lintrove::DoorSession{};
    if (format.kind == DropFileKind::UserinfoDat) Place("DOOR.SYS", "");
    ReadFrom(format.name, "");
    EXPECT_EQ(session.dropFileKind, format.kind);
    EXPECT_EQ(session.minutesLeftAtStart, format.kind == DropFileKind::GtuserBbs ? -615 : 0)
        << "GTUSER.BBS counts from a logon at 00:00 to the clock's 10:15";
    EXPECT_FALSE(cwd.Exists("LNTROV.ERR"));
    EXPECT_EQ(fixture.fake.console.beeps(), 0);
  }
}

TEST_F(DropFilesTest, EmptyFilesWriteBackWithoutComplaint) {
  ReadFrom("DOOR.SYS", "");
  EXPECT_EQ(session.comPort, 0);
  EXPECT_EQ(session.connectSpeed, "LOCAL") << "no port is a local session";
  EXPECT_EQ(lintrove::WriteDropFile(door), WriteOutcome::Written);
  EXPECT_EQ(dropfiletest::CrlfLines(Read("DOOR.SYS")).size(), 33u);
}

// Random bytes in every format: each read either completes or ends the session
// through the error report; none crashes or throws anything else.
TEST_F(DropFilesTest, GarbageBytesNeverEscapeTheTraps) {
  std::mt19937 random(20261223);
  const char* names[] = {"CALLINFO.BBS", "DOOR.SYS", "DORINFO1.DEF", "GTUSER.BBS", "PCBOARD.SYS",
                         "TRIBBS.SYS",   "SFDOORS.DAT", "USERINFO.DAT", "USERS.SYS"};
  for (int round = 0; round < 20; ++round) {
    for (const char* name : names) {
      SCOPED_TRACE(std::string(name) + " round " + std::to_string(round));
      std::string bytes(random() % 600, '\0');
      for (char& c : bytes) c = static_cast<char>(random() % 256);
      session = lintrove::DoorSession{};
      Place("PCBOARD.SYS", bytes);
      Place("PCBOARD.DAT", bytes);
      Place("DOOR.SYS", bytes);
      Place(name, bytes);
      const std::size_t logBefore = ErrorLog(cwd).size();
      bool read = false;
      try {
        ReadIt();
        read = true;
        // A file that was read is the session's drop file of its own kind.
        EXPECT_EQ(session.dropFileKind, DropFileKindForPath(name));
        session.minutesLeft = 1;
        lintrove::WriteDropFile(door);
      } catch (const lintrove::SessionOver& over) {
        // Any other way out fails the test. The run ends as an abort: the error
        // report with one line added to the log, or a PCBoard file's own refusal.
        EXPECT_EQ(over.exitCode, 1) << (read ? "while writing" : "while reading");
        const std::string added = ErrorLog(cwd).substr(logBefore);
        if (!added.empty()) {
          EXPECT_EQ(added.rfind("Lintrove: ERROR #", 0), 0u) << added;
          EXPECT_EQ(added.find("\r\n"), added.size() - 2) << added;
        }
      }
    }
  }
}

TEST_F(DropFilesTest, WriteOutcomeByKind) {
  const std::pair<int, WriteOutcome> cases[] = {
      {0, WriteOutcome::NoWriter},  {5, WriteOutcome::NothingToWrite}, {9, WriteOutcome::NothingToWrite},
      {11, WriteOutcome::NothingToWrite}, {12, WriteOutcome::NoWriter}, {-1, WriteOutcome::NoWriter},
  };
  for (const auto& [kind, outcome] : cases) {
    SCOPED_TRACE(kind);
    session.dropFileKind = static_cast<DropFileKind>(kind);
    session.dropFilePath = PathOf("DOOR.SYS");
    EXPECT_EQ(lintrove::WriteDropFile(door), outcome);
    EXPECT_FALSE(cwd.Exists("DOOR.SYS"));
  }
}

TEST_F(DropFilesTest, LineFileIsReplacedWholeWithNoTemporaryLeft) {
  ReadFrom("CALLINFO.BBS", Fixture("CALLINFO.BBS") + std::string(4000, 'x'));
  session.minutesLeft = 87;
  lintrove::WriteDropFile(door);
  EXPECT_EQ(Read("CALLINFO.BBS"), Fixture("CALLINFO.BBS"));
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(cwd.dir().path())) {
    names.push_back(entry.path().filename().string());
  }
  EXPECT_THAT(names, ::testing::UnorderedElementsAre("CALLINFO.BBS"));
}

TEST_F(DropFilesTest, WriterFailureGoesToTheErrorReport) {
  ReadFrom("DOOR.SYS", Fixture("DOOR.SYS"));
  session.dropFilePath = PathOf("no-such-directory/DOOR.SYS");
  EXPECT_NE(ExitCodeOf([&] { lintrove::WriteDropFile(door); }), 0);
  EXPECT_THAT(ErrorLog(cwd), HasSubstr("ERROR #  76  in Line 0 "));
}

TEST_F(DropFilesTest, LowerCaseDropFileIsReadAndWrittenUnderItsOwnName) {
  Place("door.sys", Fixture("DOOR.SYS"));
  session.dropFilePath = PathOf("DOOR.SYS");
  ReadIt();
  EXPECT_EQ(session.userFullName, "Aldous Brenner");
  session.minutesLeft = 3;
  lintrove::WriteDropFile(door);
  EXPECT_EQ(dropfiletest::LineOf(Read("door.sys"), 19), "3");
  EXPECT_FALSE(cwd.Exists("DOOR.SYS"));
}

// The password goes back into the drop file and nowhere else: not to the
// caller, not to the local screen, not to the error log.
TEST_F(DropFilesTest, PasswordOnlyReturnsToTheDropFile) {
  ReadFrom("DOOR.SYS", Fixture("DOOR.SYS"));
  session.minutesLeft = 87;
  lintrove::WriteDropFile(door);
  EXPECT_EQ(dropfiletest::LineOf(Read("DOOR.SYS"), 14), "QUILLPEN");
  session.dropFilePath = PathOf("missing/DOOR.SYS");
  ExitCodeOf([&] { lintrove::WriteDropFile(door); });
  EXPECT_EQ(ErrorLog(cwd).find("QUILLPEN"), std::string::npos);
  EXPECT_EQ(fixture.Sent().find("QUILLPEN"), std::string::npos);
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(fixture.LocalScreen().RowText(row).find("QUILLPEN"), std::string::npos) << row;
  }
}

}  // namespace
