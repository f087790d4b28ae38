#include "platform/win32/vt_frame.h"

#include "platform/cp437.h"

namespace platform::win32 {

std::string VtAttribute(std::uint8_t attr) {
  // PC colour order (blue first) to ANSI order (red first).
  static constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  std::string sgr = "\x1b[0";
  if ((attr & 0x08) != 0) sgr += ";1";
  if ((attr & 0x80) != 0) sgr += ";5";
  sgr += ";3" + std::to_string(kAnsi[attr & 0x07]);
  sgr += ";4" + std::to_string(kAnsi[(attr >> 4) & 0x07]) + "m";
  return sgr;
}

void VtFrame::MoveTo(std::string& out, int row, int col) {
  if (row == row_ && col == col_) return;
  out += "\x1b[" + std::to_string(row) + ";" + std::to_string(col) + "H";
  row_ = row;
  col_ = col;
}

void VtFrame::Attribute(std::string& out, std::uint8_t attr) {
  if (attr_ == attr) return;
  out += VtAttribute(attr);
  attr_ = attr;
}

std::string VtFrame::Render(const ScreenModel& screen) {
  std::string out;
  if (!valid_) {
    out += "\x1b[0m\x1b[2J";
    attr_ = -1;
    row_ = 0;
    col_ = 0;
  }
  if (visible_) out += "\x1b[?25l";  // no cursor flying about while cells are drawn
  for (int row = 1; row <= ScreenModel::kRows; ++row) {
    for (int col = 1; col <= ScreenModel::kCols; ++col) {
      Cell cell = screen.At(row, col);
      Cell& shown = shown_[static_cast<std::size_t>((row - 1) * ScreenModel::kCols + (col - 1))];
      if (valid_ && cell == shown) continue;
      MoveTo(out, row, col);
      Attribute(out, cell.attr);
      AppendUtf8(out, cell.ch == 0 ? U' ' : Cp437ToUnicode(cell.ch));
      shown = cell;
      col_ = col < ScreenModel::kCols ? col + 1 : 0;  // past column 80 the place is not known
    }
  }
  valid_ = true;
  MoveTo(out, screen.cursorRow(), screen.cursorCol());
  visible_ = screen.cursorVisible();
  if (visible_) out += "\x1b[?25h";
  return out;
}

}  // namespace platform::win32
