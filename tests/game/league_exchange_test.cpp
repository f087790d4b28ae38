// Exchanges between a hub and two members through file boxes: the boards
// agree, and lost, repeated, reordered, late, forged and cut packets converge
// or are refused (moved to bad, one line in the log) without harm.
#include <gtest/gtest.h>

#include <filesystem>

#include "doorkit/sysop_log.h"
#include "game/league/league_packet.h"
#include "league_fixture.h"
#include "platform/files.h"
#include "platform/hmac.h"
#include "support/small_disk.h"

namespace velmorathane {
namespace {
namespace fs = std::filesystem;
using testing::LeagueBoards;

const std::string kPacketName = "ALPHA-HUB-00000000FFFFFFFF.VLP";

class LeagueExchangeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!platform::HmacAvailable()) GTEST_SKIP() << "this build has no HMAC library (libsodium)";
    league_.SetPlayers("hub", {{"Hub Hero", 5000}, {"*Hub King", 40000}});
    league_.SetPlayers("alpha", {{"Ann", 7000}, {"Al", 100}, {"*Alpha King", 90000}});
    league_.SetPlayers("beta", {{"Bea", 6000}});
  }

  // The one packet waiting in a folder, whole.
  std::string Waiting(const std::string& folder) {
    const std::vector<std::string> files = league_.Files(folder);
    EXPECT_EQ(files.size(), 1u);
    return files.empty() ? std::string() : platform::ReadFile(folder + "/" + files[0]);
  }

  void ExpectAllAgree() {
    for (const char* board : {"alpha", "beta"}) {
      SCOPED_TRACE(board);
      EXPECT_EQ(league_.Table(board), league_.Table("hub"));
    }
  }

  std::string Log(const std::string& board) {
    const std::string path = league_.Dir(board) + "/" + lintrove::kSysopLogName;
    return fs::exists(path) ? platform::ReadFile(path) : std::string();
  }

  LeagueBoards league_;
};

TEST_F(LeagueExchangeTest, AfterOneRoundEveryBoardShowsTheSameStandingsAndHighKing) {
  league_.Round();
  ExpectAllAgree();
  const std::string table = league_.Table("beta");
  EXPECT_NE(table.find("High King Alpha King of ALPHA"), std::string::npos) << table;
  const std::size_t ann = table.find("Ann"), bea = table.find("Bea"), hero = table.find("Hub Hero"),
                    al = table.find("Al  ");
  EXPECT_TRUE(ann < bea && bea < hero && hero < al) << table;
  for (const std::string& folder : {league_.Inbound("hub"), league_.Inbound("alpha"), league_.Inbound("beta")}) {
    EXPECT_TRUE(league_.Files(folder).empty()) << folder << ": imported packets are removed";
  }
}

TEST_F(LeagueExchangeTest, APacketDeliveredTwiceChangesNothing) {
  league_.Round();
  league_.SetPlayers("alpha", {{"Ann", 8000}});
  league_.Exchange("alpha");
  const std::string packet = Waiting(league_.Outbox("alpha"));
  league_.Carry();
  EXPECT_EQ(league_.Exchange("hub").newer, 1);
  const std::string before = league_.Table("hub");
  platform::ReplaceFile(league_.Inbound("hub") + "/" + kPacketName, packet);
  const league::ExchangeReport again = league_.Exchange("hub");
  EXPECT_EQ(again.imported, 1);
  EXPECT_EQ(again.newer, 0);
  EXPECT_EQ(again.refused, 0);
  EXPECT_EQ(league_.Table("hub"), before);
  EXPECT_TRUE(league_.Files(league_.Inbound("hub")).empty());
}

TEST_F(LeagueExchangeTest, AnOlderPacketArrivingAfterANewerOneChangesNothing) {
  league_.Exchange("alpha");
  const std::string older = Waiting(league_.Outbox("alpha"));
  league_.SetPlayers("alpha", {{"Ann", 9999}});
  league_.Exchange("alpha");  // the older packet, never sent, is replaced in the box
  const std::string newer = Waiting(league_.Outbox("alpha"));
  platform::ReplaceFile(league_.Inbound("hub") + "/ALPHA-HUB-0000000000000002.VLP", newer);
  league_.Exchange("hub");
  platform::ReplaceFile(league_.Inbound("hub") + "/ALPHA-HUB-0000000000000001.VLP", older);
  EXPECT_EQ(league_.Exchange("hub").newer, 0);
  EXPECT_NE(league_.Table("hub").find("9999"), std::string::npos);
  EXPECT_EQ(league_.Table("hub").find("7000"), std::string::npos);
}

TEST_F(LeagueExchangeTest, RefusedPacketsGoToBadWithOneLogLineAndChangeNothing) {
  league_.Round();
  league_.Exchange("alpha");
  const std::string good = Waiting(league_.Outbox("alpha"));
  const league::PacketReading read = league::ReadPacket(good, {{"ALPHA", league_.Key("alpha")}});
  ASSERT_TRUE(read.accepted);
  auto resigned = [&](auto change, const std::string& key) {
    league::Packet p = read.packet;
    change(p);
    return league::WritePacket(p, key);
  };
  std::string forged = good;
  forged.replace(forged.find("7000"), 4, "9000");
  const struct {
    const char* name;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"forged", forged, "bad signature"},
      {"signed with another member's key", resigned([](league::Packet&) {}, league_.Key("beta")),
       "from ALPHA but signed with the key of BETA"},
      {"another league", resigned([](league::Packet& p) { p.league = "Other League"; }, league_.Key("alpha")),
       "another league"},
      {"an unknown tag", resigned([](league::Packet& p) { p.from = "GAMMA"; }, league_.Key("alpha")),
       "unknown tag GAMMA"},
      {"another member's snapshot",
       resigned([](league::Packet& p) { p.boards[0].tag = "BETA"; }, league_.Key("alpha")),
       "malformed: a member sends its own snapshot alone"},
      {"a season the hub has not begun", resigned([](league::Packet& p) { p.season = 7; }, league_.Key("alpha")),
       "season 7, which the hub has not begun"},
      {"truncated", good.substr(0, good.size() - 30), "truncated"},
      {"oversized", good + std::string(league::kMaxPacketBytes, '\n'), "oversized"},
  };
  const std::string before = league_.Table("hub");
  int refused = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    platform::ReplaceFile(league_.Inbound("hub") + "/" + kPacketName, c.bytes);
    const league::ExchangeReport r = league_.Exchange("hub");
    ++refused;
    EXPECT_EQ(r.refused, 1);
    ASSERT_EQ(r.refusals.size(), 1u);
    EXPECT_EQ(r.refusals[0], kPacketName + ": " + c.reason);
    EXPECT_EQ(league_.Files(league_.Bad("hub")), std::vector<std::string>{kPacketName});
    EXPECT_EQ(platform::ReadFile(league_.Bad("hub") + "/" + kPacketName), c.bytes);
    EXPECT_TRUE(league_.Files(league_.Inbound("hub")).empty());
    const std::string log = Log("hub");
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), refused);
    EXPECT_NE(log.find("reason=\"" + std::string(c.reason) + "\""), std::string::npos) << log;
    EXPECT_EQ(league_.Table("hub"), before);
  }
}

TEST_F(LeagueExchangeTest, AMemberRefusesWhatTheHubDidNotSign) {
  league_.Round();
  league_.Exchange("hub");
  const std::string fromHub = Waiting(league_.HubBoxFor("alpha"));
  league::PacketReading read = league::ReadPacket(fromHub, {{"HUB", league_.Key("alpha")}});
  ASSERT_TRUE(read.accepted);
  read.packet.boards[0].players[0].gold = "9999999";
  const struct {
    const char* name;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"signed with another member's key", league::WritePacket(read.packet, league_.Key("beta")), "bad signature"},
      {"a member posing as the hub",
       [&] {
         league::Packet p = read.packet;
         p.from = "BETA";
         return league::WritePacket(p, league_.Key("alpha"));
       }(),
       "unknown tag BETA"},
      {"meant for another member",
       [&] {
         league::Packet p = read.packet;
         p.to = "BETA";
         return league::WritePacket(p, league_.Key("alpha"));
       }(),
       "addressed to BETA, not to this board"},
  };
  const std::string before = league_.Table("alpha");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    platform::ReplaceFile(league_.Inbound("alpha") + "/HUB-ALPHA-00000000FFFFFFFF.VLP", c.bytes);
    const league::ExchangeReport r = league_.Exchange("alpha");
    ASSERT_EQ(r.refusals.size(), 1u);
    EXPECT_EQ(r.refusals[0], "HUB-ALPHA-00000000FFFFFFFF.VLP: " + std::string(c.reason));
    EXPECT_EQ(league_.Table("alpha"), before);
  }
}

TEST_F(LeagueExchangeTest, ANewSeasonReachesEveryBoardAndALateOldSeasonPacketIsRefused) {
  league_.Round();
  league_.Exchange("alpha");
  const std::string oldSeason = Waiting(league_.Outbox("alpha"));
  league_.Exchange("hub");
  const std::string oldFromHub = Waiting(league_.HubBoxFor("beta"));
  const std::string playersBefore = league_.dir.Read("alpha/data/PLAYERS.DAT");

  EXPECT_EQ(league::BeginNextSeason(league_.Dir("hub")), 2);
  league_.Round();
  league_.Round();
  ExpectAllAgree();
  const std::string table = league_.Table("alpha");
  EXPECT_EQ(table.rfind("season 2\n", 0), 0u) << table;
  EXPECT_NE(table.find("Season 1: High King Alpha King of ALPHA, 90000 gold"), std::string::npos) << table;
  EXPECT_NE(table.find("   1. Ann of ALPHA, 7000 gold"), std::string::npos) << table;
  EXPECT_EQ(league_.dir.Read("alpha/data/PLAYERS.DAT"), playersBefore) << "local games are never reset";

  platform::ReplaceFile(league_.Inbound("hub") + "/" + kPacketName, oldSeason);
  const league::ExchangeReport hub = league_.Exchange("hub");
  ASSERT_EQ(hub.refusals.size(), 1u);
  EXPECT_EQ(hub.refusals[0], kPacketName + ": older season 1");
  platform::ReplaceFile(league_.Inbound("beta") + "/HUB-BETA-00000000FFFFFFFF.VLP", oldFromHub);
  const league::ExchangeReport beta = league_.Exchange("beta");
  ASSERT_EQ(beta.refusals.size(), 1u);
  EXPECT_EQ(beta.refusals[0], "HUB-BETA-00000000FFFFFFFF.VLP: older season 1");
  EXPECT_NE(Log("beta").find("older season 1"), std::string::npos);
  EXPECT_EQ(league_.Table("beta").rfind("season 2\n", 0), 0u);
}

TEST_F(LeagueExchangeTest, AMemberOfflineForSeveralRoundsCatchesUpWhenBack) {
  league_.Round();
  for (int round = 1; round <= 4; ++round) {
    SCOPED_TRACE(round);
    league_.SetPlayers("beta", {{"Bea", 6000 + round * 1000}});
    league_.SetPlayers("alpha", {{"Ann", 7000 + round}, {"*Alpha King", 90000}});
    league_.Round({"beta"});
    EXPECT_EQ(league_.Files(league_.Outbox("beta")).size(), 1u) << "only the newest packet waits";
    EXPECT_EQ(league_.Files(league_.HubBoxFor("beta")).size(), 1u);
  }
  EXPECT_NE(league_.Table("hub"), league_.Table("beta"));
  league_.Round();
  league_.Round();
  ExpectAllAgree();
  EXPECT_NE(league_.Table("alpha").find("10000"), std::string::npos) << "Bea's newest gold reached alpha";
  EXPECT_NE(league_.Table("beta").find("7004"), std::string::npos) << "Ann's newest gold reached beta";
}

TEST_F(LeagueExchangeTest, PartialAndForeignFilesInTheInboundAreLeftAlone) {
  const std::vector<std::string> others = {"0000abcd.hr", "0000abcd.dt", ".ALPHA-HUB-0000000000000001.VLP.lintrove-tmp-x",
                                           "ALPHA-HUB-1.VLP", "readme.txt", "ALPHA-HUB-0000000000000001.VLP.1"};
  for (const std::string& name : others) platform::ReplaceFile(league_.Inbound("hub") + "/" + name, "partial");
  const league::ExchangeReport r = league_.Exchange("hub");
  EXPECT_EQ(r.imported + r.refused, 0);
  std::vector<std::string> sorted = others;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(league_.Files(league_.Inbound("hub")), sorted);
  EXPECT_TRUE(league_.Files(league_.Bad("hub")).empty());
}

// The state cannot be stored (a full disk): the packet stays in the inbound
// and the old state stays whole, so the next exchange imports it again.
TEST_F(LeagueExchangeTest, APacketStaysUntilItsContentIsStored) {
  testsupport::SmallDisk disk(64 * 1024);
  if (!disk.mounted()) GTEST_SKIP() << "no small disk: " << disk.whyNot();
  league_.Round();
  for (const char* name : {league::kConfigName, league::kStateName}) {
    fs::copy_file(league_.Dir("hub") + "/" + name, disk.path() + "/" + name);
  }
  league_.SetPlayers("alpha", {{"Ann", 8000}});
  league_.Exchange("alpha");
  league_.Carry();
  const std::vector<std::string> waiting = league_.Files(league_.Inbound("hub"));
  ASSERT_FALSE(waiting.empty());
  const std::string stateBefore = platform::ReadFile(disk.path() + "/" + league::kStateName);
  disk.Fill();
  league::ExchangeTime now;
  now.unixSeconds = league_.clock + 60;
  now.utcText = league::UtcText(now.unixSeconds);
  EXPECT_THROW(league::RunExchange(disk.path(), league_.Dir("hub") + "/data/", now), platform::FileError);
  EXPECT_EQ(league_.Files(league_.Inbound("hub")), waiting);
  EXPECT_EQ(platform::ReadFile(disk.path() + "/" + league::kStateName), stateBefore);
}

TEST(LeagueUtcText, SecondsSince1970AreACivilDateInUtc) {
  EXPECT_EQ(league::UtcText(0), "1970-01-01 00:00 UTC");
  EXPECT_EQ(league::UtcText(951782400), "2000-02-29 00:00 UTC");
  EXPECT_EQ(league::UtcText(1798761599), "2026-12-31 23:59 UTC");
}

TEST(LeaguePacketName, OnlyCompleteLeaguePacketNamesAreRead) {
  EXPECT_TRUE(league::IsPacketName("ALPHA-HUB-0123456789ABCDEF.VLP"));
  EXPECT_TRUE(league::IsPacketName("alpha-hub-0123456789abcdef.vlp"));
  for (const char* name : {"ALPHA-HUB-0123456789ABCDEF.VLP.1", ".ALPHA-HUB-0123456789ABCDEF.VLP", "ALPHA-HUB-12.VLP",
                           "ALPHABETIC-HUB-0123456789ABCDEF.VLP", "ALPHA_HUB_0123456789ABCDEF.VLP", "x.hr"}) {
    EXPECT_FALSE(league::IsPacketName(name)) << name;
  }
}

}  // namespace
}  // namespace velmorathane
