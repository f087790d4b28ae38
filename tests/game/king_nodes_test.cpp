// Two processes paying the King at once (fork: POSIX only).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "game/king.h"
#include "game/player_file.h"
#include "king_test_fixture.h"

namespace velmorathane {
namespace {

using kingtest::EntryBytes;
using kingtest::PlayerBytes;

class KingNodesTest : public ::testing::Test, public kingtest::GameFixture {};

TEST_F(KingNodesTest, PaymentsFromTwoNodesAtOnceAreAllKept) {
  WritePlayers(PlayerBytes("Player", "500", "100", "Peasant", "N", "12-22-2026") +
               PlayerBytes("The King", "40000", "13500", "Lord", "Y", "12-20-2026"));
  WriteKingsList(EntryBytes("The King", "40000", "13500", "C", "12-20-2026"));
  constexpr int kRunsPerNode = 40;
  const GameState start = game.state;
  pid_t children[2];
  for (pid_t& child : children) {
    child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      int status = 0;
      try {
        for (int i = 0; i < kRunsPerNode; ++i) {
          testsupport::DoorFixture node;
          Game run{node.door, start};
          FindKing(run);
          run.state.becameKing = Crowning::NotCrowned;
          KingEarns(run);
          PayKingEarnings(run);
          UpdateKingRecord(run);
        }
      } catch (...) {
        status = 1;
      }
      _exit(status);
    }
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
  const std::string gold = std::to_string(40000 + 2 * kRunsPerNode * 50);
  const std::string experience = std::to_string(13500 + 2 * kRunsPerNode * 25);
  EXPECT_EQ(Players(), PlayerBytes("Player", "500", "100", "Peasant", "N", "12-22-2026") +
                           PlayerBytes("The King", gold, experience, "Lord", "Y", "12-20-2026"));
  EXPECT_EQ(KingsList(), EntryBytes("The King", gold, experience, "C", "12-20-2026"));
}

}  // namespace
}  // namespace velmorathane
