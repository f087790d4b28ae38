#include "platform/utf8_filter.h"

#include <cstdint>

#include "platform/cp437.h"

namespace platform {
namespace {

// A byte that travels as its character: everything but plain ASCII and the
// controls the door uses.
bool TravelsAsGlyph(std::uint8_t byte) { return byte >= 0x80 || (byte < 0x20 && !IsControlByte(byte)); }

}  // namespace

void Utf8Filter::Start(unsigned char lead) {
  low_ = 0x80;
  high_ = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    needed_ = 1;
    value_ = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    needed_ = 2;
    value_ = lead & 0x0Fu;
    if (lead == 0xE0) low_ = 0xA0;   // below: overlong
    if (lead == 0xED) high_ = 0x9F;  // above: surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    needed_ = 3;
    value_ = lead & 0x07u;
    if (lead == 0xF0) low_ = 0x90;   // below: overlong
    if (lead == 0xF4) high_ = 0x8F;  // above: beyond U+10FFFF
  } else {
    needed_ = 0;  // a stray continuation byte, C0, C1 or F5-FF: no character starts here
  }
}

void Utf8Filter::Receive(std::string_view fromPeer, std::string& toDoor, std::string& /*toPeer*/) {
  for (char c : fromPeer) {
    const unsigned char b = static_cast<unsigned char>(c);
    if (needed_ > 0) {
      if (b >= low_ && b <= high_) {
        value_ = (value_ << 6) | (b & 0x3Fu);
        low_ = 0x80;
        high_ = 0xBF;
        if (--needed_ == 0) {
          const std::optional<std::uint8_t> byte = UnicodeToCp437(value_);
          if (byte && TravelsAsGlyph(*byte)) toDoor.push_back(static_cast<char>(*byte));
        }
        continue;
      }
      // The character is cut short: it is dropped, and this byte starts afresh.
      needed_ = 0;
    }
    if (b < 0x80) {
      toDoor.push_back(c);
    } else {
      Start(b);
    }
  }
}

void Utf8Filter::Send(std::string_view fromDoor, std::string& toPeer) {
  toPeer.reserve(toPeer.size() + fromDoor.size());
  for (char c : fromDoor) {
    const auto b = static_cast<std::uint8_t>(c);
    if (TravelsAsGlyph(b)) {
      AppendUtf8(toPeer, Cp437ToUnicode(b));
    } else {
      toPeer.push_back(c);
    }
  }
}

}  // namespace platform
