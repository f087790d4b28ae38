#include "platform/telnet_filter.h"

#include <string>

namespace platform {
namespace {

constexpr std::uint8_t kIac = 255, kDont = 254, kDo = 253, kWont = 252, kWill = 251, kSb = 250, kSe = 240;
constexpr std::uint8_t kBinary = 0, kEcho = 1, kSuppressGoAhead = 3;
constexpr char kCr = '\r', kLf = '\n', kNul = '\0';

// The options the door performs when asked, and those it lets the peer perform.
bool WeWill(std::uint8_t option) {
  return option == kBinary || option == kEcho || option == kSuppressGoAhead;
}
bool PeerMay(std::uint8_t option) { return option == kBinary || option == kSuppressGoAhead; }

std::string OptionName(std::uint8_t option) {
  switch (option) {
    case kBinary: return "BINARY";
    case kEcho: return "ECHO";
    case kSuppressGoAhead: return "SUPPRESS-GO-AHEAD";
    default: return "option " + std::to_string(option);
  }
}

void Reply(std::string& toPeer, std::uint8_t verb, std::uint8_t option) {
  toPeer.push_back(static_cast<char>(kIac));
  toPeer.push_back(static_cast<char>(verb));
  toPeer.push_back(static_cast<char>(option));
}

}  // namespace

std::string TelnetFilter::Opening() {
  std::string out;
  Ask(true, kEcho, out);
  Ask(true, kSuppressGoAhead, out);
  Ask(true, kBinary, out);
  Ask(false, kBinary, out);
  return out;
}

void TelnetFilter::Ask(bool ourSide, std::uint8_t option, std::string& toPeer) {
  Q& state = ourSide ? us_[option] : him_[option];
  if (state != Q::No) return;  // already on, or already asked
  state = Q::WantYes;
  Reply(toPeer, ourSide ? kWill : kDo, option);
}

void TelnetFilter::Receive(std::string_view fromPeer, std::string& toDoor, std::string& toPeer) {
  for (char c : fromPeer) {
    const std::uint8_t b = static_cast<std::uint8_t>(c);
    switch (input_) {
      case Input::Data:
        if (b == kIac) {
          input_ = Input::Command;
        } else if (afterCr_ && (c == kNul || c == kLf)) {
          afterCr_ = false;  // the second half of a CR NUL or CR LF
        } else {
          toDoor.push_back(c);
          afterCr_ = c == kCr;
        }
        break;
      case Input::Command:
        if (b == kIac) {
          toDoor.push_back(c);
          afterCr_ = false;
          input_ = Input::Data;
        } else {
          Command(b);
        }
        break;
      case Input::Option:
        Negotiate(verb_, b, toPeer);
        input_ = Input::Data;
        break;
      case Input::Sub:
        // The option and its parameters: nothing of it is for the door.
        if (b == kIac) input_ = Input::SubCommand;
        break;
      case Input::SubCommand:
        if (b == kSe) {
          input_ = Input::Data;
        } else if (b == kIac) {
          input_ = Input::Sub;  // a doubled 0xFF among the parameters
        } else {
          // IAC and a command without the closing IAC SE: the peer ended the
          // sub-negotiation badly. The command is taken as it stands, so that a
          // broken sub-negotiation cannot swallow the rest of the stream.
          Command(b);
        }
        break;
    }
  }
}

void TelnetFilter::Command(std::uint8_t b) {
  if (b >= kWill && b <= kDont) {
    verb_ = b;
    input_ = Input::Option;
  } else if (b == kSb) {
    input_ = Input::Sub;
  } else {
    // NOP, GA, AYT, a stray SE and the like: nothing for the door, nothing owed.
    input_ = Input::Data;
  }
}

void TelnetFilter::Answer(bool ourSide, std::uint8_t verb, std::uint8_t option, std::string& toPeer) {
  Reply(toPeer, verb, option);
  std::uint8_t& answers = ourSide ? usAnswers_[option] : himAnswers_[option];
  if (++answers < kMaxAnswers || limitNoted_) return;
  limitNoted_ = true;
  const Q state = ourSide ? us_[option] : him_[option];
  notice_ = "telnet: the caller's program kept renegotiating " + OptionName(option) +
            (ourSide ? " (the door's side)" : " (its own side)") + "; it stays " + (state == Q::Yes ? "on" : "off") +
            " and further requests about it go unanswered";
}

std::string TelnetFilter::TakeNotice() {
  std::string notice;
  notice.swap(notice_);
  return notice;
}

void TelnetFilter::Negotiate(std::uint8_t verb, std::uint8_t option, std::string& toPeer) {
  // WILL/WONT speak of the peer's side, DO/DONT of ours.
  const bool ourSide = verb == kDo || verb == kDont;
  const bool enable = verb == kWill || verb == kDo;
  // Past the bound the option stays as it is, whatever the peer says.
  if ((ourSide ? usAnswers_[option] : himAnswers_[option]) >= kMaxAnswers) return;
  Q& state = ourSide ? us_[option] : him_[option];
  const std::uint8_t yes = ourSide ? kWill : kDo;
  const std::uint8_t no = ourSide ? kWont : kDont;
  if (enable) {
    switch (state) {
      case Q::No:
        if (ourSide ? WeWill(option) : PeerMay(option)) {
          state = Q::Yes;
          Answer(ourSide, yes, option, toPeer);
        } else {
          Answer(ourSide, no, option, toPeer);
        }
        break;
      case Q::Yes:
        break;  // already on: answering again is how loops start
      case Q::WantYes:
        state = Q::Yes;  // the answer to our request
        break;
    }
  } else {
    switch (state) {
      case Q::No:
        break;
      case Q::Yes:
        state = Q::No;
        Answer(ourSide, no, option, toPeer);
        break;
      case Q::WantYes:
        state = Q::No;  // our request refused: asked once, never again
        break;
    }
  }
}

void TelnetFilter::Send(std::string_view fromDoor, std::string& toPeer) {
  toPeer.reserve(toPeer.size() + fromDoor.size());
  for (char c : fromDoor) {
    toPeer.push_back(c);
    if (static_cast<std::uint8_t>(c) == kIac) toPeer.push_back(c);
  }
}

}  // namespace platform
