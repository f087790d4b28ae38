// UTF-8 for a caller whose terminal speaks it, as a StreamFilter. What the door
// sends is code page 437 and leaves as UTF-8, through the same table the local
// mirror uses. Control bytes (0x00-0x1F and DEL) leave untouched: the door
// sends them as controls (CR, LF, BS, BEL, TAB, the FF that clears a plain
// screen, the ESC of every ANSI sequence), never as the glyphs a PC screen
// would show, and every byte of an ANSI sequence is 7-bit, so the sequences
// pass unchanged. What arrives is UTF-8, read by Utf8Decoder's rule: each
// character the code page has becomes its byte; a character it lacks, one that
// maps to a control byte, and bytes that are no UTF-8 (stray, overlong,
// surrogates, beyond U+10FFFF) are dropped, so no raw 8-bit byte ever reaches
// the door. A character split between calls is held until its last byte.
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
