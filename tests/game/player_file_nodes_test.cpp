// Two processes storing players in one PLAYERS.DAT at once (fork and pipes: POSIX only).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "doorkit/text_utils.h"
#include "game/player_file.h"
#include "game/player_record.h"
#include "support/door_fixture.h"

namespace velmorathane {
namespace {

class PlayerFileNodesTest : public ::testing::Test {
 protected:
  PlayerFileNodesTest() { game_.state.playersFilePath = dir_.File("PLAYERS.DAT"); }
  std::string File() const { return dir_.Read("PLAYERS.DAT"); }

  testsupport::TempDir dir_;
  testsupport::DoorFixture fixture_;
  Game game_{fixture_.door, {}};
};

// Two processes, each with many callers in flight at once: all of a node's
// callers are looked up before any is stored, so every new player's first
// save races the other node's appends. After the first round (new players)
// and after the second (updates in place) every player is stored once with
// his last gold: no record number was handed out twice and no write was lost.
TEST_F(PlayerFileNodesTest, TwoNodesHammeringOneFileNeverShareARecordOrLoseAWrite) {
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
