// The bytes that bring a terminal (a sysop's terminal, a Windows console in
// virtual-terminal mode) from showing one frame of the local console's 80x25
// model to showing the next: only the cells that changed, each as the Unicode
// character of its code page 437 byte in UTF-8 (byte 0 shows as a blank), PC
// attributes as SGR colours, the cursor's place and visibility. Pure code, so
// tests can look at what a change costs and play the bytes back into a model.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/screen_model.h"

namespace platform {

class VtRenderer {
 public:
  // The next frame redraws every cell; with clear, it blanks the terminal first
  // (after a resize, or on a console whose contents are not known).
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

// The SGR sequence for a PC attribute: the bright foregrounds as 90-97 (a
// colour of their own, where 1 would also make some terminals draw bold),
// blink as 5.
std::string SgrFor(std::uint8_t attr);

}  // namespace platform
