// League packets: what is written reads back; anything cut, grown, forged or
// out of its bounds is refused, and names are cleaned where they enter.
#include <gtest/gtest.h>

#include <string>

#include "game/league/league_packet.h"
#include "platform/hmac.h"
#include "support/built_door.h"

namespace velmorathane::league {
namespace {

// Two 32-byte keys that share no byte. Tests that need an unknown signer sign with the second one,
// which keys_ does not hold.
const std::string kKey(32, 'k');
const std::string kOtherKey(32, 'o');

// One board with a King and two players, plus one hall entry, so every part of a packet has
// content. The refusal tests search the written text for exact pieces of it, such as "7000", "Ann"
// and "12-20-2026", so changing a value here breaks their edits. Bob carries the edge values: a
// negative gold and an empty date.
Packet Sample() {
  Packet p{"Test League", 3, "ALPHA", "HUB", {}, {}};
  Snapshot s{"ALPHA", 42, "2027-01-02 04:00 UTC", true, {"Old King", "Lord", "95000", "900", "12-20-2026"}, {}};
  s.players.push_back({"Ann", "Squire", "7000", "100", "12-20-2026"});
  s.players.push_back({"Bob", "Peasant", "-12", "0", ""});
  p.boards.push_back(s);
  HallEntry h{2, true, {{"Zed", "Lord", "99999", "1", "01-01-2026"}, "BETA"}, {}};
  h.top.push_back({{"Yan", "Knight", "30000", "5", "01-01-2026"}, "HUB"});
  p.hall.push_back(h);
  return p;
}

// The signed body of a packet with one line replaced, re-signed with key.
std::string Resigned(std::string body, std::string_view key) {
  // The signature covers the body exactly as it will be sent, so it is computed before the sig
  // line is appended. HMAC-SHA256 gives 32 bytes, written as 64 hex digits.
  const std::string mac = [&] {
    const platform::Hmac m = platform::HmacSha256(key, body);
    return HexText(std::string_view(reinterpret_cast<const char*>(m.data()), m.size()));
  }();
  return body + "sig\t" + mac + "\n";
}

// The search runs from the end, so only the closing signature line is cut off, and the body keeps
// its last line end, which is signed too.
std::string BodyOf(const std::string& packet) { return packet.substr(0, packet.rfind("sig\t")); }

class LeaguePacketTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip raised in SetUp also keeps the test body from running, so the tests below need no
    // check of their own.
    if (!platform::HmacAvailable()) GTEST_SKIP() << "this build has no HMAC library (libsodium)";
  }
  // ALPHA's is the only key held here, so a packet from ALPHA signed with another key matches
  // nothing.
  std::vector<SigningKey> keys_{{"ALPHA", kKey}};
};

TEST_F(LeaguePacketTest, WhatIsWrittenReadsBackWithItsSigner) {
  // The right key stands second, so a signer of 1 shows that the index of the matching key is
  // reported and not a default of 0.
  const std::vector<SigningKey> keys{{"BETA", kOtherKey}, {"ALPHA", kKey}};
  const PacketReading r = ReadPacket(WritePacket(Sample(), kKey), keys);
  ASSERT_TRUE(r.accepted) << r.refusal;
  EXPECT_EQ(r.signer, 1u);
  EXPECT_EQ(r.packet.league, "Test League");
  EXPECT_EQ(r.packet.season, 3);
  EXPECT_EQ(r.packet.from, "ALPHA");
  EXPECT_EQ(r.packet.to, "HUB");
  ASSERT_EQ(r.packet.boards.size(), 1u);
  const Snapshot& s = r.packet.boards[0];
  EXPECT_EQ(s.sequence, 42u);
  EXPECT_EQ(s.changed, "2027-01-02 04:00 UTC");
  EXPECT_EQ(s.king.name, "Old King");
  ASSERT_EQ(s.players.size(), 2u);
  // Gold travels as text with its sign, and the empty date comes back as an empty column without
  // shifting the others.
  EXPECT_EQ(s.players[1].gold, "-12");
  EXPECT_EQ(s.players[1].lastPlayed, "");
  ASSERT_EQ(r.packet.hall.size(), 1u);
  EXPECT_EQ(r.packet.hall[0].king.tag, "BETA");
  EXPECT_EQ(r.packet.hall[0].top[0].player.name, "Yan");
}

TEST_F(LeaguePacketTest, CutGrownOrForgedPacketsAreRefused) {
  const std::string good = WritePacket(Sample(), kKey);
  std::string forged = good;
  // The new figure is as long as the old one and still a valid number, so nothing but the
  // signature can give the change away.
  forged.replace(forged.find("7000"), 4, "9999");
  // The refusals are compared word for word. The oversized case also lacks its last line end, so
  // it shows that size is reported ahead of truncation. The non-hex signature has the right 64
  // characters, which separates a signature that cannot be read from one that does not match.
  const struct {
    const char* name;
    std::string bytes;
    const char* refusal;
  } cases[] = {
      {"empty", "", "truncated"},
      {"cut in the signature", good.substr(0, good.size() - 10), "truncated"},
      {"cut in the body", good.substr(0, good.size() / 2), "truncated"},
      {"without its last line end", good.substr(0, good.size() - 1), "truncated"},
      {"oversized", good + std::string(kMaxPacketBytes, 'x'), "oversized"},
      {"a gold figure changed", forged, "bad signature"},
      {"signed with another key", WritePacket(Sample(), kOtherKey), "bad signature"},
      {"a signature that is not hex", BodyOf(good) + "sig\t" + std::string(64, 'z') + "\n", "malformed signature"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const PacketReading r = ReadPacket(c.bytes, keys_);
    EXPECT_FALSE(r.accepted);
    EXPECT_EQ(r.refusal, c.refusal);
  }
}

// Signed with the right key but out of bounds: refused as malformed all the same.
TEST_F(LeaguePacketTest, SignedFieldsOutOfTheirBoundsAreRefused) {
  const std::string body = BodyOf(WritePacket(Sample(), kKey));
  // Each case edits a fresh copy of the body at the first match and signs it again, so the field
  // checks must refuse it, not the signature. If the searched text is gone from the sample, the
  // expectation names it before replace throws on the missing position.
  auto with = [&](const std::string& from, const std::string& to) {
    std::string b = body;
    const std::size_t at = b.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return Resigned(b.replace(at, from.size(), to), kKey);
  };
  std::string manyPlayers = body;
  for (std::size_t i = 0; i < kTablePlaces; ++i) {
    // Inserting before the hall line keeps the new players inside ALPHA's board. With the sample's
    // two, the board holds kTablePlaces + 2 players, each well formed, so the count alone is
    // wrong.
    manyPlayers.insert(manyPlayers.find("hall\t"), "player\tX\tPeasant\t1\t1\t\n");
  }
  // Each edit breaks one rule and leaves the rest valid. The 31-letter name is one past the 30
  // that fit, dropping the level leaves a player four columns instead of five, and removing the
  // board line leaves a King and players that belong to no board.
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"not a league packet", with("VELMORATHANE LEAGUE 1", "VELMORATHANE LEAGUE 9")},
      {"a gold that is no number", with("\t7000\t", "\tlots\t")},
      {"a gold wider than the field", with("\t7000\t", "\t12345678\t")},
      {"a lower-case tag", with("board\tALPHA", "board\talpha")},
      {"a tag too long", with("from\tALPHA", "from\tALPHABETIC")},
      {"season zero", with("season\t3", "season\t0")},
      {"a name too long", with("\tAnn\t", "\t" + std::string(31, 'A') + "\t")},
      {"a missing column", with("\tSquire\t7000", "\t7000")},
      {"a line too long", with("\tAnn\t", "\t" + std::string(kMaxLineLength, 'A') + "\t")},
      {"an unknown line", with("end\n", "delete\tall\nend\n")},
      {"no end line", with("end\n", "")},
      {"a line after the end", with("end\n", "end\nplayer\tX\tPeasant\t1\t1\t\n")},
      {"a player outside a board", with("board\tALPHA\t42\t2027-01-02 04:00 UTC\nking", "king")},
      {"more players than the table shows", Resigned(manyPlayers, kKey)},
      {"a board twice", with("hall\t2", "board\tALPHA\t1\t\nhall\t2")},
      {"a date with letters", with("\t12-20-2026\n", "\tyesterday\n")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const PacketReading r = ReadPacket(c.bytes, keys_);
    EXPECT_FALSE(r.accepted);
    // Tests only that the refusal begins with "malformed"; the wording after it may change freely.
    EXPECT_EQ(r.refusal.rfind("malformed", 0), 0u) << r.refusal;
  }
}

TEST_F(LeaguePacketTest, NamesFromAnotherBoardAreCleanedWhereTheyEnter) {
  Packet p = Sample();
  // Control bytes do not get a packet refused. Each becomes one '?', so the length stays the same,
  // and the printable "[2J" after the escape byte is kept as harmless text.
  p.boards[0].players[0].name = "Evil\x1b[2J\x07Name";
  p.boards[0].king.level = "Lo\x1b" "rd";
  const PacketReading r = ReadPacket(WritePacket(p, kKey), keys_);
  ASSERT_TRUE(r.accepted) << r.refusal;
  EXPECT_EQ(r.packet.boards[0].players[0].name, "Evil?[2J?Name");
  EXPECT_EQ(r.packet.boards[0].king.level, "Lo?rd");
}

TEST(LeagueHex, KeysRoundTripAndNonHexIsRefused) {
  // The length is given because the first byte is zero, which would otherwise end the string at
  // once. The four bytes cover both ends of the range and the step from 7f to 80, where a signed
  // char turns negative.
  const std::string bytes("\x00\x7f\x80\xff", 4);
  EXPECT_EQ(HexText(bytes), "007f80ff");
  // Reading takes capital and small hex digits alike, while writing gives small ones. An odd
  // number of digits yields no value, just as a non-hex letter does.
  EXPECT_EQ(HexBytes("007F80ff"), bytes);
  EXPECT_FALSE(HexBytes("abc").has_value());
  EXPECT_FALSE(HexBytes("zz").has_value());
}

}  // namespace
}  // namespace velmorathane::league

namespace velmorathane::league {
namespace {

// A packet written by the Linux build is kept as a fixture: every build (the
// Windows one under Wine too) reads it, and writes the same packet byte for
// byte, so what either writes the other reads.
TEST(LeaguePacketFixture, EveryBuildReadsTheLinuxPacketAndWritesTheSameBytes) {
  if (!platform::HmacAvailable()) GTEST_SKIP() << "this build has no HMAC library (libsodium)";
  const std::string key(32, 'k');
  const std::string written = testsupport::ReadFileBytes(std::string(VELMORATHANE_SOURCE_DIR) +
                                                      "/tests/fixtures/league/ALPHA-HUB-0000000000000007.VLP");
  ASSERT_FALSE(written.empty());
  const PacketReading r = ReadPacket(written, {{"ALPHA", key}});
  ASSERT_TRUE(r.accepted) << r.refusal;
  EXPECT_EQ(r.packet.league, "Fuzz League");
  ASSERT_EQ(r.packet.boards.size(), 1u);
  EXPECT_EQ(r.packet.boards[0].king.name, "A King");
  EXPECT_EQ(r.packet.hall[0].top[0].tag, "HUB");

  Packet p{"Fuzz League", 2, "ALPHA", "HUB", {}, {}};
  Snapshot s{"ALPHA", 7, "2027-01-02 04:00 UTC", true, {"A King", "Lord", "90000", "900", "12-20-2026"}, {}};
  s.players.push_back({"Ann", "Squire", "7000", "100", "12-20-2026"});
  p.boards.push_back(s);
  p.hall.push_back({1, true, {{"Old", "Lord", "1", "1", ""}, "BETA"}, {{{"Top", "Knight", "5", "5", ""}, "HUB"}}});
  // Any change to the written form fails here, even one that the reader would still accept. The
  // packet built above must therefore match the stored file field by field.
  EXPECT_EQ(WritePacket(p, key), written);
}

}  // namespace
}  // namespace velmorathane::league
