// The exchange on a PLAYERS.DAT far larger than any board's: what it holds
// stays bounded.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/player_record.h"
#include "league_fixture.h"
#include "platform/files.h"
#include "platform/hmac.h"
#include "support/peak_memory.h"

namespace velmorathane {
namespace {

// A PLAYERS.DAT that a fault made 1 GB long (sparse: no disk is used): the
// exchange reads it a chunk at a time and never holds the gigabyte. Its blank
// records count as players of no gold, as on the high-score list, so the real
// players lead the snapshot and blank ones fill it to the table's size.
TEST(LeagueLargeFile, AGigabytePlayerFileIsRankedAChunkAtATime) {
  if (!platform::HmacAvailable()) GTEST_SKIP() << "this build has no HMAC library (libsodium)";
  testing::LeagueBoards league;
  league.SetPlayers("alpha", {{"Ann", 7000}, {"*Alpha King", 90000}, {"Al", 100}});
  const std::string players = league.Dir("alpha") + "/data/PLAYERS.DAT";
  std::filesystem::resize_file(players, 1LL << 30);
  const long before = testsupport::PeakMemory();
  league.Exchange("alpha");
  const long growth = testsupport::PeakMemory() - before;

  EXPECT_EQ(platform::FileSize(players), 1LL << 30);
  const league::State state = league.State("alpha");
  ASSERT_EQ(state.boards.size(), 1u);
  const league::Snapshot& own = state.boards[0];
  ASSERT_EQ(own.players.size(), league::kTablePlaces);
  EXPECT_EQ(own.players[0].name, "Ann");
  EXPECT_EQ(own.players[1].name, "Al");
  EXPECT_EQ(own.players[2].name, std::string(kPlayerNameWidth, '?'));
  EXPECT_EQ(own.players[2].gold, "0");
  ASSERT_TRUE(own.hasKing);
  EXPECT_EQ(own.king.name, "Alpha King");
  const std::vector<std::string> sent = league.Files(league.Outbox("alpha"));
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_LT(platform::FileSize(league.Outbox("alpha") + "/" + sent[0]), 4096);
  if (testsupport::kPeakMemoryShowsWhatIsHeld) {
    EXPECT_LT(growth, 64L << 20);
  }
}

}  // namespace
}  // namespace velmorathane
