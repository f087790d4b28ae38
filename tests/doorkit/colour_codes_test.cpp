// The in-text colour-code language of DisplayText: the working text sent to an
// ANSI caller, the cells it paints, and the visible text used for the column.
#include <gtest/gtest.h>

#include <string>

#include "doorkit/display_text.h"
#include "support/door_fixture.h"

namespace {

using lintrove::DisplayText;
using testsupport::Attr;
using testsupport::DoorFixture;

const std::string E = "\x1b";

struct CodedDoor : DoorFixture {
  CodedDoor() {
    PresetRemoteAnsi();
    session.localDisplay = 0;
  }
  // Shows text at row 1, column 1 with colour codes on.
  void Print(const std::string& text, std::int16_t fg = 7, std::int16_t bg = 0, std::int16_t blink = 0) {
    DisplayText(door, std::string_view(text), fg, bg, blink, 0, 1, 1, 0, 0, 0, 1);
  }
};

TEST(ColourCodes, PromptExampleGivesTheExactWorkingText) {
  CodedDoor f;
  f.Print(" Press (%}ENTER}) to Continue ", 14, 0);
  EXPECT_EQ(f.Sent(), E + "[1;1f" + E + "[1;33;40m Press (" + E + "[0m" + E + "[1;37;40m" + E + "[5;37;40mENTER" + E +
                          "[0m" + E + "[1;33;40m) to Continue " + E + "[0m");
  // The visible text is " Press (ENTER) to Continue ": 27 characters.
  EXPECT_EQ(f.session.cursorCol, 28);
}

// Each case: the text, then for every cell from column 1 the character and
// its attribute on the caller's screen; the cursor column follows the visible text.
struct PaintCase {
  const char* name;
  std::string text;
  std::int16_t fg, bg, blink;
  std::string shown;
  std::vector<std::uint8_t> attrs;
  std::int16_t endCol;
};

TEST(ColourCodes, PaintsStretchesAndHidesTheCodes) {
  const std::uint8_t W = Attr(7);
  const PaintCase cases[] = {
      {"lone code character is text", "a@b", 7, 0, 0, "a@b", {W, W, W}, 4},
      {"bright code", "a@x@b", 7, 0, 0, "axb", {W, Attr(11), W}, 4},
      {"every code character", "~a~`b`@c@^d^|e|{f{}g}", 7, 0, 0, "abcdefg",
       {Attr(9), Attr(10), Attr(11), Attr(12), Attr(13), Attr(14), Attr(15)}, 8},
      {"star gives the dark form", "*@x@", 7, 0, 0, "x", {Attr(3)}, 2},
      {"percent blinks", "%@x@", 7, 0, 0, "x", {Attr(11, 0, true)}, 2},
      {"percent star: dark and blinking", "%*@x@", 7, 0, 0, "x", {Attr(3, 0, true)}, 2},
      {"star percent: dark and blinking", "*%@x@", 7, 0, 0, "x", {Attr(3, 0, true)}, 2},
      {"stretch on the call's background", "{x{y", 7, 4, 0, "xy", {Attr(14, 4), Attr(7, 4)}, 3},
      {"codes do not nest", "{a@b@c{d", 2, 0, 0, "abcd", {Attr(14), Attr(11), Attr(2), Attr(2)}, 5},
      {"call blink returns after the stretch", "a{b{c", 3, 0, 1, "abc",
       {Attr(3, 0, true), Attr(14), Attr(3, 0, true)}, 4},
      {"bright call blink returns after the stretch", "a{b{c", 11, 0, 1, "abc",
       {Attr(11, 0, true), Attr(14), Attr(11, 0, true)}, 4},
      {"star or percent alone are text", "5% * x", 7, 0, 0, "5% * x", {W, W, W, W, W, W}, 7},
      {"a doubled star keeps one", "**@x@", 7, 0, 0, "*x", {W, Attr(3)}, 3},
      {"lone code then a pair", "@a{b{", 7, 0, 0, "@ab", {W, W, Attr(14)}, 4},
      {"empty stretch", "a{{b", 7, 0, 0, "ab", {W, W}, 3},
      // The working text keeps a prefix before a closing character as text;
      // the visible text (and so the column) loses it with the code.
      {"prefix before the closing character", "@x*@y", 7, 0, 0, "x*y", {Attr(11), Attr(11), W}, 3},
      // One pass over the visible text: "*%@" goes, the leading "%" stays.
      {"three prefix characters", "%*%@x@", 7, 0, 0, "%x", {W, Attr(3, 0, true)}, 3},
  };
  for (const PaintCase& c : cases) {
    SCOPED_TRACE(c.name);
    CodedDoor f;
    f.Print(c.text, c.fg, c.bg, c.blink);
    platform::ScreenModel screen = f.CallerScreen();
    EXPECT_EQ(screen.Text(1, 1, static_cast<int>(c.shown.size()) + 1), c.shown + " ");
    for (std::size_t i = 0; i < c.attrs.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "column " << i + 1);
      EXPECT_EQ(screen.At(1, static_cast<int>(i) + 1).attr, c.attrs[i]);
    }
    EXPECT_EQ(f.session.cursorCol, c.endCol);
  }
}

TEST(ColourCodes, WithoutAnsiOnlyTheVisibleTextIsSent) {
  struct Case {
    std::string text, sent;
  } cases[] = {
      {" Press (%}ENTER}) to Continue ", " Press (ENTER) to Continue "},
      {"a@b", "a@b"},
      {"*@x@ and %*{y{", "x and y"},
      {"{a@b@c{", "abc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    CodedDoor f;
    f.session.ansiMode = 0;
    f.Print(c.text);
    EXPECT_EQ(f.Sent(), c.sent);
  }
}

TEST(ColourCodes, ColourOffSendsTheVisibleTextPositioned) {
  CodedDoor f;
  f.session.colourMode = 0;
  f.Print("a{b{c");
  EXPECT_EQ(f.Sent(), E + "[1;1fabc" + E + "[0m");
}

TEST(ColourCodes, CentresOnTheVisibleText) {
  CodedDoor f;
  DisplayText(f.door, std::string_view(" Press (%}ENTER}) to Continue "), 12, 0, 0, 0, 23, 1, 0, 1, 0, 1);
  // 80 - 27 = 53, halved and rounded down.
  EXPECT_EQ(f.CallerScreen().Text(23, 26, 27), " Press (ENTER) to Continue ");
  EXPECT_EQ(f.session.cursorCol, 53);
}

TEST(ColourCodes, OffByDefaultAndForRawEcho) {
  CodedDoor f;
  DisplayText(f.door, std::string_view("{a{"), 7, 0, 0, 0, 1, 1, 0, 0, 0, 0);
  EXPECT_EQ(f.CallerScreen().Text(1, 1, 3), "{a{");
  f.TakeSent();
  f.session.rawEcho = 1;
  f.Print("{a{");
  EXPECT_EQ(f.Sent(), E + "[1;1f" + E + "[0;37;40m{a{" + E + "[0m");
}

}  // namespace
