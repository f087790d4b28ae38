// Finding and storing players in PLAYERS.DAT (two nodes at once: player_file_nodes_test.cpp).
#include "game/player_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>
#include <string>

#include "doorkit/text_utils.h"
#include "game/player_record.h"
#include "platform/files.h"
#include "support/door_fixture.h"
#include "support/small_disk.h"

namespace velmorathane {
namespace {

std::string Record(const std::string& name, const std::string& gold, const std::string& experience = "0",
                   const std::string& level = "Peasant", const std::string& king = "N",
                   const std::string& date = "01-02-2026") {
  return FormatPlayerRecord({name, gold, experience, level, king, date});
}

class PlayerFileTest : public ::testing::Test {
 protected:
  PlayerFileTest() {
    fixture_.PresetLocal();
    game_.state.playersFilePath = dir_.File("PLAYERS.DAT");
  }
  void Caller(const std::string& name) { fixture_.session.userFullName = name; }
  std::string File() const { return dir_.Read("PLAYERS.DAT"); }

  testsupport::TempDir dir_;
  testsupport::DoorFixture fixture_;
  Game game_{fixture_.door, {}};
};

TEST_F(PlayerFileTest, AnAbsentFileIsCreatedEmptyAndTheCallerIsNewWithRecordOne) {
  Caller("John Smith");
  FindOrCreatePlayer(game_);
  const GameState& s = game_.state;
  EXPECT_TRUE(s.isNewPlayer);
  EXPECT_EQ(s.playerRecordNumber, 1U);
  EXPECT_EQ(s.playerName, "John Smith");
  EXPECT_EQ(s.levelTitle, "Peasant");
  EXPECT_EQ(s.kingFlag, "N");
  EXPECT_EQ(s.goldText, "0");
  EXPECT_EQ(s.lastPlayed, "12-23-2026");  // the fake clock's day
  EXPECT_EQ(s.playerGold, 0.0F);
  EXPECT_EQ(File(), "");
}

TEST_F(PlayerFileTest, FindsTheCallerIgnoringCaseAndSurroundingBlanks) {
  dir_.Write("PLAYERS.DAT", Record("Ann", "100") + Record("  JOHN SMITH", "12750", "3100", "Warrior", "N", "07-04-1996") +
                                Record("John Smith", "5"));
  Caller(" john smith ");
  FindOrCreatePlayer(game_);
  const GameState& s = game_.state;
  EXPECT_FALSE(s.isNewPlayer);
  EXPECT_EQ(s.playerRecordNumber, 2U);  // the first match wins
  EXPECT_EQ(s.playerName, "  JOHN SMITH" + std::string(18, ' '));
  EXPECT_EQ(s.levelTitle, "Warrior   ");
  EXPECT_EQ(s.lastPlayed, "07-04-1996");
  EXPECT_EQ(s.playerGold, 12750.0F);
  EXPECT_EQ(s.playerExperience, 3100.0F);
}

TEST_F(PlayerFileTest, MatchesNamesLongerThanTheFieldOnTheirFirstThirtyCharacters) {
  const std::string longName = "Bartholomew Fitzgerald-Worthington III";
  dir_.Write("PLAYERS.DAT", Record(longName, "700"));  // stored cut to 30
  Caller(longName);
  FindOrCreatePlayer(game_);
  EXPECT_FALSE(game_.state.isNewPlayer);
  EXPECT_EQ(game_.state.playerGold, 700.0F);
}

TEST_F(PlayerFileTest, IgnoresAPartialLastRecordAndCountsGarbageNumbersAsZero) {
  dir_.Write("PLAYERS.DAT", Record("Ann", "abc", "  12x") + Record("Bob", "9").substr(0, 40));
  Caller("Ann");
  FindOrCreatePlayer(game_);
  EXPECT_EQ(game_.state.playerGold, 0.0F);
  EXPECT_EQ(game_.state.playerExperience, 12.0F);

  Caller("Bob");  // only in the partial record
  FindOrCreatePlayer(game_);
  EXPECT_TRUE(game_.state.isNewPlayer);
  EXPECT_EQ(game_.state.playerRecordNumber, 2U);
}

TEST_F(PlayerFileTest, SavesANewPlayerByAppendingAndAnOldOneInPlace) {
  dir_.Write("PLAYERS.DAT", Record("Ann", "100") + Record("Bob", "200"));
  Caller("Carl");
  FindOrCreatePlayer(game_);
  game_.state.playerGold = 1750.0F;
  game_.state.playerExperience = 500.0F;
  SavePlayer(game_);
  EXPECT_EQ(game_.state.playerRecordNumber, 3U);

  Caller("Ann");
  FindOrCreatePlayer(game_);
  game_.state.playerGold = 6100.0F;
  game_.state.levelTitle = "Squire";
  SavePlayer(game_);

  EXPECT_EQ(File(), Record("Ann", "6100", "0", "Squire", "N", "12-23-2026") + Record("Bob", "200") +
                        Record("Carl", "1750", "500", "Peasant", "N", "12-23-2026"));
}

TEST_F(PlayerFileTest, APlayerWithNoGoldIsNeverStored) {
  Caller("Dora");
  FindOrCreatePlayer(game_);
  game_.state.playerExperience = 300.0F;
  SavePlayer(game_);
  EXPECT_EQ(File(), "");
  FindOrCreatePlayer(game_);
  EXPECT_TRUE(game_.state.isNewPlayer);
}

TEST_F(PlayerFileTest, StoresTotalsTooLargeForTheFieldAsSevenNines) {
  Caller("Eve");
  FindOrCreatePlayer(game_);
  game_.state.playerGold = 12345678.0F;
  game_.state.playerExperience = 10000000.0F;
  SavePlayer(game_);
  EXPECT_EQ(File(), Record("Eve", "9999999", "9999999", "Peasant", "N", "12-23-2026"));
}

TEST_F(PlayerFileTest, ANewPlayerStoredByAnotherNodeMeanwhileIsNotDuplicated) {
  Caller("Fred");
  FindOrCreatePlayer(game_);  // record 1 expected
  // Another node stores two players, one of them Fred, before this one saves.
  dir_.Write("PLAYERS.DAT", Record("Gina", "50") + Record("FRED", "10"));
  game_.state.playerGold = 1000.0F;
  SavePlayer(game_);
  EXPECT_EQ(game_.state.playerRecordNumber, 2U);
  EXPECT_EQ(File(), Record("Gina", "50") + Record("Fred", "1000", "0", "Peasant", "N", "12-23-2026"));
}

TEST_F(PlayerFileTest, AnOldPlayerWhoseRecordMovedIsFoundAgainByName) {
  dir_.Write("PLAYERS.DAT", Record("Hal", "300"));
  Caller("Hal");
  FindOrCreatePlayer(game_);
  dir_.Write("PLAYERS.DAT", Record("Ivy", "80") + Record("Hal", "300"));  // the sysop rebuilt the file
  game_.state.playerGold = 1300.0F;
  SavePlayer(game_);
  EXPECT_EQ(File(), Record("Ivy", "80") + Record("Hal", "1300", "0", "Peasant", "N", "12-23-2026"));
}

TEST_F(PlayerFileTest, ADataDirectoryThatDoesNotExistIsAFaultAtTheFirstOpen) {
  game_.state.playersFilePath = dir_.File("nowhere/PLAYERS.DAT");
  Caller("Jo");
  try {
    FindOrCreatePlayer(game_);
    FAIL() << "no fault";
  } catch (const platform::FileError& error) {
    EXPECT_EQ(error.error(), ENOENT);  // reported as 76, "Path not found"
  }
}

TEST_F(PlayerFileTest, AFullDiskWhenTheRecordIsWrittenIsAFault) {
  // A real full disk: the data file is a regular file, as every data file must be.
  testsupport::SmallDisk disk(64 * 1024);
  if (!disk.mounted()) GTEST_SKIP() << disk.whyNot();
  game_.state.playersFilePath = disk.path() + "/PLAYERS.DAT";
  platform::ReplaceFile(game_.state.playersFilePath, std::string(4095, 'x'));
  disk.Fill();
  Caller("Kim");
  FindOrCreatePlayer(game_);
  game_.state.playerGold = 1000.0F;
  try {
    SavePlayer(game_);
    FAIL() << "no fault";
  } catch (const platform::FileError& error) {
    EXPECT_EQ(error.error(), ENOSPC);  // reported as 61, "Disk Full"
  }
}

}  // namespace
}  // namespace velmorathane
