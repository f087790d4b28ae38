#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keyboard.h"

namespace platform {
namespace {

std::vector<std::string> DecodeAll(KeyDecoder& decoder) {
  std::vector<std::string> keys;
  while (decoder.HasKey()) keys.push_back(decoder.NextKey());
  return keys;
}

// Feeds the bytes as one arrival, then lets enough time pass for anything unfinished to settle.
std::vector<std::string> Decode(std::string_view bytes) {
  KeyDecoder decoder;
  decoder.Feed(bytes, 0);
  decoder.Elapse(KeyDecoder::kEscapeWaitMs);
  return DecodeAll(decoder);
}

const std::string kEsc = "\x1b";

TEST(KeyDecoder, RecognisesWhatTerminalsSendForTheSysopKeys) {
  struct Case {
    const char* terminal;
    std::string bytes;
    char scan;
  };
  const Case cases[] = {
      {"xterm up", "\x1b[A", scan::kUp},
      {"xterm down", "\x1b[B", scan::kDown},
      {"xterm right", "\x1b[C", scan::kRight},
      {"xterm left", "\x1b[D", scan::kLeft},
      {"application cursor up", "\x1bOA", scan::kUp},
      {"application cursor down", "\x1bOB", scan::kDown},
      {"application cursor right", "\x1bOC", scan::kRight},
      {"application cursor left", "\x1bOD", scan::kLeft},
      {"xterm home", "\x1b[H", scan::kHome},
      {"xterm application home", "\x1bOH", scan::kHome},
      {"linux console / vt220 home", "\x1b[1~", scan::kHome},
      {"rxvt home", "\x1b[7~", scan::kHome},
      {"xterm F3", "\x1bOR", scan::kF3},
      {"xterm F4", "\x1bOS", scan::kF4},
      {"rxvt / vt220 F3", "\x1b[13~", scan::kF3},
      {"rxvt / vt220 F4", "\x1b[14~", scan::kF4},
      {"linux console F3", "\x1b[[C", scan::kF3},
      {"linux console F4", "\x1b[[D", scan::kF4},
      {"linux console F5", "\x1b[[E", scan::kF5},
      {"xterm F5", "\x1b[15~", scan::kF5},
      {"F7", "\x1b[18~", scan::kF7},
      {"F8", "\x1b[19~", scan::kF8},
      {"F9", "\x1b[20~", scan::kF9},
      {"F10", "\x1b[21~", scan::kF10},
      {"meta sends escape, Alt-X", "\x1bx", scan::kAltX},
      {"meta sends escape, Alt-Shift-X", "\x1bX", scan::kAltX},
      {"meta sends escape, Alt-N", "\x1bn", scan::kAltN},
      {"8-bit meta Alt-X", "\xf8", scan::kAltX},
      {"8-bit meta Alt-N", "\xee", scan::kAltN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.terminal);
    EXPECT_EQ(Decode(c.bytes), std::vector<std::string>{ExtendedKey(c.scan)});
  }
}

TEST(KeyDecoder, DropsUnknownSequencesWholeAndKeepsWhatFollows) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"F1 (SS3)", "\x1bOP"},
      {"F1 (vt220)", "\x1b[11~"},
      {"linux F1", "\x1b[[A"},
      {"delete", "\x1b[3~"},
      {"ctrl-up", "\x1b[1;5A"},
      {"rxvt shift-F3", "\x1b[13$"},
      {"rxvt ctrl-F3", "\x1b[13^"},
      {"xterm modified F3", "\x1bO5R"},
      {"alt-a", "\x1b" "a"},
      {"F6", "\x1b[17~"},
      {"mouse-style private", "\x1b[?1;2c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Decode(c.bytes + "z"), std::vector<std::string>{"z"});
  }
}

TEST(KeyDecoder, OrdinaryKeysPassAsOneCharacterEach) {
  EXPECT_EQ(Decode("aB1 \r\x08"), (std::vector<std::string>{"a", "B", "1", " ", "\r", "\x08"}));
  // A PC keyboard gives 8 for backspace; terminals usually send DEL.
  EXPECT_EQ(Decode("\x7f"), std::vector<std::string>{"\x08"});
}

TEST(KeyDecoder, LoneEscapeBecomesTheEscKeyOnlyAfterTheWait) {
  KeyDecoder decoder;
  decoder.Feed(kEsc, 0);
  EXPECT_FALSE(decoder.HasKey());
  EXPECT_EQ(decoder.MsUntilSettled(), KeyDecoder::kEscapeWaitMs);
  decoder.Elapse(KeyDecoder::kEscapeWaitMs - 1);
  EXPECT_FALSE(decoder.HasKey());
  EXPECT_EQ(decoder.MsUntilSettled(), 1);
  decoder.Elapse(1);
  EXPECT_EQ(DecodeAll(decoder), std::vector<std::string>{kEsc});
  EXPECT_EQ(decoder.MsUntilSettled(), -1);
}

TEST(KeyDecoder, SequenceSplitAcrossReadsWithinTheWaitIsOneKey) {
  KeyDecoder decoder;
  decoder.Feed("\x1b", 0);
  decoder.Feed("[", 10);
  decoder.Feed("2", 10);
  decoder.Feed("1~", 10);
  EXPECT_EQ(DecodeAll(decoder), std::vector<std::string>{ExtendedKey(scan::kF10)});
}

TEST(KeyDecoder, EscapeFollowedLateByLettersIsEscThenTheLetters) {
  KeyDecoder decoder;
  decoder.Feed(kEsc, 0);
  decoder.Feed("[A", KeyDecoder::kEscapeWaitMs + 5);
  EXPECT_EQ(DecodeAll(decoder), (std::vector<std::string>{kEsc, "[", "A"}));
}

TEST(KeyDecoder, DoubleEscapeAndEscapeBeforeAControlKey) {
  EXPECT_EQ(Decode("\x1b\x1b"), (std::vector<std::string>{kEsc, kEsc}));
  EXPECT_EQ(Decode("\x1b\x1b[A"), (std::vector<std::string>{kEsc, ExtendedKey(scan::kUp)}));
  EXPECT_EQ(Decode("\x1b\r"), (std::vector<std::string>{kEsc, "\r"}));
}

TEST(KeyDecoder, CutShortSequenceIsDroppedAfterTheWait) {
  EXPECT_TRUE(Decode("\x1b[1").empty());
  EXPECT_TRUE(Decode("\x1bO").empty());
}

TEST(KeyDecoder, OverlongSequenceIsDiscardedUpToItsFinalByte) {
  EXPECT_EQ(Decode("\x1b[" + std::string(100, '1') + "~q"), std::vector<std::string>{"q"});
}

TEST(KeyDecoder, Utf8CharactersBecomeTheirCodePageByte) {
  EXPECT_EQ(Decode("\xc3\xa9"), std::vector<std::string>{"\x82"});      // e acute
  EXPECT_EQ(Decode("\xe2\x96\x91"), std::vector<std::string>{"\xb0"});  // light shade
  // A character in the private-use area starts with 0xEE, which alone is Alt-N.
  EXPECT_TRUE(Decode("\xee\x80\x80").empty());
  EXPECT_EQ(Decode("\xee" "a"), (std::vector<std::string>{ExtendedKey(scan::kAltN), "a"}));
  // Characters the code page lacks, and stray bytes, give no key.
  EXPECT_EQ(Decode("\xe2\x82\xac" "\x80" "b"), std::vector<std::string>{"b"});
}

TEST(KeyDecoder, ClearForgetsKeysAndUnfinishedSequences) {
  KeyDecoder decoder;
  decoder.Feed("ab\x1b[", 0);
  decoder.Clear();
  decoder.Feed("A", 0);
  EXPECT_EQ(DecodeAll(decoder), std::vector<std::string>{"A"});
}

}  // namespace
}  // namespace platform
