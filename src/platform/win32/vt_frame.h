// The bytes that bring a virtual-terminal console from showing one 80x25 frame
// to showing the next: only the cells that changed, each as its Unicode
// character in UTF-8, PC attributes as SGR (bright foreground as 1, blink as
// 5), the cursor's place and visibility. Pure code, so a test can play the
// bytes into a screen model and compare.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/screen_model.h"

namespace platform::win32 {

class VtFrame {
 public:
  // The next frame redraws every cell, after clearing the screen.
  void Invalidate() { valid_ = false; }
  std::string Render(const ScreenModel& screen);

 private:
  void MoveTo(std::string& out, int row, int col);
  void Attribute(std::string& out, std::uint8_t attr);

  bool valid_ = false;
  std::array<Cell, ScreenModel::kRows * ScreenModel::kCols> shown_{};
  int row_ = 0;  // where the console's cursor is; 0 = not known
  int col_ = 0;
  int attr_ = -1;  // -1 = not known
  bool visible_ = true;
};

// The SGR sequence for a PC attribute.
std::string VtAttribute(std::uint8_t attr);

}  // namespace platform::win32
