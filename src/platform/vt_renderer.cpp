/*
 * Turns a screen model into the escape sequences that update a terminal. Render compares each cell
 * with shown_, its record of what the terminal displays, and sends the differences through MoveTo
 * and Attribute, which skip whatever the terminal already has. That record holds only if each
 * returned string reaches the terminal, in order.
 */
#include "platform/vt_renderer.h"

#include "platform/cp437.h"

namespace platform {
namespace {

constexpr int kRows = ScreenModel::kRows;
constexpr int kCols = ScreenModel::kCols;

}  // namespace

// The leading 0 resets everything, so blink from an earlier cell cannot linger. For 0x9E, fg is 14
// and bg is 1: "5;" is sent, then 90 plus the table's entry 6, then 40 plus its entry 1.
std::string SgrFor(std::uint8_t attr) {
  int fg = attr & 0x0F;
  int bg = (attr >> 4) & 0x07;
  std::string out = "\x1b[0;";
  if ((attr & 0x80) != 0) out += "5;";
  out += std::to_string((fg >= 8 ? 90 : 30) + kPcToAnsiColour[fg & 7]);
  out += ';';
  out += std::to_string(40 + kPcToAnsiColour[bg]);
  out += 'm';
  return out;
}

void VtRenderer::SetTerminalRows(int rows) {
  if (rows <= 0 || rows > kRows) rows = kRows;
  if (rows == terminalRows_) return;
  terminalRows_ = rows;
  Invalidate(true);
}

// With 24 terminal rows, model row 23 stays at 23, row 24 gives 0 and row 25 lands on 24.
int VtRenderer::TerminalRow(int row) const {
  if (terminalRows_ >= kRows) return row;
  if (row == kRows) return terminalRows_;
  return row < terminalRows_ ? row : 0;
}

void VtRenderer::MoveTo(std::string& out, int row, int col) {
  if (row == shownRow_ && col == shownCol_) return;
  out += "\x1b[";
  out += std::to_string(row);
  out += ';';
  out += std::to_string(col);
  out += 'H';
  shownRow_ = row;
  shownCol_ = col;
}

void VtRenderer::Attribute(std::string& out, std::uint8_t attr) {
  if (shownAttr_ == attr) return;
  out += SgrFor(attr);
  shownAttr_ = attr;
}

std::string VtRenderer::Render(const ScreenModel& screen) {
  std::string out;
  if (!valid_) {
    // No real position is 0 and no attribute is -1, so the first cell drawn must send both its
    // place and its colours.
    shownRow_ = shownCol_ = 0;
    shownAttr_ = -1;
    shownVisible_ = !screen.cursorVisible();  // forces the visibility to be sent
    if (clear_) out += "\x1b[0m\x1b[2J";
    clear_ = false;
  }
  for (int row = 1; row <= kRows; ++row) {
    const int at = TerminalRow(row);
    if (at == 0) continue;
    for (int col = 1; col <= kCols; ++col) {
      Cell cell = screen.At(row, col);
      Cell& shown = shown_[static_cast<std::size_t>((row - 1) * kCols + (col - 1))];
      if (valid_ && shown == cell) continue;
      // Neighbouring changes need no cursor sequence: if columns 10, 11 and 13 differ, only 10 and
      // 13 send one.
      MoveTo(out, at, col);
      Attribute(out, cell.attr);
      AppendUtf8(out, Cp437ToUnicode(cell.ch));
      shown = cell;
      // In the last column the terminal's cursor waits for the next character
      // (or wraps, on some terminals): its place is not known any more.
      if (col == kCols) {
        shownRow_ = shownCol_ = 0;
      } else {
        ++shownCol_;
      }
    }
  }
  valid_ = true;
  // The cursor is placed after the cells, because drawing them moves it.
  const int cursorAt = TerminalRow(screen.cursorRow());
  if (screen.cursorVisible() && cursorAt != 0) MoveTo(out, cursorAt, screen.cursorCol());
  if (screen.cursorVisible() != shownVisible_) {
    out += screen.cursorVisible() ? "\x1b[?25h" : "\x1b[?25l";
    shownVisible_ = screen.cursorVisible();
  }
  return out;
}

}  // namespace platform
