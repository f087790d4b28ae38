// Code page 437, the PC's character set, and Unicode: each of the 256 bytes as
// the character a PC screen shows for it (control bytes as their glyphs), and
// back. Pure code.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The character the PC text screen shows for a byte. Byte 0 shows as a blank.
char32_t Cp437ToUnicode(std::uint8_t byte);

// The byte that shows as this character. Plain ASCII (32-126) maps to itself;
// a character the code page lacks gives nullopt.
std::optional<std::uint8_t> UnicodeToCp437(char32_t ch);

// The bytes below 0x20 that the door sends as controls, never as the glyphs a
// PC screen shows for them: NUL, BEL (the beep), BS (the echo's backspace),
// LF and CR (new lines), FF (the clear screen of a caller without ANSI) and
// ESC (every ANSI sequence). Every other byte of 0x01-0x1F is a glyph of the
// art and the texts, such as the title's 0x04 and 0x05.
bool IsControlByte(std::uint8_t byte);

// A byte that a UTF-8 terminal gets as its character, and that its character
// turns back into: every byte from 0x80 up, and those below 0x20 that are no
// control the door uses. Plain ASCII and DEL travel as themselves.
bool IsGlyphByte(std::uint8_t byte);

// A character in UTF-8, appended to out. Invalid code points become U+FFFD.
void AppendUtf8(std::string& out, char32_t ch);

// A whole CP437 text as UTF-8, as a modern terminal shows it.
std::string Cp437ToUtf8(std::string_view text);

}  // namespace platform
