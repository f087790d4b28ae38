// libFuzzer target for the telnet filter, against a peer that answers every
// change of an option's state (the careless client against which two changes in
// flight go back and forth). The input is what the peer sends first: data,
// commands, sub-negotiations, sequences cut short. The conversation then runs
// turn by turn; one that does not settle, or in which the door sends more than
// its bound allows (the opening, then a few answers for each option and side),
// is a finding. The door's own data must leave with every 0xFF doubled.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/fake/answering_telnet_peer.h"
#include "platform/telnet_filter.h"

namespace {

// Every answer the door may give, one a turn, and the turn that finds it silent.
constexpr int kMostTurns = 256 * 2 * platform::TelnetFilter::kMaxAnswers + 2;
constexpr std::size_t kOpeningBytes = 12;
constexpr std::size_t kMostFromDoor = kOpeningBytes + 256 * 2 * platform::TelnetFilter::kMaxAnswers * 3;

[[noreturn]] void Finding(const char* what, std::size_t value) {
  std::fprintf(stderr, "%s: %zu\n", what, value);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view first(reinterpret_cast<const char*>(data), size);
  platform::TelnetFilter door;
  platform::fake::AnsweringTelnetPeer peer;
  const platform::fake::TelnetConversation got = platform::fake::Converse(door, peer, first, kMostTurns);
  if (!got.settled) Finding("the negotiation did not settle; turns", static_cast<std::size_t>(got.rounds));
  if (got.doorBytes > kMostFromDoor) Finding("the door sent too many negotiation bytes", got.doorBytes);

  std::string out;
  door.Send(first, out);
  std::size_t iacs = 0;
  for (char c : first) iacs += static_cast<std::uint8_t>(c) == 0xFF ? 1 : 0;
  if (out.size() != size + iacs) Finding("the door's data did not leave with 0xFF doubled", out.size());
  return 0;
}
