// Shows the local console's 80x25 model on the sysop's terminal: CP437 as the
// matching Unicode characters, PC attributes as SGR colours, the cursor's
// place and visibility. Each frame sends only the cells that changed since the
// one before, so echoing a key costs a few bytes.
#pragma once

#include <array>
#include <string>

#include "platform/local_console.h"
#include "platform/posix/sysop_terminal.h"

namespace platform::posix {

// The bytes that turn a terminal showing `before` into one showing `after`.
// Pure, so tests can look at what a change costs. Keeps its idea of the
// terminal's cursor and colours between frames.
class FrameDiff {
 public:
  // The next frame redraws every cell; with clear, it blanks the terminal first
  // (after a resize, the terminal may show anything around the 80x25 area).
  void Invalidate(bool clear = false) {
    valid_ = false;
    clear_ = clear;
  }
  // How many rows the terminal has (0: not known, taken as 25). With fewer than
  // 25, the model's last row (the status row with the minutes left, or the
  // function keys) is shown on the terminal's last row, the rows between are
  // left out, and the next frame redraws everything.
  void SetTerminalRows(int rows);
  std::string Render(const ScreenModel& screen);

 private:
  // The terminal row showing a row of the model; 0 when it is not shown.
  int TerminalRow(int row) const;
  void MoveTo(std::string& out, int row, int col);
  void Attribute(std::string& out, std::uint8_t attr);

  bool valid_ = false;
  bool clear_ = false;
  std::array<Cell, ScreenModel::kRows * ScreenModel::kCols> shown_{};
  int shownRow_ = 0;  // where the terminal's cursor is; 0 = not known
  int shownCol_ = 0;
  int shownAttr_ = -1;  // -1 = not known
  bool shownVisible_ = true;
  int terminalRows_ = ScreenModel::kRows;
};

class TerminalMirror : public ConsoleMirror {
 public:
  explicit TerminalMirror(SysopTerminal& terminal) : terminal_(terminal) {}

  void Present(const ScreenModel& screen) override;
  void Beep() override;
  // After the terminal was used for something else (a shell): redraw it all.
  void Invalidate() {
    diff_.Invalidate();
    sized_ = false;
  }
  // After the terminal changed size: blank it and redraw it all.
  void Redraw(const ScreenModel& screen) {
    diff_.Invalidate(true);
    sized_ = false;
    Present(screen);
  }

 private:
  SysopTerminal& terminal_;
  FrameDiff diff_;
  bool sized_ = false;  // the terminal's rows were asked since the last change
};

// The SGR sequence for a PC attribute: bright colours as 90-97, blink as 5.
std::string SgrFor(std::uint8_t attr);

}  // namespace platform::posix
