// The telnet protocol over a raw socket, as a StreamFilter. Written here rather
// than taken from libtelnet: the Windows build is a static MinGW cross-build
// for which no libtelnet package exists, and the door needs only a small part
// of the protocol (command removal, IAC doubling, three options) as a pure
// bytes-in/bytes-out filter that tables of cases can test; libtelnet's
// callback interface would be an adapter around the same few states.
//
// What arrives: commands and sub-negotiations are taken out, IAC IAC is one
// 0xFF byte, CR NUL and CR LF are one CR. What leaves: 0xFF is doubled.
// Options: the door offers ECHO, SUPPRESS-GO-AHEAD and BINARY and asks the peer
// for BINARY; the peer may also suppress go-ahead (a GA from it is ignored
// anyway). Everything else is refused. Each option keeps RFC 1143's state for
// both sides, so that no request is ever answered twice. What RFC 1143 leaves
// open is a peer that answers every answer (two changes in flight against such
// a peer go back and forth for ever): so each option and side is answered at
// most kMaxAnswers times in a session; after that it stays as it is, the
// peer's further demands about it go unanswered, and a notice says so once.
// No honest client changes one option more than a few times a session, and a
// count that never resets cannot be outlasted by a slowed-down loop.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/stream_filter.h"

namespace platform {

class TelnetFilter : public StreamFilter {
 public:
  std::string Opening() override;
  void Receive(std::string_view fromPeer, std::string& toDoor, std::string& toPeer) override;
  void Send(std::string_view fromDoor, std::string& toPeer) override;
  std::string TakeNotice() override;

  static constexpr std::uint8_t kMaxAnswers = 8;

 private:
  // RFC 1143's states of one side of one option. The door asks for its options
  // once, at the opening, and never asks to turn one off; so the RFC's WANTNO
  // state and its queue bit never arise and are left out.
  enum class Q : std::uint8_t { No, Yes, WantYes };
  enum class Input : std::uint8_t { Data, Command, Option, Sub, SubCommand };

  void Command(std::uint8_t b);
  void Negotiate(std::uint8_t verb, std::uint8_t option, std::string& toPeer);
  // Starts enabling an option: our side (WILL) or the peer's (DO).
  void Ask(bool ourSide, std::uint8_t option, std::string& toPeer);
  // Sends one answer about an option, counting it against the bound.
  void Answer(bool ourSide, std::uint8_t verb, std::uint8_t option, std::string& toPeer);

  std::array<Q, 256> us_{};   // options the door performs
  std::array<Q, 256> him_{};  // options the peer performs
  std::array<std::uint8_t, 256> usAnswers_{};   // answers sent about each of ours
  std::array<std::uint8_t, 256> himAnswers_{};  // and about each of the peer's
  bool limitNoted_ = false;  // the bound was hit and the notice made (once a session)
  std::string notice_;       // made, not yet taken
  Input input_ = Input::Data;
  std::uint8_t verb_ = 0;       // WILL, WONT, DO or DONT waiting for its option
  bool afterCr_ = false;        // the last data byte was CR: a NUL or LF next is part of it
};

}  // namespace platform
