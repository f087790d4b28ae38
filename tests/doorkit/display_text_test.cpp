// Screen output on the fake line and the local screen: DisplayText's bytes and
// cursor, ColourSequence, ClearScreen and NewLines.
#include "doorkit/display_text.h"

#include <gtest/gtest.h>

#include <string>

#include "doorkit/door_startup.h"
#include "doorkit/serial_port.h"
#include "doorkit/session_over.h"
#include "support/door_fixture.h"

namespace {

using lintrove::ColourSequence;
using lintrove::DisplayText;
using testsupport::Attr;
using testsupport::DoorFixture;

const std::string E = "\x1b";

// The remote ANSI caller without the local screen (ClearScreen would redraw the
// sysop's status lines, which these tests do not look at).
struct RemoteDoor : DoorFixture {
  RemoteDoor() {
    PresetRemoteAnsi();
    session.localDisplay = 0;
  }
};

TEST(ColourSequence, MapsPcColoursToAnsi) {
  const char* kForeground[16] = {"[0;30;", "[0;34;", "[0;32;", "[0;36;", "[0;31;", "[0;35;", "[0;33;", "[0;37;",
                                 "[1;30;", "[1;34;", "[1;32;", "[1;36;", "[1;31;", "[1;35;", "[1;33;", "[1;37;"};
  const char* kBackground[8] = {"40m", "44m", "42m", "46m", "41m", "45m", "43m", "47m"};
  RemoteDoor f;
  for (std::int16_t fg = 0; fg < 16; ++fg) {
    for (std::int16_t bg = 0; bg < 8; ++bg) {
      SCOPED_TRACE(testing::Message() << fg << " on " << bg);
      std::string fgPart;
      std::string bgPart;
      ColourSequence(f.door, fg, bg, fgPart, bgPart);
      EXPECT_EQ(fgPart, E + kForeground[fg]);
      EXPECT_EQ(bgPart, kBackground[bg]);
    }
  }
}

TEST(ColourSequence, OutOfRangeValuesAndColourOff) {
  struct Case {
    std::int16_t colourMode, fg, bg;
    std::string expected;
  } cases[] = {
      {-1, 16, 8, E + "[1;37;40m"},   {-1, -1, -1, E + "[1;37;40m"}, {-1, 3, 7, E + "[0;36;47m"},
      {-1, 14, 0, E + "[1;33;40m"},   {0, 3, 7, E + "[1;37;40m"},    {0, 0, 4, E + "[1;37;40m"},
      {1, 3, 7, E + "[0;36;47m"},  // only exactly 0 switches colour off
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "colourMode " << c.colourMode << ", " << c.fg << " on " << c.bg);
    RemoteDoor f;
    f.session.colourMode = c.colourMode;
    EXPECT_EQ(ColourSequence(f.door, c.fg, c.bg), c.expected);
  }
}

// One DisplayText call: the switches, the arguments, what the line gets and
// where the kit cursor ends.
struct OutputCase {
  const char* name;
  std::int16_t ansiMode, colourMode, localMode;
  std::int16_t startRow, startCol;
  std::string text;
  std::int16_t fg, bg, blink, beep, row, col, newLine, centre;
  std::string sent;
  std::int16_t endRow, endCol;
};

TEST(DisplayText, SendsExactBytesAndMovesTheCursor) {
  const std::string text10 = "0123456789";
  const std::string text80(80, 'x');
  const std::string text81(81, 'y');
  const OutputCase cases[] = {
      {"positioned with new line", -1, -1, 0, 1, 1, "Hello", 14, 0, 0, 0, 5, 10, 1, 0,
       E + "[5;10f" + E + "[1;33;40mHello" + E + "[0m\r\n", 6, 1},
      {"no ANSI: plain text", 0, -1, 0, 1, 1, "Hello", 14, 0, 0, 0, 5, 10, 1, 0, "Hello\r\n", 6, 1},
      {"no colour: positioning only", -1, 0, 0, 1, 1, "Hello", 14, 0, 0, 0, 5, 10, 1, 0,
       E + "[5;10fHello" + E + "[0m\r\n", 6, 1},
      {"colour mode 1 is not colour", -1, 1, 0, 1, 1, "Hi", 14, 0, 0, 0, 2, 3, 0, 0, E + "[2;3fHi" + E + "[0m", 2, 5},
      {"local mode sends nothing", -1, -1, -1, 1, 1, "Hello", 14, 0, 0, 1, 5, 10, 1, 0, "", 6, 1},
      {"row above 23 is 23", -1, -1, 0, 1, 1, "A", 7, 0, 0, 0, 30, 2, 0, 0, E + "[23;2f" + E + "[0;37;40mA" + E + "[0m",
       23, 3},
      {"negative row and column clamp to 1", -1, -1, 0, 1, 1, "A", 7, 0, 0, 0, -4, -9, 0, 0,
       E + "[1;1f" + E + "[0;37;40mA" + E + "[0m", 1, 2},
      {"column stops at 80", -1, -1, 0, 4, 75, text10, 15, 0, 0, 0, 0, 0, 0, 0,
       E + "[4;75f" + E + "[1;37;40m" + text10 + E + "[0m", 4, 80},
      {"kit cursor out of range is clamped", -1, -1, 0, 40, 99, "B", 15, 0, 0, 0, 0, 0, 0, 0,
       E + "[23;80f" + E + "[1;37;40mB" + E + "[0m", 23, 80},
      {"centred 10 characters start at 35", -1, -1, 0, 3, 7, text10, 15, 0, 0, 0, 0, 0, 0, 1,
       E + "[3;35f" + E + "[1;37;40m" + text10 + E + "[0m", 3, 45},
      {"centred 79 characters start at 1", -1, -1, 0, 3, 7, std::string(79, 'z'), 15, 0, 0, 0, 0, 0, 0, 1,
       E + "[3;1f" + E + "[1;37;40m" + std::string(79, 'z') + E + "[0m", 3, 80},
      {"centred 80 characters start at 1", -1, -1, 0, 3, 7, text80, 15, 0, 0, 0, 0, 0, 0, 1,
       E + "[3;1f" + E + "[1;37;40m" + text80 + E + "[0m", 3, 80},
      {"81 characters are not centred", -1, -1, 0, 3, 7, text81, 15, 0, 0, 0, 0, 0, 0, 1,
       E + "[3;7f" + E + "[1;37;40m" + text81 + E + "[0m", 3, 80},
      {"centre 2 is no centring", -1, -1, 0, 3, 7, text10, 15, 0, 0, 0, 0, 0, 0, 2,
       E + "[3;7f" + E + "[1;37;40m" + text10 + E + "[0m", 3, 17},
      {"beep after the text", -1, -1, 0, 1, 1, "Hi", 12, 0, 0, 1, 0, 0, 0, 0,
       E + "[1;1f" + E + "[1;31;40mHi" + E + "[0m\a", 1, 3},
      {"beep without ANSI", 0, -1, 0, 1, 1, "Hi", 12, 0, 0, 1, 0, 0, 0, 0, "Hi\a", 1, 3},
      {"dark colour blinks in place", -1, -1, 0, 1, 1, "x", 3, 7, 1, 0, 0, 0, 0, 0,
       E + "[1;1f" + E + "[5;36;47mx" + E + "[0m", 1, 2},
      {"bright colour blinks with a second sequence", -1, -1, 0, 1, 1, "x", 11, 0, 1, 0, 0, 0, 0, 0,
       E + "[1;1f" + E + "[1;36;40m" + E + "[5;36;40mx" + E + "[0m", 1, 2},
      {"empty text positions the cursor", -1, -1, 0, 1, 1, "", 15, 0, 0, 0, 9, 9, 0, 0,
       E + "[9;9f" + E + "[1;37;40m" + E + "[0m", 9, 9},
  };
  for (const OutputCase& c : cases) {
    SCOPED_TRACE(c.name);
    RemoteDoor f;
    f.session.ansiMode = c.ansiMode;
    f.session.colourMode = c.colourMode;
    f.session.localMode = c.localMode;
    f.session.cursorRow = c.startRow;
    f.session.cursorCol = c.startCol;
    DisplayText(f.door, std::string_view(c.text), c.fg, c.bg, c.blink, c.beep, c.row, c.col, c.newLine, c.centre, 0, 0);
    EXPECT_EQ(f.Sent(), c.sent);
    EXPECT_EQ(f.session.cursorRow, c.endRow);
    EXPECT_EQ(f.session.cursorCol, c.endCol);
  }
}

TEST(DisplayText, LocalScreenShowsWhatTheCallerSees) {
  DoorFixture f;
  f.PresetRemoteAnsi();
  DisplayText(f.door, std::string_view("Hello"), 14, 1, 0, 1, 5, 10, 0, 0, 0, 0);
  DisplayText(f.door, std::string_view("there"), 3, 0, 1, 0, 0, 0, 0, 0, 0, 0);
  platform::ScreenModel caller = f.CallerScreen();
  for (int col = 1; col <= 80; ++col) {
    SCOPED_TRACE(col);
    EXPECT_EQ(f.LocalScreen().At(5, col), caller.At(5, col));
  }
  EXPECT_EQ(caller.Text(5, 10, 10), "Hellothere");
  EXPECT_EQ(caller.At(5, 10).attr, Attr(14, 1));
  EXPECT_EQ(caller.At(5, 15).attr, Attr(3, 0, true));
  // The bell reaches the caller only; the local text attribute is back to 15 on 0.
  EXPECT_EQ(caller.bellCount(), 1);
  EXPECT_EQ(f.LocalScreen().bellCount(), 0);
  EXPECT_EQ(f.LocalScreen().attribute(), 0x0F);
}

TEST(DisplayText, WithoutAnsiTheLocalScreenStillPlacesTheText) {
  DoorFixture f;
  f.PresetRemoteAnsi();
  f.session.ansiMode = 0;
  DisplayText(f.door, std::string_view("Hello"), 14, 0, 0, 0, 5, 10, 1, 0, 0, 0);
  EXPECT_EQ(f.Sent(), "Hello\r\n");
  EXPECT_EQ(f.LocalScreen().Text(5, 10, 5), "Hello");
}

TEST(DisplayText, LocalDisplayOffLeavesTheLocalScreenAlone) {
  RemoteDoor f;
  DisplayText(f.door, std::string_view("Hello"), 14, 0, 0, 0, 5, 10, 0, 0, 0, 0);
  EXPECT_EQ(f.LocalScreen().Text(5, 10, 5), "     ");
  EXPECT_EQ(f.CallerScreen().Text(5, 10, 5), "Hello");
}

TEST(DisplayText, ConvertsCaseInTheCallersTextOnly) {
  struct Case {
    std::int16_t caseMode;
    std::string shown;
  } cases[] = {{1, "MIXED CASE 42"}, {-1, "mixed case 42"}, {0, "MiXed Case 42"}, {2, "MiXed Case 42"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caseMode);
    RemoteDoor f;
    f.session.ansiMode = 0;
    std::string text = "MiXed Case 42";
    DisplayText(f.door, text, 15, 0, 0, 0, 0, 0, 0, 0, c.caseMode, 0);
    EXPECT_EQ(f.Sent(), c.shown);
    EXPECT_EQ(text, c.caseMode == 1 || c.caseMode == -1 ? c.shown : "MiXed Case 42");
    const std::string kept = "MiXed Case 42";
    DisplayText(f.door, std::string_view(kept), 15, 0, 0, 0, 0, 0, 0, 0, c.caseMode, 0);
    EXPECT_EQ(kept, "MiXed Case 42");
  }
}

TEST(DisplayText, ShowPassesTheStyle) {
  RemoteDoor f;
  lintrove::Show(f.door, "ab", {.foreground = 12, .background = 1, .row = 4, .column = 6, .newLine = true});
  EXPECT_EQ(f.Sent(), E + "[4;6f" + E + "[1;31;44mab" + E + "[0m\r\n");
  f.TakeSent();
  lintrove::Show(f.door, "0123456789", {.foreground = 7, .centre = true, .colourCodes = true});
  EXPECT_EQ(f.Sent(), E + "[5;35f" + E + "[0;37;40m0123456789" + E + "[0m");
}

TEST(DisplayText, RawEchoLastsOneCall) {
  RemoteDoor f;
  f.session.ansiMode = 0;
  f.session.rawEcho = 1;
  DisplayText(f.door, std::string_view("{a{"), 15, 0, 0, 0, 0, 0, 0, 0, 0, 1);
  EXPECT_EQ(f.session.rawEcho, 0);
  DisplayText(f.door, std::string_view("{a{"), 15, 0, 0, 0, 0, 0, 0, 0, 0, 1);
  EXPECT_EQ(f.Sent(), "{a{a");
}

TEST(NewLines, SendsLineEndsAndStopsAtRow23) {
  struct Case {
    const char* name;
    std::int16_t localMode, startRow, count;
    std::string inputText;
    std::string sent;
    std::int16_t endRow, endCol;
  } cases[] = {
      {"one line", 0, 5, 1, "", "\r\n", 6, 1},
      {"two at row 22 add one at the bottom", 0, 22, 2, "", "\r\n\r\n\r\n", 23, 1},
      {"no extra after a lone ENTER", 0, 22, 2, "\r", "\r\n\r\n", 23, 1},
      {"extra after other input", 0, 23, 1, "\r\n", "\r\n\r\n", 23, 1},
      {"zero does nothing", 0, 5, 0, "", "", 5, 42},
      {"negative does nothing", 0, 5, -3, "", "", 5, 42},
      {"local mode sends no line ends", -1, 5, 2, "", "", 7, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RemoteDoor f;
    f.session.localMode = c.localMode;
    f.session.cursorRow = c.startRow;
    f.session.cursorCol = 42;
    f.session.inputText = c.inputText;
    lintrove::NewLines(f.door, c.count);
    EXPECT_EQ(f.Sent(), c.sent);
    EXPECT_EQ(f.session.cursorRow, c.endRow);
    EXPECT_EQ(f.session.cursorCol, c.endCol);
  }
}

TEST(NewLines, ScrollsTheLocalTextAreaAtTheBottom) {
  DoorFixture f;
  f.PresetRemoteAnsi();
  DisplayText(f.door, std::string_view("top"), 15, 0, 0, 0, 2, 1, 0, 0, 0, 0);
  DisplayText(f.door, std::string_view("last"), 15, 0, 0, 0, 23, 1, 1, 0, 0, 0);
  EXPECT_EQ(f.session.cursorRow, 23);
  EXPECT_EQ(f.LocalScreen().Text(1, 1, 3), "top");
  EXPECT_EQ(f.LocalScreen().Text(22, 1, 4), "last");
  EXPECT_EQ(f.LocalScreen().cursorRow(), 23);
}

TEST(ClearScreen, NormalisesTheBackgroundInTheCallersVariable) {
  struct Case {
    std::int16_t given, kept;
    std::string sequence;
  } cases[] = {
      {0, 0, "[1;37;40m"},  {7, 7, "[1;37;47m"},  {8, 0, "[1;37;40m"},   {12, 4, "[1;37;41m"},
      {15, 7, "[1;37;47m"}, {16, 0, "[1;37;40m"}, {23, 7, "[1;37;47m"},  {24, 0, "[1;37;40m"},
      {31, 7, "[1;37;47m"}, {32, 0, "[1;37;40m"}, {500, 0, "[1;37;40m"}, {-3, -3, "[1;37;40m"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    RemoteDoor f;
    f.session.cursorRow = 9;
    f.session.cursorCol = 9;
    std::int16_t background = c.given;
    lintrove::ClearScreen(f.door, background);
    EXPECT_EQ(background, c.kept);
    EXPECT_EQ(f.Sent(), E + c.sequence + E + "[2J");
    EXPECT_EQ(f.session.cursorRow, 1);
    EXPECT_EQ(f.session.cursorCol, 1);
  }
}

TEST(ClearScreen, FormFeedWithoutAnsiAndNothingWhenLocal) {
  RemoteDoor plain;
  plain.session.ansiMode = 0;
  lintrove::ClearScreen(plain.door);
  EXPECT_EQ(plain.Sent(), "\f");

  RemoteDoor local;
  local.session.localMode = -1;
  lintrove::ClearScreen(local.door);
  EXPECT_EQ(local.Sent(), "");
}

TEST(ClearScreen, ColourOffClearsInWhiteOnBlack) {
  RemoteDoor f;
  f.session.colourMode = 0;
  std::int16_t background = 4;
  lintrove::ClearScreen(f.door, background);
  EXPECT_EQ(f.Sent(), E + "[1;37;40m" + E + "[2J");
}

}  // namespace

namespace {

TEST(ClearScreen, LocalScreenIsClearedAndTheStatusLinesRedrawn) {
  DoorFixture f;
  f.PresetRemoteAnsi();
  f.session.userFullName = "Ann Caller";
  DisplayText(f.door, std::string_view("old text"), 7, 0, 0, 0, 12, 5, 0, 0, 0, 0);
  f.fake.console.PutText(24, 1, std::string(80, '#'), 0x07);
  std::int16_t background = 1;
  lintrove::ClearScreen(f.door, background);
  EXPECT_EQ(f.LocalScreen().Text(12, 5, 8), "        ");
  EXPECT_EQ(f.LocalScreen().At(12, 5).attr, Attr(15, 1));
  EXPECT_NE(f.LocalScreen().RowText(24), std::string(80, '#'));
  EXPECT_NE(f.LocalScreen().RowText(24).find("Ann Caller"), std::string::npos);
  EXPECT_EQ(f.CallerScreen().At(12, 5).attr, Attr(15, 1));
}

TEST(ClearScreen, PlainLocalScreenIsClearedWithoutAnsi) {
  DoorFixture f;
  f.PresetLocal();
  f.session.ansiMode = 0;
  DisplayText(f.door, std::string_view("old text"), 7, 0, 0, 0, 12, 5, 0, 0, 0, 0);
  lintrove::ClearScreen(f.door);
  EXPECT_EQ(f.LocalScreen().Text(12, 5, 8), "        ");
  EXPECT_EQ(f.Sent(), "");
}

}  // namespace

namespace {

TEST(DisplayText, CarrierLostDuringASendIsActedUponAfterIt) {
  RemoteDoor f;
  int runs = 0;
  std::int16_t rowWhenHandled = 0;
  lintrove::SetCarrierLossHandler(f.door, [&] {
    ++runs;
    rowWhenHandled = f.session.cursorRow;
  });
  lintrove::SetCarrierWatch(f.door, true);
  f.fake.line.LoseCarrier();
  DisplayText(f.door, std::string_view("Hello"), 14, 0, 0, 0, 5, 10, 1, 0, 0, 0);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(f.Sent(), "");
  // The new line after the text still ran before the event was handled.
  EXPECT_EQ(rowWhenHandled, 6);
}

TEST(DisplayText, LostCarrierEndsTheSessionThroughTheKitsHandler) {
  RemoteDoor f;
  f.session.commandLine = "LOCAL";  // the session end's quiet path: no drop file
  lintrove::SetCarrierLossHandler(f.door, [&f] { lintrove::HandleCarrierLoss(f.door); });
  lintrove::SetCarrierWatch(f.door, true);
  f.fake.line.LoseCarrier();
  EXPECT_THROW(DisplayText(f.door, std::string_view("Hello"), 14, 0, 0, 0, 5, 10, 0, 0, 0, 0), lintrove::SessionOver);
}

}  // namespace
