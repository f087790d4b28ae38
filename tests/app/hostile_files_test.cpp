// Files that are no files: a FIFO, a device or a huge sparse file where the
// BBS or the sysop should have left a few kilobytes. The built door refuses
// each at once, with the error table's number for a file it cannot use, and
// never holds more of a drop file than its format can use.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "doorkit/door.h"
#include "doorkit/dropfile/drop_files.h"
#include "game/bulletins.h"
#include "game/game.h"
#include "game/high_scores.h"
#include "game/king.h"
#include "game/player_file.h"
#include "game/king_record.h"
#include "game/king_test_fixture.h"
#include "game/player_record.h"
#include "game/web_scores.h"
#include "platform/files.h"
#include "platform/fake/fake_platform.h"
#include "support/built_door.h"
#include "support/door_fixture.h"
#include "support/peak_memory.h"
#include "support/pty_process.h"

namespace {

using testsupport::PtyProcess;
using testsupport::PtyTerminal;

constexpr int kWaitMs = 30000;
const std::string kDoor = testsupport::BuiltDoorPath();

class HostileFilesTest : public ::testing::Test {
 protected:
  HostileFilesTest() {
    testsupport::WriteInstallation(dir_);
    dir_.Write("DOOR.CFG", testsupport::DoorCfgFor("DOOR.SYS", "Hostile BBS"));
    dir_.Write("DOOR.SYS", testsupport::FixtureDoorSys());
  }

  void MakeFifo(const std::string& name) {
    std::filesystem::remove(dir_.path() / name);
    ASSERT_EQ(::mkfifo(dir_.File(name).c_str(), 0600), 0);
  }

  testsupport::TempDir dir_;
};

TEST_F(HostileFilesTest, AFifoOrADeviceInPlaceOfAFileEndsTheDoorAtOnceWithItsError) {
  const struct {
    const char* name;
    const char* file;
    bool device;  // a symbolic link to /dev/zero, else a FIFO
    bool titleShown;
  } cases[] = {
      {"the drop file a FIFO", "DOOR.SYS", false, false},
      {"the drop file a link to /dev/zero", "DOOR.SYS", true, false},
      {"the kit's configuration a FIFO", "DOOR.CFG", false, false},
      {"SETUP.DAT a FIFO", "SETUP.DAT", false, false},
      {"PLAYERS.DAT a FIFO", "data/PLAYERS.DAT", false, true},
      {"PLAYERS.DAT a link to /dev/zero", "data/PLAYERS.DAT", true, true},
  };
  const std::string dropFile = dir_.Read("DOOR.SYS");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(dir_.path() / "LNTROV.ERR");
    if (c.device) {
      std::filesystem::remove(dir_.path() / c.file);
      std::filesystem::create_symlink("/dev/zero", dir_.path() / c.file);
    } else {
      MakeFifo(c.file);
    }

    PtyTerminal caller;
    caller.ActAsCaller();
    PtyProcess door(kDoor, {"DOOR.CFG", "/FD"}, dir_.path().string(), {&caller, dir_.File("stderr.txt"), {}});
    if (c.titleShown) {
      ASSERT_TRUE(caller.WaitForText("Press (ENTER) to Continue", kWaitMs));
      caller.Send("\r");
    }
    EXPECT_NE(door.WaitForExit(kWaitMs), -1) << "the door did not end";
    EXPECT_EQ(dir_.Read("LNTROV.ERR").rfind("Lintrove: ERROR #  75  in Line 0  ON ", 0), 0U)
        << dir_.Read("LNTROV.ERR");

    std::filesystem::remove(dir_.path() / c.file);
    if (std::string(c.file) == "DOOR.SYS") dir_.Write("DOOR.SYS", dropFile);
    if (std::string(c.file) == "DOOR.CFG") dir_.Write("DOOR.CFG", testsupport::DoorCfgFor("DOOR.SYS", "Hostile BBS"));
    if (std::string(c.file) == "SETUP.DAT") dir_.Write("SETUP.DAT", testsupport::SetupDatNaming(dir_.File("data")));
  }
}

// The sysop's log says why, in words.
TEST_F(HostileFilesTest, TheSysopsLogNamesTheFifoAndWhatIsWrongWithIt) {
  MakeFifo("DOOR.SYS");
  PtyTerminal caller;
  caller.ActAsCaller();
  PtyProcess door(kDoor, {"DOOR.CFG", "/FD"}, dir_.path().string(), {&caller, dir_.File("stderr.txt"), {}});
  EXPECT_NE(door.WaitForExit(kWaitMs), -1) << "the door did not end";
  const std::string log = dir_.Read("VELMORATHANE.LOG");
  EXPECT_NE(log.find("not a regular file (a FIFO)"), std::string::npos) << log;
  EXPECT_NE(log.find("DOOR.SYS"), std::string::npos) << log;
}

// A BBS ends a door with SIGHUP or SIGTERM, at whatever point it has reached:
// here as it starts (before its handlers are in place the signal's default
// action ends it) and while it waits for a terminal that never answers the
// ANSI query, where it ends by itself.
TEST_F(HostileFilesTest, SighupOrSigtermEndTheDoorDuringTheStartUp) {
  const struct {
    const char* name;
    int signal;
    int afterMs;
  } cases[] = {
      {"SIGTERM as it starts", SIGTERM, 0},
      {"SIGHUP as it starts", SIGHUP, 0},
      {"SIGTERM during the ANSI query", SIGTERM, 500},
      {"SIGHUP during the ANSI query", SIGHUP, 500},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PtyTerminal caller;  // silent: it never answers the cursor-position request
    PtyProcess door(kDoor, {"DOOR.CFG", "/FD"}, dir_.path().string(), {&caller, dir_.File("stderr.txt"), {}});
    if (c.afterMs > 0) caller.Drain(c.afterMs);
    door.Signal(c.signal);
    const int status = door.WaitForExit(kWaitMs);
    EXPECT_NE(status, -1) << "the door did not end";
    if (c.afterMs > 0) {
      EXPECT_LT(status, 128) << "the door was killed by the signal instead of ending";
    }
  }
}

using testsupport::PeakMemory;

// A DOOR.SYS that a fault made 1 GB long (sparse: no disk is used) is read as
// far as its 52 lines go: its lines are the sample's and the process never
// holds the gigabyte.
TEST_F(HostileFilesTest, AGigabyteDropFileIsReadOnlyAsFarAsItsLines) {
  const std::string path = dir_.File("DOOR.SYS");
  std::filesystem::resize_file(path, 1LL << 30);
  platform::fake::FakePlatform fake;
  lintrove::Door door(fake.platform());
  door.session.dropFilePath = path;
  const long before = PeakMemory();
  lintrove::ReadDropFileUntrapped(door, lintrove::DropFileKind::DoorSys);
  EXPECT_EQ(door.session.userFullName, "Aldous Brenner");
  EXPECT_LT(PeakMemory() - before, 64L << 20);
}

// A PLAYERS.DAT that a fault made 1 GB long: the caller's lookup goes through
// every record and the King is found, a chunk at a time.
TEST_F(HostileFilesTest, AGigabytePlayerFileIsReadAChunkAtATime) {
  const std::string path = dir_.File("data/PLAYERS.DAT");
  dir_.Write("data/PLAYERS.DAT", velmorathane::FormatPlayerRecord({"Ann", "700", "100", "Peasant", "N", "12-01-2026"}) +
                                     velmorathane::FormatPlayerRecord({"Rex", "40000", "9000", "Knight", "Y", "12-01-2026"}));
  std::filesystem::resize_file(path, 1LL << 30);
  platform::fake::FakePlatform fake;
  lintrove::Door door(fake.platform());
  door.session.userFullName = "Nobody Known";
  velmorathane::Game game{door, {}};
  game.state.playersFilePath = path;
  const long before = PeakMemory();
  velmorathane::FindOrCreatePlayer(game);
  velmorathane::FindKing(game);
  EXPECT_TRUE(game.state.isNewPlayer);
  EXPECT_EQ(game.state.playerRecordNumber, (1ULL << 30) / velmorathane::kPlayerRecordLength + 1);
  EXPECT_TRUE(game.state.kingExists);
  EXPECT_EQ(game.state.kingRecordNumber, 2U);
  if (testsupport::kPeakMemoryShowsWhatIsHeld) {
    EXPECT_LT(PeakMemory() - before, 64L << 20);
  }
}

// Both record files made 1 GB long by a fault, a few real records among
// millions of blank ones. The start-up's mend, the high scores with the
// bulletins and the scoreboard, and the King's list read them a chunk or a page
// at a time: the results are those of the real records, nothing is rewritten,
// and the process never holds the gigabytes.
TEST(GigabyteRecordFiles, TheHighScoresBulletinsAndKingsListReadAChunkOrAPageAtATime) {
  using kingtest::EntryBytes;
  using kingtest::PlayerBytes;
  kingtest::GameFixture f;
  f.door.PresetRemoteAnsi();
  velmorathane::GameState& s = f.game.state;
  f.WritePlayers(PlayerBytes("Ann", "700", "100", "Peasant", "N", "12-01-2026") +
                 PlayerBytes("Rex", "40000", "9000", "Lord", "Y", "12-01-2026") +
                 PlayerBytes("Bob", "900", "50", "Squire", "N", "12-02-2026"));
  std::filesystem::resize_file(s.playersFilePath, 1LL << 30);
  // The King's list: blank entries, then the newest two at the very end.
  const std::size_t entries = (1ULL << 30) / velmorathane::KingRecord::kSize;
  f.WriteKingsList("");
  std::filesystem::resize_file(s.kingsListFilePath, static_cast<std::uintmax_t>(entries - 2) * 57);
  platform::AppendFile(s.kingsListFilePath, EntryBytes("Old King", "35000", "8000", "12", "10-01-2026") +
                                                EntryBytes("Rex", "40000", "9000", "C", "11-15-2026"));
  const long before = PeakMemory();
  velmorathane::MendKings(f.game);
  s.collectingForBulletins = true;
  velmorathane::WriteAnsiBulletin(f.game);
  velmorathane::WriteAsciiBulletin(f.game);
  velmorathane::WriteWebScores(f.game);
  f.door.TakeSent();
  f.door.fake.script.Caller("E");
  EXPECT_FALSE(velmorathane::ShowKingsList(f.game));
  const long growth = PeakMemory() - before;

  EXPECT_EQ(platform::FileSize(s.playersFilePath), 1LL << 30);
  EXPECT_EQ(platform::FileSize(s.kingsListFilePath), static_cast<std::int64_t>(entries * 57));
  // The table is full of blank players after the two real ones.
  ASSERT_EQ(s.highScoreCount, static_cast<std::int32_t>(velmorathane::kHighScoreTableSize));
  EXPECT_EQ(s.highScoreLines[1].substr(0, 3), "Bob");
  EXPECT_EQ(s.highScoreLines[2].substr(0, 3), "Ann");
  const std::string ascii = f.dir.Read("HIGH15.ASC");
  EXPECT_NE(ascii.find(" 1. Rex "), std::string::npos);
  EXPECT_NE(ascii.find(" 2. Bob "), std::string::npos);
  EXPECT_NE(ascii.find(" 3. Ann "), std::string::npos);
  const std::string json = f.dir.Read("SCORES.JSON");
  EXPECT_NE(json.find("\"Old King\""), std::string::npos);
  // The first page is the newest fourteen entries; E ends the list there.
  const platform::ScreenModel screen = f.door.CallerScreen();
  EXPECT_EQ(screen.Text(8, 5, 3), "Rex");
  EXPECT_EQ(screen.Text(9, 5, 8), "Old King");
  EXPECT_EQ(s.kingsList.size(), entries);
  EXPECT_EQ(kingtest::Count(f.door.Sent(), "to Continue or"), 1U);
  if (testsupport::kPeakMemoryShowsWhatIsHeld) {
    EXPECT_LT(growth, 64L << 20);
  }
}

}  // namespace
