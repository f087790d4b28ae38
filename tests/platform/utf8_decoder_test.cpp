// One UTF-8 rule for the caller's line and the sysop's keyboard: the line
// filter and the key decoder read the same bytes as the same characters.
#include "platform/utf8_decoder.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/key_decoder.h"
#include "platform/utf8_filter.h"

namespace platform {
namespace {

// Makes a single Receive call and no closing one, so a character still incomplete at the end stays
// in the filter and does not show in the result.
std::string ThroughTheLineFilter(const std::string& bytes) {
  Utf8Filter filter;
  std::string toDoor, toPeer;
  filter.Receive(bytes, toDoor, toPeer);
  return toDoor;
}

std::string ThroughTheKeyDecoder(const std::string& bytes) {
  KeyDecoder decoder;
  decoder.Feed(bytes, 0);
  // The bytes are fed at time 0 and the clock is then moved on by the full escape wait, so a key
  // held back for that wait is ready before the queue is emptied. An unfinished lead must still
  // give nothing.
  decoder.Elapse(KeyDecoder::kEscapeWaitMs);
  std::string keys;
  while (decoder.HasKey()) keys += decoder.NextKey();
  return keys;
}

TEST(Utf8Decoder, TheLineAndTheKeyboardReadTheSameCharacters) {
  // The read column holds code page 437 bytes. For example, e2 96 91 decodes to U+2591, the light
  // shade, which is byte 0xb0 there; a character without a usable byte vanishes and its neighbours
  // stay.
  struct Case {
    const char* what;
    std::string bytes;
    std::string read;
  };
  const Case cases[] = {
      {"two-byte character", "\xc3\xa9", "\x82"},
      {"three-byte character", "\xe2\x96\x91", "\xb0"},
      {"no-break space", "\xc2\xa0", "\xff"},
      {"a character the code page lacks", "a\xe2\x82\xac" "b", "ab"},
      {"a four-byte character", "a\xf0\x9f\x98\x80" "b", "ab"},
      {"a glyph below 0x20, and DEL's", "a\xe2\x98\xba\xe2\x8c\x82" "b", "a\x01" "b"},
      {"the glyph of a control the door uses", "a\xe2\x97\x98" "b", "ab"},
      {"stray continuation bytes", "\x80\xbf" "a", "a"},
      {"C0 and C1 leads (overlong ASCII)", "\xc0\xaf\xc1\xbf" "a", "a"},
      {"overlong three-byte i", "\xe0\x81\xa9" "a", "a"},
      {"overlong four-byte i", "\xf0\x80\x83\xa9" "a", "a"},
      {"a surrogate", "\xed\xa0\x80" "a", "a"},
      {"beyond U+10FFFF", "\xf4\x90\x80\x80\xf5\x80" "a", "a"},
      {"a character cut by ASCII", "\xe2\x96" "a", "a"},
      {"a character cut by a new one", "\xe2\x96\xc3\xa9", "\x82"},
      {"a lead with nothing after it", "a\xe2", "a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ThroughTheLineFilter(c.bytes), c.read);
    EXPECT_EQ(ThroughTheKeyDecoder(c.bytes), c.read);
  }
}

TEST(Utf8Decoder, ABrokenCharacterLeavesTheByteThatBrokeIt) {
  Utf8Decoder decoder;
  ASSERT_TRUE(decoder.Start(0xE2));
  // 0xE2 opens a three-byte character, so after 0x96 one more continuation byte is due.
  EXPECT_EQ(decoder.Next(0x96), Utf8Decoder::Step::More);
  EXPECT_FALSE(decoder.Continues('a'));
  // Broken ends the character without using up the byte. The caller has to treat 'a' as new input,
  // which is how "\xe2\x96" "a" reads as "a" in the table above.
  EXPECT_EQ(decoder.Next('a'), Utf8Decoder::Step::Broken);
  EXPECT_FALSE(decoder.active());
  // Neither byte can open a character: 0x80 is a continuation byte, and 0xF5 would lead beyond
  // U+10FFFF.
  EXPECT_FALSE(decoder.Start(0x80));
  EXPECT_FALSE(decoder.Start(0xF5));
  ASSERT_TRUE(decoder.Start(0xC3));
  EXPECT_EQ(decoder.Next(0xA9), Utf8Decoder::Step::Done);
  // 0xC3 gives the bits 3 and 0xA9 gives 0x29, so the value is (3 << 6) + 0x29 = 0xE9.
  EXPECT_EQ(decoder.value(), U'\u00e9');
}

}  // namespace
}  // namespace platform
