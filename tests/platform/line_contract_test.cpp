// The caller's line over a socket as every system must give it: bytes both
// ways and the BBS's socket left open, the carrier lost by a close and by a
// stalled write, refused handles, connect-back and its failure reason, the
// telnet and UTF-8 filters, and a purge. Built into each system's tests over
// that system's line (line_system.h).
#include <gtest/gtest.h>

#include <chrono>

#include "platform/line_system.h"

namespace linecontract {
namespace {

using namespace std::literals;
using platform::LineKind;
using platform::LineOpenRequest;

constexpr int kPatienceMs = 10000;
// More than the telnet offer can be: what comes within its wait is taken as the offer.
constexpr std::size_t kOpeningAtMost = 256;

std::int64_t MsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

LineOpenRequest Inherited(std::intptr_t handle, bool telnet = false, bool utf8 = false) {
  LineOpenRequest request = platform::RequestFor(LineKind::InheritedSocket);
  request.handle = handle;
  request.telnet = telnet;
  request.utf8 = utf8;
  return request;
}

LineOpenRequest ConnectTo(const std::string& host, int port) {
  LineOpenRequest request = platform::RequestFor(LineKind::ConnectTcp);
  request.host = host;
  request.tcpPort = port;
  return request;
}

class LineContract : public ::testing::Test {
 protected:
  void SetUp() override {
    pair_ = system_->ConnectedPair();
    ASSERT_NE(pair_.peer, nullptr);
  }
  // What the line gives the door until count bytes came, waiting in the waiter.
  std::string Take(platform::StreamLine& line, std::size_t count) {
    std::string got;
    const auto start = std::chrono::steady_clock::now();
    while (got.size() < count && MsSince(start) < kPatienceMs && !line.CarrierGone()) {
      system_->Wait(line, 1000);
      while (got.size() < count && line.CharsWaiting()) got += static_cast<char>(line.ReadChar());
    }
    return got;
  }

  std::unique_ptr<LineSystem> system_ = MakeLineSystem();
  SocketPair pair_;
  std::unique_ptr<platform::StreamLine> line_ = system_->MakeLine();
};

TEST_F(LineContract, InheritedSocketCarriesBytesBothWaysAndStaysOpenForTheBbs) {
  ASSERT_TRUE(line_->Open(Inherited(pair_.door))) << line_->OpenFailure();
  EXPECT_FALSE(line_->CarrierGone());
  ASSERT_TRUE(line_->Send("Hello "));
  ASSERT_TRUE(line_->Send("\xdb\xff"));
  system_->Wait(*line_, 0);  // what was gathered leaves as the door waits
  EXPECT_EQ(pair_.peer->Receive(8), "Hello \xdb\xff");
  pair_.peer->Send("a\xff\r\x7f");
  EXPECT_EQ(Take(*line_, 4), "a\xff\r\x7f") << "a socket's DEL is no backspace";
  EXPECT_TRUE(system_->KeepAliveOn(pair_.door)) << "a silent peer would never be found";
  EXPECT_TRUE(system_->NoDelayOn(pair_.door)) << "an update would wait for the peer's acknowledgement";
  line_->Close();
  EXPECT_TRUE(system_->StillOpen(pair_.door)) << "the BBS's socket was closed";
}

TEST_F(LineContract, APeerThatClosesIsALostCarrierThatWakesTheWaitAndThenNoMore) {
  ASSERT_TRUE(line_->Open(Inherited(pair_.door)));
  pair_.peer->Close();
  const auto timed = [&](int ms) {
    const auto start = std::chrono::steady_clock::now();
    system_->Wait(*line_, ms);
    return MsSince(start);
  };
  EXPECT_LT(timed(kPatienceMs), kPatienceMs) << "the close did not wake the wait";
  EXPECT_FALSE(line_->CharsWaiting());
  EXPECT_TRUE(line_->CarrierGone());
  EXPECT_GE(timed(200), 150) << "a dead line must not make every wait return at once";
  EXPECT_FALSE(line_->Send("anyone?"));
}

TEST_F(LineContract, AWriteNobodyReadsEndsAtTheStallLimitAsALostCarrier) {
  ASSERT_TRUE(line_->Open(Inherited(pair_.door)));
  constexpr std::int64_t kLimitMs = 300;
  line_->SetStallLimitMs(kLimitMs);
  const std::string screenful(64 * 1024, 'x');
  bool sent = true;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 256 && sent; ++i) sent = line_->Send(screenful);  // the peer never reads
  EXPECT_FALSE(sent);
  EXPECT_GE(MsSince(start), kLimitMs - 50);
  EXPECT_TRUE(line_->CarrierGone());
  const auto again = std::chrono::steady_clock::now();
  EXPECT_FALSE(line_->Send("more"));
  EXPECT_LT(MsSince(again), kLimitMs) << "a dead line was written to again";
}

TEST_F(LineContract, AHandleThatIsNoConnectedStreamSocketIsRefusedByName) {
  for (const auto& [name, handle] : system_->NotConnectedSockets()) {
    SCOPED_TRACE(name);
    auto line = system_->MakeLine();
    EXPECT_FALSE(line->Open(Inherited(handle)));
    EXPECT_FALSE(line->IsOpen());
    EXPECT_EQ(line->OpenFailure(), "handle " + std::to_string(handle) + " is not a connected stream socket");
  }
}

TEST_F(LineContract, ConnectBackReachesTheBbsAndClosesItsOwnConnectionAtTheEnd) {
  auto listener = system_->Listen();
  ASSERT_TRUE(line_->Open(ConnectTo("127.0.0.1", listener->port()))) << line_->OpenFailure();
  auto bbs = listener->Accept(kPatienceMs);
  ASSERT_NE(bbs, nullptr);
  ASSERT_TRUE(line_->Send("title"));
  line_->Flush();
  EXPECT_EQ(bbs->Receive(5), "title");
  bbs->Send("k");
  EXPECT_EQ(Take(*line_, 1), "k");
  line_->Close();
  EXPECT_TRUE(bbs->SeesEnd(kPatienceMs)) << "the door's own connection stays open";
}

TEST_F(LineContract, ConnectBackToNobodyFailsWithinTheBoundAndSaysWhy) {
  int port = 0;
  {
    auto gone = system_->Listen();  // a port that was free a moment ago
    port = gone->port();
  }
  const std::string target = "127.0.0.1:" + std::to_string(port);
  const std::pair<LineOpenRequest, std::string> cases[] = {
      {ConnectTo("127.0.0.1", port), "nobody answers at " + target + ": Connection refused"},
      {ConnectTo("no-such-host.invalid", 23), "cannot find the host no-such-host.invalid: "},
  };
  for (const auto& [request, why] : cases) {
    SCOPED_TRACE(request.host);
    auto line = system_->MakeLine();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(line->Open(request));
    EXPECT_LT(MsSince(start), platform::line_policy::kConnectTriesMs + 3000);
    EXPECT_EQ(line->OpenFailure().substr(0, why.size()), why) << line->OpenFailure();
    EXPECT_GT(line->OpenFailure().size(), why.size() - 1) << "no reason given";
  }
}

TEST_F(LineContract, TelnetFilterOffersItsOptionsAnswersThePeerAndKeepsIacData) {
  ASSERT_TRUE(line_->Open(Inherited(pair_.door, /*telnet=*/true)));
  const std::string opening = pair_.peer->Receive(kOpeningAtMost, 500);
  EXPECT_NE(opening.find("\xff\xfb\x01"), std::string::npos) << "no WILL ECHO";
  EXPECT_NE(opening.find("\xff\xfb\x03"), std::string::npos) << "no WILL SUPPRESS-GO-AHEAD";
  EXPECT_NE(opening.find("\xff\xfd\x00"), std::string::npos) << "no DO BINARY";
  // The peer asks for terminal type from us (refused), and sends IAC IAC and CR NUL.
  pair_.peer->Send("\xff\xfd\x18" "A\xff\xff" "B\r\0C"sv);
  EXPECT_EQ(Take(*line_, 5), "A\xff" "B\rC");
  EXPECT_EQ(pair_.peer->Receive(3, 2000), "\xff\xfc\x18") << "WONT TERMINAL-TYPE";
  ASSERT_TRUE(line_->Send("x\xffy"));
  line_->Flush();
  EXPECT_EQ(pair_.peer->Receive(4), "x\xff\xffy");
}

TEST_F(LineContract, Utf8FilterOverTelnetEncodesOutputAndDecodesKeys) {
  ASSERT_TRUE(line_->Open(Inherited(pair_.door, /*telnet=*/true, /*utf8=*/true)));
  pair_.peer->Receive(kOpeningAtMost, 500);  // the telnet offer
  ASSERT_TRUE(line_->Send("\x1b[1m\xdb\x82"));
  line_->Flush();
  EXPECT_EQ(pair_.peer->Receive(9), "\x1b[1m\xe2\x96\x88\xc3\xa9");
  pair_.peer->Send("\xc3\xa9z");
  EXPECT_EQ(Take(*line_, 2), "\x82z");
}

// A purge drops what the caller typed ahead, also what the system still held
// unread, yet a negotiation among it is still answered.
TEST_F(LineContract, PurgeDropsTypedAheadKeysButAnswersTheNegotiationAmongThem) {
  ASSERT_TRUE(line_->Open(Inherited(pair_.door, /*telnet=*/true)));
  pair_.peer->Receive(kOpeningAtMost, 500);  // the telnet offer
  pair_.peer->Send("ab");
  EXPECT_EQ(Take(*line_, 1), "a");  // "b" is held in the line
  pair_.peer->Send("cd\xff\xfd\x18" "e"sv);
  // Purged until the negotiation has arrived at the door and been answered.
  const auto start = std::chrono::steady_clock::now();
  std::string answer;
  while (answer.empty() && MsSince(start) < kPatienceMs) {
    system_->Wait(*line_, 1000);
    line_->PurgeInput();
    answer = pair_.peer->Receive(3, 50);
  }
  EXPECT_EQ(answer, "\xff\xfc\x18");
  EXPECT_FALSE(line_->CharsWaiting());
  pair_.peer->Send("z");
  EXPECT_EQ(Take(*line_, 1), "z");
}

}  // namespace
}  // namespace linecontract
