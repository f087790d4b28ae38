// Strict UTF-8, one character at a time, for the bytes a caller's or a sysop's
// terminal sends: only the shortest form of a character up to U+10FFFF that is
// no surrogate is a character; stray continuation bytes, C0/C1/F5-FF leads,
// overlong forms, surrogates and characters cut short are none. What the door
// reads of a character is its code page 437 byte, when that is a byte of 0x80
// or above: a character the code page lacks, or whose byte is a control (the
// glyphs of 0x01-0x1F and 0x7F), is dropped, so a multi-byte character never
// becomes a control key. Pure code, shared by the UTF-8 line filter and the
// sysop's key decoder.
#pragma once

#include <cstdint>
#include <optional>

namespace platform {

class Utf8Decoder {
 public:
  enum class Step {
    More,    // the byte belongs to the character; more are to come
    Done,    // the character is complete: value()
    Broken,  // the byte cannot continue the character, which is dropped; the byte is not used
  };

  // Begins a character at a byte of 0x80 or above; false when no character
  // starts with it (and nothing is begun).
  bool Start(std::uint8_t lead);
  // Whether a character is begun and not yet complete.
  bool active() const { return needed_ > 0; }
  // Whether b would continue the character begun.
  bool Continues(std::uint8_t b) const { return active() && b >= low_ && b <= high_; }
  // The next byte of the character begun (active() must hold).
  Step Next(std::uint8_t b);
  // Forgets a character begun.
  void Reset() { needed_ = 0; }
  char32_t value() const { return value_; }

 private:
  int needed_ = 0;            // continuation bytes still to come for the character begun
  char32_t value_ = 0;        // its bits so far
  std::uint8_t low_ = 0x80;   // range of the next continuation byte: the first one is
  std::uint8_t high_ = 0xBF;  // narrowed to exclude overlong forms, surrogates and > U+10FFFF
};

// The byte the door reads for a decoded character (cp437.h's IsGlyphByte: the
// glyphs below 0x20 too, never a control the door uses); none when it is dropped.
std::optional<std::uint8_t> DoorByteFor(char32_t character);

}  // namespace platform
