#include "platform/telnet_filter.h"

#include "platform/fake/answering_telnet_peer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

// Telnet bytes spelled out, so that each case reads as the protocol does.
const std::string IAC = "\xff", SB = "\xfa", SE = "\xf0";
const std::string WILL = "\xfb", WONT = "\xfc", DO = "\xfd", DONT = "\xfe";
const std::string BINARY(1, '\x00'), ECHO = "\x01", SGA = "\x03", TTYPE = "\x18", NAWS = "\x1f";

std::string Cmd(const std::string& verb, const std::string& option) { return IAC + verb + option; }

const std::string kOpening = Cmd(WILL, ECHO) + Cmd(WILL, SGA) + Cmd(WILL, BINARY) + Cmd(DO, BINARY);

struct Exchange {
  std::string toDoor;
  std::string toPeer;
};

// Feeds the chunks one call each and gathers what every call gave.
Exchange Feed(TelnetFilter& filter, const std::vector<std::string>& chunks) {
  Exchange got;
  for (const std::string& chunk : chunks) filter.Receive(chunk, got.toDoor, got.toPeer);
  return got;
}

TEST(TelnetFilter, OpeningOffersEchoAndSuppressGoAheadAndAsksForBinaryBothWays) {
  TelnetFilter filter;
  EXPECT_EQ(filter.Opening(), kOpening);
  // Asked once: a second opening has nothing new to ask.
  EXPECT_EQ(filter.Opening(), "");
}

TEST(TelnetFilter, InputLosesItsCommandsAndKeepsItsData) {
  struct Case {
    const char* what;
    std::vector<std::string> chunks;
    std::string toDoor;
  };
  const std::string NOP = "\xf1", GA = "\xf9", AYT = "\xf6", DM = "\xf2";
  const Case cases[] = {
      {"plain text", {"hello"}, "hello"},
      {"IAC IAC is one 0xFF", {"a" + IAC + IAC + "b"}, "a\xff" "b"},
      {"IAC IAC split between calls", {"a" + IAC, IAC + "b"}, "a\xff" "b"},
      {"CR NUL is one CR", {std::string("1\r\0" "2", 4)}, "1\r2"},
      {"CR LF is one CR", {"1\r\n2"}, "1\r2"},
      {"CR and its NUL in two calls", {"1\r", std::string(1, '\0') + "2"}, "1\r2"},
      {"CR and its LF in two calls", {"1\r", "\n2"}, "1\r2"},
      {"a lone CR stays", {"1\r2"}, "1\r2"},
      {"CR CR LF is two CRs", {"\r\r\n"}, "\r\r"},
      {"a NUL or LF not after CR stays", {std::string("\0\n", 2)}, std::string("\0\n", 2)},
      {"LF after an escaped 0xFF stays", {IAC + IAC + "\n"}, "\xff\n"},
      {"a command between CR and LF", {"\r" + IAC + NOP + "\n"}, "\r"},
      {"one-byte commands", {"a" + IAC + NOP + "b" + IAC + GA + IAC + AYT + IAC + DM + "c"}, "abc"},
      {"a stray SE", {"a" + IAC + SE + "b"}, "ab"},
      {"a command split after IAC", {"a" + IAC, NOP + "b"}, "ab"},
      {"sub-negotiation", {"a" + IAC + SB + NAWS + std::string("\0\x50\0\x18", 4) + IAC + SE + "b"}, "ab"},
      {"sub-negotiation over many calls",
       {"a" + IAC, SB, TTYPE, std::string(1, '\0') + "xte", "rm", IAC, SE + "b"},
       "ab"},
      {"an escaped IAC and a bare SE inside a sub-negotiation",
       {"a" + IAC + SB + TTYPE + IAC + IAC + SE + "junk" + SE + "\r\n" + IAC + SE + "b"},
       "ab"},
      {"an escaped IAC split inside a sub-negotiation", {IAC + SB + NAWS + IAC, IAC + SE, "x" + IAC, SE + "b"}, "b"},
      {"a sub-negotiation cut short by a command", {"a" + IAC + SB + NAWS + "xy" + IAC + NOP + "b"}, "ab"},
      {"a sub-negotiation never closed swallows all", {"a" + IAC + SB + NAWS, "more", "and more"}, "a"},
      {"negotiation between data", {"a" + Cmd(WILL, NAWS) + "b"}, "ab"},
      {"negotiation split over three calls", {"a" + IAC, WILL, NAWS + "b"}, "ab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TelnetFilter filter;
    EXPECT_EQ(Feed(filter, c.chunks).toDoor, c.toDoor);
  }
}

TEST(TelnetFilter, NegotiationAnswersAreOwedOnceAndNeverLoop) {
  struct Case {
    const char* what;
    bool opened;  // the filter sent its opening first
    std::vector<std::string> chunks;
    std::string toPeer;
  };
  const Case cases[] = {
      // Answers to the opening need no answer, and repeating them changes nothing.
      {"every offer accepted, then repeated",
       true,
       {Cmd(DO, ECHO) + Cmd(DO, SGA) + Cmd(DO, BINARY) + Cmd(WILL, BINARY),
        Cmd(DO, ECHO) + Cmd(DO, SGA) + Cmd(DO, BINARY) + Cmd(WILL, BINARY)},
       ""},
      {"DO split over calls, then repeated", true, {IAC, DO, ECHO + IAC + DO, ECHO}, ""},
      {"offers refused", true, {Cmd(DONT, ECHO) + Cmd(DONT, SGA) + Cmd(WONT, BINARY)}, ""},
      {"a refused offer is not made again on a second refusal", true, {Cmd(DONT, ECHO), Cmd(DONT, ECHO)}, ""},
      {"turned off after it was on: acknowledged once",
       true,
       {Cmd(DO, ECHO), Cmd(DONT, ECHO), Cmd(DONT, ECHO)},
       Cmd(WONT, ECHO)},
      {"peer stops sending binary after agreeing",
       true,
       {Cmd(WILL, BINARY), Cmd(WONT, BINARY), Cmd(WONT, BINARY)},
       Cmd(DONT, BINARY)},
      // Requests from the peer before any opening.
      {"peer asks for what the door does", false, {Cmd(DO, ECHO) + Cmd(DO, SGA) + Cmd(DO, BINARY)},
       Cmd(WILL, ECHO) + Cmd(WILL, SGA) + Cmd(WILL, BINARY)},
      {"peer offers what the door accepts", false, {Cmd(WILL, BINARY) + Cmd(WILL, SGA)},
       Cmd(DO, BINARY) + Cmd(DO, SGA)},
      {"the same request twice is agreed to once", false, {Cmd(DO, ECHO), Cmd(DO, ECHO)}, Cmd(WILL, ECHO)},
      {"peer offers to echo: refused", false, {Cmd(WILL, ECHO)}, Cmd(DONT, ECHO)},
      {"unknown options refused both ways", false, {Cmd(DO, TTYPE) + Cmd(WILL, TTYPE) + Cmd(WILL, NAWS)},
       Cmd(WONT, TTYPE) + Cmd(DONT, TTYPE) + Cmd(DONT, NAWS)},
      {"an option numbered 255", false, {IAC + DO + IAC}, Cmd(WONT, IAC)},
      {"refusals from the peer for what is off need no answer", false, {Cmd(WONT, TTYPE) + Cmd(DONT, ECHO)}, ""},
      {"a refusal of an unknown option is not answered", true, {Cmd(DO, TTYPE), Cmd(WONT, TTYPE), Cmd(DONT, TTYPE)},
       Cmd(WONT, TTYPE)},
      {"the peer's refusal of BINARY is final", true, {Cmd(WONT, BINARY), Cmd(WONT, BINARY)}, ""},
      {"after a refusal a new request is agreed to", true, {Cmd(DONT, ECHO), Cmd(DO, ECHO)}, Cmd(WILL, ECHO)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TelnetFilter filter;
    if (c.opened) filter.Opening();
    const Exchange got = Feed(filter, c.chunks);
    EXPECT_EQ(got.toPeer, c.toPeer);
    EXPECT_EQ(got.toDoor, "");
  }
}

TEST(TelnetFilter, TwoDoorsNegotiatingWithEachOtherSettle) {
  // Two filters wired back to back answer each other until nothing more is
  // owed; a loop would never end, so the rounds are bounded.
  TelnetFilter a, b;
  std::string aToB = a.Opening(), bToA = b.Opening();
  int rounds = 0;
  while ((!aToB.empty() || !bToA.empty()) && rounds < 10) {
    std::string door, nextAToB, nextBToA;
    b.Receive(aToB, door, nextBToA);
    a.Receive(bToA, door, nextAToB);
    EXPECT_EQ(door, "");
    aToB = nextAToB;
    bToA = nextBToA;
    ++rounds;
  }
  EXPECT_EQ(rounds, 2);  // the offers, then one round of answers
  // ECHO was offered by both and refused by both, so the peers settled with it off.
  std::string door, owed;
  a.Receive(Cmd(DO, ECHO), door, owed);
  EXPECT_EQ(owed, Cmd(WILL, ECHO));
}

// Changes of one option sent in pairs, n times over.
std::string Pairs(const std::string& on, const std::string& off, const std::string& option, int n) {
  std::string bytes;
  for (int i = 0; i < n; ++i) bytes += Cmd(on, option) + Cmd(off, option);
  return bytes;
}

// A peer that answers every change: the pairs would start a ping-pong that
// never ends. The door answers each option and side a few times, then no
// more; the conversation settles, and what the door sent stays small
// whatever the peer sent.
TEST(TelnetFilter, ANegotiationAgainstAPeerThatAnswersEveryChangeSettles) {
  struct Case {
    const char* what;
    std::string first;
  };
  std::string everyOption;
  for (int option = 0; option < 256; ++option) everyOption += Pairs(DO, DONT, std::string(1, static_cast<char>(option)), 2);
  const Case cases[] = {
      {"two pairs of DO and DONT ECHO", Pairs(DO, DONT, ECHO, 2)},
      {"a storm of 100000 pairs", Pairs(DO, DONT, ECHO, 100000)},
      {"WILL and WONT BINARY", Pairs(WILL, WONT, BINARY, 2)},
      {"both sides at once", Pairs(DO, DONT, SGA, 2) + Pairs(WILL, WONT, SGA, 2)},
      {"every option", everyOption},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TelnetFilter door;
    fake::AnsweringTelnetPeer peer;
    const fake::TelnetConversation got = fake::Converse(door, peer, c.first, 1000);
    EXPECT_TRUE(got.settled) << got.rounds << " rounds, " << got.doorBytes << " bytes from the door";
    // The opening, then at most 8 answers of 3 bytes for each option and side.
    EXPECT_LE(got.doorBytes, kOpening.size() + 256U * 2 * 8 * 3);
  }
}

TEST(TelnetFilter, AStormAgainstAPeerThatAnswersNothingGetsAFewAnswers) {
  TelnetFilter door;
  door.Opening();
  const Exchange got = Feed(door, {Cmd(DO, ECHO), Pairs(DONT, DO, ECHO, 100000), Pairs(WILL, WONT, TTYPE, 100000)});
  EXPECT_EQ(got.toPeer.size(), 2U * 8 * 3);
  EXPECT_EQ(got.toDoor, "");
}

TEST(TelnetFilter, AfterTheBoundTheOptionStaysAsItIsAndTheCallerStillPlays) {
  TelnetFilter door;
  door.Opening();
  Exchange got = Feed(door, {Cmd(DO, ECHO), Pairs(DONT, DO, ECHO, 4), "x"});
  EXPECT_EQ(got.toPeer, Pairs(WONT, WILL, ECHO, 4));
  EXPECT_EQ(got.toDoor, "x");
  // ECHO stays on: a refusal now is not acted upon, nor is an offer of what is off.
  got = Feed(door, {Cmd(DONT, ECHO), "play" + IAC + IAC + "\r\n"});
  EXPECT_EQ(got.toPeer, "");
  EXPECT_EQ(got.toDoor, "play\xff\r");
  // The other options still negotiate.
  got = Feed(door, {Cmd(DO, SGA) + Cmd(DONT, SGA)});
  EXPECT_EQ(got.toPeer, Cmd(WONT, SGA));
  std::string out;
  door.Send("score\xff", out);
  EXPECT_EQ(out, "score\xff\xff");
}

TEST(TelnetFilter, TheBoundIsNotedOnceForTheSysop) {
  TelnetFilter door;
  door.Opening();
  EXPECT_EQ(door.TakeNotice(), "");
  Feed(door, {Cmd(DO, ECHO), Pairs(DONT, DO, ECHO, 10)});
  EXPECT_EQ(door.TakeNotice(),
            "telnet: the caller's program kept renegotiating ECHO (the door's side); it stays on and further "
            "requests about it go unanswered");
  EXPECT_EQ(door.TakeNotice(), "");
  Feed(door, {Pairs(WILL, WONT, TTYPE, 10)});
  EXPECT_EQ(door.TakeNotice(), "");
}

TEST(TelnetFilter, OutputDoublesEveryIac) {
  struct Case {
    const char* what;
    std::string fromDoor;
    std::string toPeer;
  };
  const Case cases[] = {
      {"plain text and ANSI pass", "\x1b[1;33mHi\r\n", "\x1b[1;33mHi\r\n"},
      {"one 0xFF", "a\xff" "b", "a\xff\xff" "b"},
      {"0xFF at both ends and twice", "\xff\xff" "x\xff", "\xff\xff\xff\xff" "x\xff\xff"},
      {"other 8-bit bytes pass", "\xb0\xdb\xfe", "\xb0\xdb\xfe"},
      {"NUL passes", std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TelnetFilter filter;
    std::string out = "kept";
    filter.Send(c.fromDoor, out);
    EXPECT_EQ(out, "kept" + c.toPeer);
  }
}

TEST(TelnetFilter, ByteFfSurvivesARoundTrip) {
  TelnetFilter sender, receiver;
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  all.erase(all.find('\r'), 1);  // CR is not sent alone in this test
  std::string wire;
  sender.Send(all, wire);
  std::string door, owed;
  for (char c : wire) receiver.Receive(std::string_view(&c, 1), door, owed);
  EXPECT_EQ(door, all);
  EXPECT_EQ(owed, "");
}

}  // namespace
}  // namespace platform
