// A telnet client of the careless kind, for tests and the fuzzer: it answers
// every change of an option's state, even a change that was itself an answer.
// Against such a peer two changes of one option in flight go back and forth
// for as long as the other side keeps answering; a door must bound that.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/stream_filter.h"

namespace platform::fake {

class AnsweringTelnetPeer {
 public:
  // The peer's answers to what the door sent; the door's data passes by.
  std::string Receive(std::string_view fromDoor);

 private:
  enum class Input : std::uint8_t { Data, Command, Option };
  // What the peer believes of each option, on the door's side and its own.
  std::array<bool, 256> door_{};
  std::array<bool, 256> own_{};
  Input input_ = Input::Data;
  std::uint8_t verb_ = 0;
};

// What a conversation between a door's filter and the peer came to.
struct TelnetConversation {
  std::size_t doorBytes = 0;  // the door's negotiation bytes, the opening included
  std::size_t peerBytes = 0;  // the peer's, its first bytes included
  int rounds = 0;             // turns in which the door answered something
  bool settled = false;       // nothing was owed any more within maxRounds
};

// The filter's opening and the peer's first bytes, then each side's answers
// to the other's, turn by turn, until nobody owes anything or maxRounds pass.
TelnetConversation Converse(StreamFilter& door, AnsweringTelnetPeer& peer, std::string_view firstFromPeer,
                            int maxRounds);

}  // namespace platform::fake
