// The terminal renderer of the local console's model: what each change costs,
// and a terminal playing the frames back shows the model.
#include "platform/vt_renderer.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/utf8_filter.h"

namespace platform {
namespace {

TEST(SgrFor, GivesPcColoursAsTerminalColours) {
  struct Case {
    std::uint8_t attr;
    const char* sgr;
  };
  const Case cases[] = {
      {0x07, "\x1b[0;37;40m"},    // light grey on black
      {0x0E, "\x1b[0;93;40m"},    // yellow: bright brown
      {0x08, "\x1b[0;90;40m"},    // dark grey
      {0x70, "\x1b[0;30;47m"},    // black on white (the status line)
      {0x4E, "\x1b[0;93;41m"},    // yellow on red
      {0x9F, "\x1b[0;5;97;44m"},  // blinking bright white on blue
      {0x13, "\x1b[0;36;44m"},    // cyan on blue: PC order differs from ANSI order
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.attr));
    EXPECT_EQ(SgrFor(c.attr), c.sgr);
  }
}

TEST(VtRenderer, FirstFrameDrawsEveryCellWithCodePageCharactersAsUnicode) {
  ScreenModel screen;
  screen.PutText(1, 1, "\xc9\xcd\xbb", 0x1F);
  screen.PutText(25, 80, "\x18", 0x70);
  VtRenderer diff;
  std::string frame = diff.Render(screen);
  EXPECT_NE(frame.find("\x1b[1;1H\x1b[0;97;44m\xe2\x95\x94\xe2\x95\x90\xe2\x95\x97"), std::string::npos);
  EXPECT_NE(frame.find("\x1b[0;30;47m\xe2\x86\x91"), std::string::npos);  // the up arrow at 25,80
  EXPECT_GE(frame.size(), static_cast<std::size_t>(ScreenModel::kRows * ScreenModel::kCols));
}

TEST(VtRenderer, UnchangedScreenCostsNothing) {
  ScreenModel screen;
  screen.Write("\x1b[5;10fSome text");
  VtRenderer diff;
  diff.Render(screen);
  EXPECT_EQ(diff.Render(screen), "");
}

TEST(VtRenderer, EchoedKeyAtTheCursorCostsOneCharacter) {
  ScreenModel screen;
  VtRenderer diff;
  diff.Render(screen);
  screen.Write("\x1b[10;20f\x1b[1;32;40mAnswer: ");
  EXPECT_EQ(diff.Render(screen), "\x1b[10;20H\x1b[0;92;40mAnswer: ");
  screen.Write("k");
  EXPECT_EQ(diff.Render(screen), "k");
  screen.Write("\x1b[1;33;40mz");
  EXPECT_EQ(diff.Render(screen), "\x1b[0;93;40mz");
}

TEST(VtRenderer, ChangeAwayFromTheCursorMovesThereAndBack) {
  ScreenModel screen;
  screen.SetCursor(10, 5);
  VtRenderer diff;
  diff.Render(screen);
  screen.PutText(24, 71, "42", 0x70);
  EXPECT_EQ(diff.Render(screen), "\x1b[24;71H\x1b[0;30;47m42\x1b[10;5H");
}

TEST(VtRenderer, LastColumnLeavesTheCursorPlaceUnknown) {
  ScreenModel screen;
  screen.SetCursor(3, 1);
  VtRenderer diff;
  diff.Render(screen);
  screen.PutText(2, 80, "x", 0x07);
  EXPECT_EQ(diff.Render(screen), "\x1b[2;80Hx\x1b[3;1H");
}

TEST(VtRenderer, CursorVisibilityIsMirrored) {
  ScreenModel screen;
  VtRenderer diff;
  diff.Render(screen);
  screen.SetCursorVisible(false);
  EXPECT_EQ(diff.Render(screen), "\x1b[?25l");
  screen.SetCursorVisible(true);
  screen.SetCursor(2, 2);
  EXPECT_EQ(diff.Render(screen), "\x1b[2;2H\x1b[?25h");
}

TEST(VtRenderer, InvalidateRedrawsEverything) {
  ScreenModel screen;
  VtRenderer diff;
  std::size_t first = diff.Render(screen).size();
  diff.Invalidate();
  EXPECT_EQ(diff.Render(screen).size(), first);
}

TEST(VtRenderer, RedrawAfterAResizeBlanksTheTerminalFirst) {
  ScreenModel screen;
  screen.PutText(3, 3, "kept", 0x07);
  VtRenderer diff;
  diff.Render(screen);
  diff.Invalidate(true);
  std::string frame = diff.Render(screen);
  EXPECT_EQ(frame.rfind("\x1b[0m\x1b[2J", 0), 0u);
  EXPECT_NE(frame.find("kept"), std::string::npos);
  // Only that one frame clears.
  diff.Invalidate();
  EXPECT_EQ(diff.Render(screen).find("\x1b[2J"), std::string::npos);
}

// Many terminals have 24 rows: the status line of row 25 (the minutes left,
// and the function keys on the help line) takes the last row there, row 24 is
// not shown, and nothing is sent below the last row, where a terminal would
// put it over row 24.
TEST(VtRenderer, ATerminalOfFewerRowsShowsTheLastStatusRowOnItsLastRow) {
  ScreenModel screen;
  screen.PutText(23, 1, "door row 23", 0x07);
  screen.PutText(24, 1, "status row 24", 0x70);
  screen.PutText(25, 1, "status row 25", 0x70);
  screen.SetCursor(12, 17);
  VtRenderer diff;
  diff.SetTerminalRows(24);
  std::string frame = diff.Render(screen);
  EXPECT_NE(frame.find("door row 23"), std::string::npos);
  EXPECT_NE(frame.find("\x1b[24;1H\x1b[0;30;47mstatus row 25"), std::string::npos);
  EXPECT_EQ(frame.find("status row 24"), std::string::npos);
  EXPECT_EQ(frame.find("\x1b[25;"), std::string::npos);
  EXPECT_NE(frame.find("\x1b[12;17H"), std::string::npos);
  // A change on the hidden row costs nothing; one on row 25 lands on row 24.
  screen.PutText(24, 1, "hidden", 0x70);
  EXPECT_EQ(diff.Render(screen), "");
  screen.PutText(25, 71, "42", 0x70);
  EXPECT_EQ(diff.Render(screen), "\x1b[24;71H\x1b[0;30;47m42\x1b[12;17H");
  // Grown back to 25 rows: blanked and drawn whole, row for row.
  diff.SetTerminalRows(25);
  frame = diff.Render(screen);
  EXPECT_EQ(frame.rfind("\x1b[0m\x1b[2J", 0), 0u);
  EXPECT_NE(frame.find("\x1b[24;1H\x1b[0;30;47mhidden"), std::string::npos);
  EXPECT_NE(frame.find("\x1b[25;1H"), std::string::npos);
}

// What a console shows after the frames, read back as code page 437 cells.
class Console {
 public:
  Console() { shown_.SetTextArea(1, ScreenModel::kRows); }
  void Play(const std::string& utf8) {
    std::string cp437;
    std::string ignored;
    decoder_.Receive(utf8, cp437, ignored);
    shown_.Write(cp437);
  }
  const ScreenModel& shown() const { return shown_; }

 private:
  Utf8Filter decoder_;
  ScreenModel shown_;
};

void ExpectSameCells(const ScreenModel& a, const ScreenModel& b) {
  for (int row = 1; row <= ScreenModel::kRows; ++row) {
    for (int col = 1; col <= ScreenModel::kCols; ++col) {
      ASSERT_EQ(a.At(row, col), b.At(row, col)) << "row " << row << " column " << col;
    }
  }
}

TEST(VtRenderer, AConsolePlayingTheFramesShowsTheModel) {
  ScreenModel model;
  VtRenderer frame;
  Console console;
  // Every attribute once, and the code page's printable characters (its
  // control bytes would act on the model that reads the frames back).
  for (int i = 0; i < 256; ++i) {
    int ch = 32 + i % 224;
    if (ch == 127) ch = '?';
    model.PutText(1 + i / 80, 1 + i % 80, std::string(1, static_cast<char>(ch)), static_cast<std::uint8_t>(i));
  }
  model.PutText(25, 1, std::string(80, '\xdb'), 0x1E);  // the last row, to the last column
  model.SetCursor(12, 40);
  console.Play(frame.Render(model));
  ExpectSameCells(console.shown(), model);
  EXPECT_EQ(console.shown().cursorRow(), 12);
  EXPECT_EQ(console.shown().cursorCol(), 40);

  // A change draws only what changed, and the console still matches.
  model.PutText(10, 5, "Hello", 0x4F);
  const std::string change = frame.Render(model);
  EXPECT_LT(change.size(), 80u);
  console.Play(change);
  ExpectSameCells(console.shown(), model);
}

TEST(VtRenderer, AnUnchangedScreenSendsNoCellsAndInvalidateRedrawsAll) {
  ScreenModel model;
  model.PutText(3, 3, "abc", 0x07);
  VtRenderer frame;
  const std::string first = frame.Render(model);
  const std::string again = frame.Render(model);
  EXPECT_EQ(again.find("abc"), std::string::npos);
  EXPECT_EQ(again.find("\x1b[2J"), std::string::npos);
  frame.Invalidate(true);
  const std::string redraw = frame.Render(model);
  EXPECT_NE(redraw.find("\x1b[2J"), std::string::npos);
  EXPECT_EQ(redraw.size(), first.size() + std::string("\x1b[0m\x1b[2J").size());
}

TEST(VtRenderer, CursorVisibilityFollowsTheModel) {
  ScreenModel model;
  VtRenderer frame;
  model.SetCursorVisible(false);
  const std::string hidden = frame.Render(model);
  EXPECT_EQ(hidden.find("\x1b[?25h"), std::string::npos);
  model.SetCursorVisible(true);
  const std::string shown = frame.Render(model);
  EXPECT_NE(shown.rfind("\x1b[?25h"), std::string::npos);
}

// Byte 0 in a cell is a blank on the terminal, as on a PC screen: a NUL sent
// would leave the terminal's cursor behind the model's.
TEST(VtRenderer, ByteZeroShowsAsABlank) {
  ScreenModel model;
  VtRenderer frame;
  frame.Render(model);
  model.PutText(4, 10, std::string("a\0b", 3), 0x07);
  EXPECT_EQ(frame.Render(model), std::string("\x1b[4;10Ha b\x1b[1;1H"));
}

}  // namespace
}  // namespace platform
