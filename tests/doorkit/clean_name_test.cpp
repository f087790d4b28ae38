// The rule for the bytes a name may hold: controls become '?', the rest stays.
#include <gtest/gtest.h>

#include <string>

#include "doorkit/text_utils.h"

namespace {

using namespace std::string_literals;

// Replacement is byte for byte, so the length never changes: ESC [2JEve loses only its ESC and
// keeps the now harmless "[2J" as text.
TEST(CleanName, ControlBytesBecomeQuestionMarksAndTextStaysAsItIs) {
  const struct {
    const char* name;
    // A std::string rather than a char pointer, so that the row with a NUL inside keeps the bytes
    // after it.
    std::string in;
    std::string out;
  } cases[] = {
      {"an ordinary name", "Jane Doe", "Jane Doe"},
      {"empty", "", ""},
      {"printable ASCII edges", " ~!", " ~!"},
      {"CP437 glyphs 128-255", "\x80\x9b\xb3\xdb\xff", "\x80\x9b\xb3\xdb\xff"},
      {"ESC and a CSI", "\x1b[2JEve", "?[2JEve"},
      {"an OSC ended by BEL", "\x1b]0;PWNED\x07", "?]0;PWNED?"},
      {"a DCS ended by ST", "\x1bP0;1|17/x\x1b\\", "?P0;1|17/x?\\"},
      {"BS, FF, SO, DEL", "a\x08\x0c\x0e\x7f" "b", "a????b"},
      {"NUL inside", "Ev\0e"s, "Ev?e"},
      {"CR and LF", "A\r\nB", "A??B"},
      {"the bytes either side of the range", "\x1f\x20\x7e\x7f\x80", "? ~?\x80"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(lintrove::CleanName(c.in), c.out);
    // A name is clean exactly when cleaning changes nothing, and a cleaned name must pass the
    // check itself.
    EXPECT_EQ(lintrove::IsCleanName(c.in), c.in == c.out);
    EXPECT_TRUE(lintrove::IsCleanName(lintrove::CleanName(c.in)));
  }
}

}  // namespace
