// UTF-8 for a caller whose terminal speaks it, as a StreamFilter. What the door
// sends is code page 437 and leaves as UTF-8, through the same table the local
// mirror uses. Control bytes (0x00-0x1F and DEL) leave untouched: the door
// sends them as controls (CR, LF, BS, BEL, TAB, the FF that clears a plain
// screen, the ESC of every ANSI sequence), never as the glyphs a PC screen
// would show, and every byte of an ANSI sequence is 7-bit, so the sequences
// pass unchanged. What arrives is UTF-8: each character the code page has
// becomes its byte; a character it lacks, one that maps to a control byte,
// and bytes that are no UTF-8 (stray, overlong, surrogates, beyond U+10FFFF)
// are dropped, so no raw 8-bit byte ever reaches the door. A character split
// between calls is held until its last byte.
#pragma once

#include <string>
#include <string_view>

#include "platform/stream_filter.h"

namespace platform {

class Utf8Filter : public StreamFilter {
 public:
  void Receive(std::string_view fromPeer, std::string& toDoor, std::string& toPeer) override;
  void Send(std::string_view fromDoor, std::string& toPeer) override;

 private:
  void Start(unsigned char lead);

  int needed_ = 0;           // continuation bytes still to come for the character begun
  char32_t value_ = 0;       // its bits so far
  unsigned char low_ = 0x80;   // range of the next continuation byte: the first one is
  unsigned char high_ = 0xBF;  // narrowed to exclude overlong forms, surrogates and > U+10FFFF
};

}  // namespace platform
