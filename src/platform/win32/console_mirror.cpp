#include "platform/win32/console_mirror.h"

#include <vector>

#include "platform/cp437.h"

namespace platform::win32 {

void ConsoleMirror::Present(const ScreenModel& screen) {
  if (!console_.entered()) return;
  if (console_.virtualTerminal()) {
    console_.Write(frame_.Render(screen));
  } else {
    PresentCells(screen);
  }
}

void ConsoleMirror::PresentCells(const ScreenModel& screen) {
  std::vector<CHAR_INFO> cells(static_cast<std::size_t>(ScreenModel::kRows * ScreenModel::kCols));
  for (int row = 1; row <= ScreenModel::kRows; ++row) {
    for (int col = 1; col <= ScreenModel::kCols; ++col) {
      Cell cell = screen.At(row, col);
      CHAR_INFO& out = cells[static_cast<std::size_t>((row - 1) * ScreenModel::kCols + (col - 1))];
      const char32_t ch = Cp437ToUnicode(cell.ch);  // byte 0 is a blank
      out.Char.UnicodeChar = static_cast<WCHAR>(ch <= 0xFFFF ? ch : U'?');
      // Blink (bit 7) shows as a bright background, as on a PC screen without blinking.
      out.Attributes = cell.attr;
    }
  }
  SMALL_RECT area{0, 0, ScreenModel::kCols - 1, ScreenModel::kRows - 1};
  ::WriteConsoleOutputW(console_.screen(), cells.data(), COORD{ScreenModel::kCols, ScreenModel::kRows}, COORD{0, 0},
                        &area);
  ::SetConsoleCursorPosition(console_.screen(), COORD{static_cast<SHORT>(screen.cursorCol() - 1),
                                                      static_cast<SHORT>(screen.cursorRow() - 1)});
  CONSOLE_CURSOR_INFO cursor{25, screen.cursorVisible() ? TRUE : FALSE};
  ::SetConsoleCursorInfo(console_.screen(), &cursor);
}

void ConsoleMirror::Beep() {
  if (console_.entered() && console_.virtualTerminal()) {
    console_.Write("\a");
  } else {
    ::MessageBeep(0xFFFFFFFF);
  }
}

}  // namespace platform::win32
