#include "platform/utf8_decoder.h"

#include "platform/cp437.h"

namespace platform {

bool Utf8Decoder::Start(std::uint8_t lead) {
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
  return needed_ > 0;
}

Utf8Decoder::Step Utf8Decoder::Next(std::uint8_t b) {
  if (!Continues(b)) {
    needed_ = 0;
    return Step::Broken;
  }
  value_ = (value_ << 6) | (b & 0x3Fu);
  low_ = 0x80;
  high_ = 0xBF;
  return --needed_ == 0 ? Step::Done : Step::More;
}

std::optional<std::uint8_t> DoorByteFor(char32_t character) {
  const std::optional<std::uint8_t> byte = UnicodeToCp437(character);
  if (byte && IsGlyphByte(*byte)) return byte;
  return std::nullopt;
}

}  // namespace platform
