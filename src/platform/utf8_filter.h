// UTF-8 for a caller whose terminal speaks it, as a StreamFilter. What the door
// sends is code page 437 and leaves as UTF-8, through the same table the local
// mirror uses. The controls the door uses (cp437.h's IsControlByte: NUL, BEL,
// BS, LF, FF, CR, ESC) and plain ASCII leave untouched, so every ANSI sequence
// passes unchanged; the other bytes below 0x20 are glyphs of the art and text
// (the title's gems 0x04 and 0x05) and leave as their characters, like every
// byte from 0x80 up. What arrives is UTF-8: each character the code page has
// becomes its byte, the glyphs of 0x01-0x1F included; a character it lacks,
// one whose byte is a control the door uses, and bytes that are no UTF-8
// (stray, overlong, surrogates, beyond U+10FFFF) are dropped, so no raw 8-bit
// byte ever reaches the door. The bytes are read by Utf8Decoder's rule; a
// character split between calls is held until its last byte.
#pragma once

#include <string>
#include <string_view>

#include "platform/stream_filter.h"
#include "platform/utf8_decoder.h"

namespace platform {

class Utf8Filter : public StreamFilter {
 public:
  void Receive(std::string_view fromPeer, std::string& toDoor, std::string& toPeer) override;
  void Send(std::string_view fromDoor, std::string& toPeer) override;

 private:
  Utf8Decoder decoder_;
};

}  // namespace platform
