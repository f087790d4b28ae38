#include "platform/fake/answering_telnet_peer.h"

namespace platform::fake {
namespace {

constexpr std::uint8_t kIac = 255, kDont = 254, kDo = 253, kWont = 252, kWill = 251;

}  // namespace

std::string AnsweringTelnetPeer::Receive(std::string_view fromDoor) {
  std::string answers;
  for (char c : fromDoor) {
    const auto b = static_cast<std::uint8_t>(c);
    switch (input_) {
      case Input::Data:
        if (b == kIac) input_ = Input::Command;
        break;
      case Input::Command:
        if (b >= kWill && b <= kDont) {
          verb_ = b;
          input_ = Input::Option;
        } else {
          input_ = Input::Data;  // IAC IAC, or a command of one byte
        }
        break;
      case Input::Option: {
        input_ = Input::Data;
        // WILL/WONT speak of the door's side; DO/DONT of the peer's.
        const bool doorSide = verb_ == kWill || verb_ == kWont;
        const bool on = verb_ == kWill || verb_ == kDo;
        bool& believed = doorSide ? door_[b] : own_[b];
        if (believed == on) break;
        believed = on;
        const std::uint8_t answer = doorSide ? (on ? kDo : kDont) : (on ? kWill : kWont);
        answers += {static_cast<char>(kIac), static_cast<char>(answer), static_cast<char>(b)};
        break;
      }
    }
  }
  return answers;
}

TelnetConversation Converse(StreamFilter& door, AnsweringTelnetPeer& peer, std::string_view firstFromPeer,
                            int maxRounds) {
  TelnetConversation got;
  std::string fromDoor = door.Opening();
  got.doorBytes += fromDoor.size();
  std::string fromPeer(firstFromPeer);
  got.peerBytes += fromPeer.size();
  for (int turn = 0; turn < maxRounds; ++turn) {
    const std::string answers = peer.Receive(fromDoor);
    got.peerBytes += answers.size();
    fromPeer += answers;
    std::string toDoor;
    fromDoor.clear();
    door.Receive(fromPeer, toDoor, fromDoor);
    fromPeer.clear();
    got.doorBytes += fromDoor.size();
    // The peer answers only what the door sends: a silent door ends it.
    if (fromDoor.empty()) {
      got.settled = true;
      return got;
    }
    ++got.rounds;
  }
  return got;
}

}  // namespace platform::fake
