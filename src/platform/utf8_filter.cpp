/*
 * Translates between a UTF-8 peer and the door's code page 437 bytes, one byte at a time. Receive
 * runs input through decoder_, whose state outlives the call. Send keeps no state.
 */
#include "platform/utf8_filter.h"

#include <cstdint>

#include "platform/cp437.h"

namespace platform {

void Utf8Filter::Receive(std::string_view fromPeer, std::string& toDoor, std::string& /*toPeer*/) {
  for (char c : fromPeer) {
    const auto b = static_cast<std::uint8_t>(c);
    if (decoder_.active()) {
      // Broken falls through to the test below: C3 41 loses the C3 and still delivers 41, while C3
      // A9 arrives as the single byte 82.
      const Utf8Decoder::Step step = decoder_.Next(b);
      if (step == Utf8Decoder::Step::More) continue;
      if (step == Utf8Decoder::Step::Done) {
        if (const std::optional<std::uint8_t> byte = DoorByteFor(decoder_.value())) {
          toDoor.push_back(static_cast<char>(*byte));
        }
        continue;
      }
      // The character is cut short: it is dropped, and this byte starts afresh.
    }
    if (b < 0x80) {
      toDoor.push_back(c);
    } else {
      // When Start refuses the byte the decoder stays inactive, so the byte vanishes and the next
      // one is judged alone.
      decoder_.Start(b);
    }
  }
}

void Utf8Filter::Send(std::string_view fromDoor, std::string& toPeer) {
  toPeer.reserve(toPeer.size() + fromDoor.size());
  for (char c : fromDoor) {
    const auto b = static_cast<std::uint8_t>(c);
    if (IsGlyphByte(b)) {
      AppendUtf8(toPeer, Cp437ToUnicode(b));
    } else {
      toPeer.push_back(c);
    }
  }
}

}  // namespace platform
