#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace platform {
namespace {

TEST(Cp437, CharactersMapBothWays) {
  struct Case {
    std::uint8_t byte;
    char32_t unicode;
    const char* utf8;
  };
  const Case cases[] = {
      {'A', U'A', "A"},
      {0x01, U'\u263A', "\xe2\x98\xba"},  // smiling face
      {0x18, U'\u2191', "\xe2\x86\x91"},  // up arrow of the help line
      {0x7F, U'\u2302', "\xe2\x8c\x82"},  // house
      {0x82, U'\u00E9', "\xc3\xa9"},      // e acute
      {0x9E, U'\u20A7', "\xe2\x82\xa7"},  // peseta
      {0xB0, U'\u2591', "\xe2\x96\x91"},  // light shade
      {0xC9, U'\u2554', "\xe2\x95\x94"},  // double down and right
      {0xDB, U'\u2588', "\xe2\x96\x88"},  // full block
      {0xE1, U'\u00DF', "\xc3\x9f"},      // sharp s
      {0xFE, U'\u25A0', "\xe2\x96\xa0"},  // black square
      {0xFF, U'\u00A0', "\xc2\xa0"},      // no-break space
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.byte));
    EXPECT_EQ(Cp437ToUnicode(c.byte), c.unicode);
    EXPECT_EQ(UnicodeToCp437(c.unicode), c.byte);
    EXPECT_EQ(Cp437ToUtf8(std::string(1, static_cast<char>(c.byte))), c.utf8);
  }
}

TEST(Cp437, EveryByteExceptNulComesBackFromItsCharacter) {
  for (int b = 1; b < 256; ++b) {
    SCOPED_TRACE(b);
    EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(static_cast<std::uint8_t>(b))), b);
  }
  // NUL shows as a blank, and a blank is byte 32.
  EXPECT_EQ(Cp437ToUnicode(0), U' ');
  EXPECT_EQ(UnicodeToCp437(U' '), 0x20);
}

// Of the bytes below 0x20 only those the door sends as controls are controls;
// the rest, and everything from 0x20 up, are characters.
TEST(Cp437, ControlBytesAreTheOnesTheDoorSendsAsControls) {
  const std::uint8_t controls[] = {0x00, 0x07, 0x08, 0x0A, 0x0C, 0x0D, 0x1B};
  for (int b = 0; b < 0x100; ++b) {
    SCOPED_TRACE(b);
    const bool expected = std::find(std::begin(controls), std::end(controls), b) != std::end(controls);
    EXPECT_EQ(platform::IsControlByte(static_cast<std::uint8_t>(b)), expected);
  }
}

TEST(Cp437, CharactersOutsideTheCodePageHaveNoByte) {
  EXPECT_EQ(UnicodeToCp437(U'\u20AC'), std::nullopt);  // euro sign
  EXPECT_EQ(UnicodeToCp437(U'\t'), std::nullopt);
}

TEST(Cp437, Utf8EncodesEveryLengthAndReplacesInvalidCodePoints) {
  std::string out;
  AppendUtf8(out, U'\u007F');
  AppendUtf8(out, U'\u07FF');
  AppendUtf8(out, U'\uFFFF');
  AppendUtf8(out, U'\U0001F600');
  AppendUtf8(out, 0xD800);
  EXPECT_EQ(out, "\x7f" "\xdf\xbf" "\xef\xbf\xbf" "\xf0\x9f\x98\x80" "\xef\xbf\xbd");
}

}  // namespace
}  // namespace platform
