#include "platform/posix/terminal_mirror.h"

#include <gtest/gtest.h>

#include "platform/local_console.h"
#include "pty_pair.h"

namespace platform::posix {
namespace {

using testsupport::PtyPair;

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

TEST(FrameDiff, FirstFrameDrawsEveryCellWithCodePageCharactersAsUnicode) {
  ScreenModel screen;
  screen.PutText(1, 1, "\xc9\xcd\xbb", 0x1F);
  screen.PutText(25, 80, "\x18", 0x70);
  FrameDiff diff;
  std::string frame = diff.Render(screen);
  EXPECT_NE(frame.find("\x1b[1;1H\x1b[0;97;44m\xe2\x95\x94\xe2\x95\x90\xe2\x95\x97"), std::string::npos);
  EXPECT_NE(frame.find("\x1b[0;30;47m\xe2\x86\x91"), std::string::npos);  // the up arrow at 25,80
  EXPECT_GE(frame.size(), static_cast<std::size_t>(ScreenModel::kRows * ScreenModel::kCols));
}

TEST(FrameDiff, UnchangedScreenCostsNothing) {
  ScreenModel screen;
  screen.Write("\x1b[5;10fSome text");
  FrameDiff diff;
  diff.Render(screen);
  EXPECT_EQ(diff.Render(screen), "");
}

TEST(FrameDiff, EchoedKeyAtTheCursorCostsOneCharacter) {
  ScreenModel screen;
  FrameDiff diff;
  diff.Render(screen);
  screen.Write("\x1b[10;20f\x1b[1;32;40mAnswer: ");
  EXPECT_EQ(diff.Render(screen), "\x1b[10;20H\x1b[0;92;40mAnswer: ");
  screen.Write("k");
  EXPECT_EQ(diff.Render(screen), "k");
  screen.Write("\x1b[1;33;40mz");
  EXPECT_EQ(diff.Render(screen), "\x1b[0;93;40mz");
}

TEST(FrameDiff, ChangeAwayFromTheCursorMovesThereAndBack) {
  ScreenModel screen;
  screen.SetCursor(10, 5);
  FrameDiff diff;
  diff.Render(screen);
  screen.PutText(24, 71, "42", 0x70);
  EXPECT_EQ(diff.Render(screen), "\x1b[24;71H\x1b[0;30;47m42\x1b[10;5H");
}

TEST(FrameDiff, LastColumnLeavesTheCursorPlaceUnknown) {
  ScreenModel screen;
  screen.SetCursor(3, 1);
  FrameDiff diff;
  diff.Render(screen);
  screen.PutText(2, 80, "x", 0x07);
  EXPECT_EQ(diff.Render(screen), "\x1b[2;80Hx\x1b[3;1H");
}

TEST(FrameDiff, CursorVisibilityIsMirrored) {
  ScreenModel screen;
  FrameDiff diff;
  diff.Render(screen);
  screen.SetCursorVisible(false);
  EXPECT_EQ(diff.Render(screen), "\x1b[?25l");
  screen.SetCursorVisible(true);
  screen.SetCursor(2, 2);
  EXPECT_EQ(diff.Render(screen), "\x1b[2;2H\x1b[?25h");
}

TEST(FrameDiff, InvalidateRedrawsEverything) {
  ScreenModel screen;
  FrameDiff diff;
  std::size_t first = diff.Render(screen).size();
  diff.Invalidate();
  EXPECT_EQ(diff.Render(screen).size(), first);
}

TEST(FrameDiff, RedrawAfterAResizeBlanksTheTerminalFirst) {
  ScreenModel screen;
  screen.PutText(3, 3, "kept", 0x07);
  FrameDiff diff;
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
TEST(FrameDiff, ATerminalOfFewerRowsShowsTheLastStatusRowOnItsLastRow) {
  ScreenModel screen;
  screen.PutText(23, 1, "door row 23", 0x07);
  screen.PutText(24, 1, "status row 24", 0x70);
  screen.PutText(25, 1, "status row 25", 0x70);
  screen.SetCursor(12, 17);
  FrameDiff diff;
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

TEST(TerminalMirror, WritesChangesToTheTerminalOnlyWhileItIsEntered) {
  PtyPair pty;
  ASSERT_TRUE(pty.ok());
  int slave = pty.OpenSlave();
  SysopTerminal terminal(slave, slave);
  TerminalMirror mirror(terminal);
  LocalConsole console(&mirror);
  ASSERT_TRUE(terminal.Enter());
  std::string entered = pty.ReadMasterUntil("\x1b[?1049h");
  EXPECT_NE(entered.find("\x1b[?1049h"), std::string::npos);
  pty.DrainMaster();

  console.Present();
  std::string frame = pty.ReadMaster(2000);
  frame += pty.DrainMaster();
  EXPECT_GE(frame.size(), 2000u);
  console.Write("A");
  EXPECT_EQ(pty.ReadMaster(1), "A");
  console.Beep();
  EXPECT_EQ(pty.ReadMaster(1), "\a");

  terminal.Leave();
  EXPECT_NE(pty.ReadMasterUntil(kLeaveScreen).find(std::string(kLeaveScreen)), std::string::npos);
  console.Write("hidden while away");
  EXPECT_EQ(pty.DrainMaster(), "");
}

}  // namespace
}  // namespace platform::posix
