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
// both sides, so that no request is ever answered twice and no negotiation
// loops.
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

  std::array<Q, 256> us_{};   // options the door performs
  std::array<Q, 256> him_{};  // options the peer performs
  Input input_ = Input::Data;
  std::uint8_t verb_ = 0;       // WILL, WONT, DO or DONT waiting for its option
  bool afterCr_ = false;        // the last data byte was CR: a NUL or LF next is part of it
};

}  // namespace platform
