// Finding and storing players in PLAYERS.DAT, alone and with two nodes at once.
#include "game/player_file.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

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
  std::filesystem::create_symlink("/dev/full", game_.state.playersFilePath);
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

// Two processes, each with many callers in flight at once: all of a node's
// callers are looked up before any is stored, so every new player's first
// save races the other node's appends. After the first round (new players)
// and after the second (updates in place) every player is stored once with
// his last gold: no record number was handed out twice and no write was lost.
TEST_F(PlayerFileTest, TwoNodesHammeringOneFileNeverShareARecordOrLoseAWrite) {
  constexpr int kPlayersPerNode = 150;
  constexpr int kRounds = 2;
  int toChild[2];
  int toParent[2];
  ASSERT_EQ(::pipe(toChild), 0);
  ASSERT_EQ(::pipe(toParent), 0);
  // Both nodes begin each round's saves together.
  auto meet = [](int writeEnd, int readEnd) {
    char byte = 'x';
    if (::write(writeEnd, &byte, 1) != 1 || ::read(readEnd, &byte, 1) != 1) throw std::runtime_error("pipe");
  };
  std::vector<std::string> afterRound;  // the file after each round, seen by the parent
  auto node = [&](const std::string& prefix, int writeEnd, int readEnd) {
    std::vector<std::unique_ptr<testsupport::DoorFixture>> doors;
    std::vector<std::unique_ptr<Game>> games;
    for (int i = 0; i < kPlayersPerNode; ++i) {
      doors.push_back(std::make_unique<testsupport::DoorFixture>());
      doors.back()->PresetLocal();
      doors.back()->session.userFullName = prefix + std::to_string(i);
      games.push_back(std::make_unique<Game>(Game{doors.back()->door, {}}));
      games.back()->state.playersFilePath = game_.state.playersFilePath;
    }
    for (int round = 1; round <= kRounds; ++round) {
      for (auto& game : games) FindOrCreatePlayer(*game);
      meet(writeEnd, readEnd);
      for (int i = 0; i < kPlayersPerNode; ++i) {
        games[static_cast<std::size_t>(i)]->state.playerGold = static_cast<float>(round * 1000 + i);
        SavePlayer(*games[static_cast<std::size_t>(i)]);
      }
      meet(writeEnd, readEnd);  // both nodes are done with the round
      if (prefix == "South") afterRound.push_back(File());
      meet(writeEnd, readEnd);  // the file has been looked at
    }
  };
  std::fflush(nullptr);
  const pid_t child = ::fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    int status = 0;
    try {
      node("North", toParent[1], toChild[0]);
    } catch (...) {
      status = 1;
    }
    ::_exit(status);
  }
  node("South", toChild[1], toParent[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  for (int fd : {toChild[0], toChild[1], toParent[0], toParent[1]}) ::close(fd);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);

  ASSERT_EQ(afterRound.size(), static_cast<std::size_t>(kRounds));
  for (int round = 1; round <= kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const std::string& bytes = afterRound[static_cast<std::size_t>(round - 1)];
    ASSERT_EQ(bytes.size() % kPlayerRecordLength, 0u);
    std::map<std::string, std::string> goldByName;
    for (std::size_t offset = 0; offset < bytes.size(); offset += kPlayerRecordLength) {
      const PlayerRecord record = ParsePlayerRecord(bytes.substr(offset, kPlayerRecordLength));
      const std::string name = lintrove::Trim(record.playerName);
      EXPECT_EQ(goldByName.count(name), 0u) << name << " stored twice";
      goldByName[name] = lintrove::Trim(record.gold);
    }
    EXPECT_EQ(goldByName.size(), static_cast<std::size_t>(2 * kPlayersPerNode));
    for (const std::string prefix : {"North", "South"}) {
      for (int i = 0; i < kPlayersPerNode; ++i) {
        const std::string name = prefix + std::to_string(i);
        EXPECT_EQ(goldByName[name], std::to_string(round * 1000 + i)) << name;
      }
    }
  }
}

}  // namespace
}  // namespace velmorathane
