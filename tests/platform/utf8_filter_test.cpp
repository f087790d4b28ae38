#include "platform/utf8_filter.h"

#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

TEST(Utf8Filter, OutputIsCodePage437AsUtf8WithControlsUntouched) {
  struct Case {
    const char* what;
    std::string fromDoor;
    std::string toPeer;
  };
  const Case cases[] = {
      {"ASCII text", "Hello, World ~", "Hello, World ~"},
      {"box drawing and shades", "\xc9\xcd\xbb\xb0\xdb", "\u2554\u2550\u2557\u2591\u2588"},
      {"letters and symbols", "\x82\x9e\xe1\xfe\xff", "\u00e9\u20a7\u00df\u25a0\u00a0"},
      {"an ANSI sequence around art", "\x1b[1;33;44m\xdb\x1b[0m\x1b[2J\x1b[12;40H\x1b[6n",
       "\x1b[1;33;44m\u2588\x1b[0m\x1b[2J\x1b[12;40H\x1b[6n"},
      {"the controls the door uses: CR LF BS BEL FF", "a\r\n\b\a\f", "a\r\n\b\a\f"},
      {"NUL and DEL", std::string("\0\x7f", 2), std::string("\0\x7f", 2)},
      {"the title's gems", "\x1b[1;36m\x04\x05\x1b[0m", "\x1b[1;36m\u2666\u2663\x1b[0m"},
      {"the other bytes below 0x20 are glyphs", "\x01\x09\x0b\x0e\x11\x13\x1a\x1f",
       "\u263a\u25cb\u2642\u266b\u25c4\u203c\u2192\u25bc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Utf8Filter filter;
    std::string out = "kept";
    filter.Send(c.fromDoor, out);
    EXPECT_EQ(out, "kept" + c.toPeer);
  }
}

TEST(Utf8Filter, OutputSplitAnywhereIsTheSame) {
  // Each byte is encoded on its own, so a chunk boundary changes nothing.
  const std::string text = "\x1b[0;31m\xb1\xb2\r\n\x82t\x82";
  Utf8Filter whole, pieces;
  std::string once, bytewise;
  whole.Send(text, once);
  for (char c : text) pieces.Send(std::string_view(&c, 1), bytewise);
  EXPECT_EQ(bytewise, once);
}

TEST(Utf8Filter, KeysBecomeTheirCodePage437Byte) {
  struct Case {
    const char* what;
    std::vector<std::string> chunks;
    std::string toDoor;
  };
  const Case cases[] = {
      {"ASCII keys and a cursor key", {"y\r\x1b[A"}, "y\r\x1b[A"},
      {"two-byte character", {"\u00e9"}, "\x82"},
      {"three-byte character", {"\u2591"}, "\xb0"},
      {"two-byte character split", {"a\xc3", "\xa9" "b"}, "a\x82" "b"},
      {"three-byte character in three calls", {"\xe2", "\x96", "\x88"}, "\xdb"},
      {"no-break space", {"\u00a0"}, "\xff"},
      {"a character the code page lacks", {"a\u20ac" "b"}, "ab"},
      {"a four-byte character", {"a\U0001F600" "b"}, "ab"},
      {"glyphs of bytes below 0x20", {"a\u2666\u2663\u263a" "b"}, "a\x04\x05\x01" "b"},
      {"glyphs whose bytes are the door's controls, and DEL's", {"a\u2022\u25d8\u25d9\u2640\u266a\u2190\u2302" "b"},
       "ab"},
      {"raw 8-bit bytes", {"a\x82\xb0\xff" "b"}, "ab"},
      {"stray continuation bytes", {"\x80\xbf" "a"}, "a"},
      {"C0 and C1 leads (overlong ASCII)", {"\xc0\xaf\xc1\xbf" "a"}, "a"},
      {"overlong three-byte form", {"\xe0\x81\xa9" "a"}, "a"},
      {"overlong four-byte form", {"\xf0\x80\x83\xa9" "a"}, "a"},
      {"a surrogate", {"\xed\xa0\x80" "a"}, "a"},
      {"beyond U+10FFFF", {"\xf4\x90\x80\x80\xf5\x80" "a"}, "a"},
      {"a character cut by ASCII", {"\xe2\x96" "a"}, "a"},
      {"a character cut by ESC keeps the sequence", {"\xe2", "\x1b[B"}, "\x1b[B"},
      {"a character cut by a new one", {"\xe2\x96\xc3\xa9"}, "\x82"},
      {"a held lead with nothing after it yet", {"a\xe2"}, "a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Utf8Filter filter;
    std::string toDoor, toPeer;
    for (const std::string& chunk : c.chunks) filter.Receive(chunk, toDoor, toPeer);
    EXPECT_EQ(toDoor, c.toDoor);
    EXPECT_EQ(toPeer, "");
  }
}

// Every byte that travels as a glyph comes back as itself: the table is read
// the same way in both directions.
TEST(Utf8Filter, EveryGlyphByteComesBackFromWhatWasSent) {
  Utf8Filter filter;
  for (int b = 0x01; b < 0x100; ++b) {
    if (b >= 0x20 && b < 0x80) continue;
    if (IsControlByte(static_cast<std::uint8_t>(b))) continue;
    SCOPED_TRACE(b);
    std::string wire, door, owed;
    filter.Send(std::string(1, static_cast<char>(b)), wire);
    filter.Receive(wire, door, owed);
    EXPECT_EQ(door, std::string(1, static_cast<char>(b)));
  }
}

}  // namespace
}  // namespace platform
