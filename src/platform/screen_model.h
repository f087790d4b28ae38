// An 80x25 PC text screen: cells of a code page 437 character and an attribute,
// written through an ANSI interpreter that behaves like the DOS console driver
// for what the door sends. Pure code: the local console keeps one, and tests
// render the caller's byte stream into one to assert cells and colours.
//
// Understood: ESC[r;cH and ESC[r;cf, ESC[H, SGR 0/1/5/30-37/40-47/90-97 (any number of
// parameters), ESC[2J (clears the text area, cursor home), ESC[K / ESC[0K (to end
// of row), ESC[nA/B/C/D (default 1, clamped), ESC[s/u, ESC[6n (ignored), CR, LF,
// BS, TAB, BEL (counted). Printing past column 80 wraps (deferred, as ANSI
// terminals do); a line feed on the text area's last row scrolls the text area.
// Other sequences are consumed and ignored.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// PC colour order (black, blue, green, cyan, red, magenta, brown, white) to ANSI
// order (black, red, green, yellow, blue, magenta, cyan, white). It swaps blue
// and red, so the same table turns an ANSI colour back into a PC one.
inline constexpr std::uint8_t kPcToAnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;  // background * 16 + foreground, +128 for blink
  bool operator==(const Cell&) const = default;
};

class ScreenModel {
 public:
  static constexpr int kRows = 25;
  static constexpr int kCols = 80;

  ScreenModel();

  // Interprets bytes as the console driver would, at the cursor.
  void Write(std::string_view bytes);

  // 1-based coordinates; out-of-range reads give a blank cell.
  Cell At(int row, int col) const;
  void Put(int row, int col, Cell cell);
  // Writes text cell by cell without interpreting it, no wrapping past column 80.
  void PutText(int row, int col, std::string_view text, std::uint8_t attr);
  // The characters of one row (80 bytes) or of a stretch of it.
  std::string RowText(int row) const;
  std::string Text(int row, int col, int length) const;

  int cursorRow() const { return cursorRow_; }
  int cursorCol() const { return cursorCol_; }
  void SetCursor(int row, int col);
  bool cursorVisible() const { return cursorVisible_; }
  void SetCursorVisible(bool visible) { cursorVisible_ = visible; }

  std::uint8_t attribute() const { return attribute_; }
  void SetAttribute(std::uint8_t attr) { attribute_ = attr; }

  // Rows top..bottom take text and scroll; the rest stays as it is.
  void SetTextArea(int top, int bottom);
  int textTop() const { return textTop_; }
  int textBottom() const { return textBottom_; }
  // Blanks the text area in the current attribute and homes the cursor in it.
  void ClearTextArea();
  // Blanks all 25 rows in the current attribute, cursor to 1,1.
  void ClearAll();
  // A line end: column 1 of the next row, scrolling the text area at its bottom.
  void LineEnd();

  int bellCount() const { return bellCount_; }
  // Counts every change, so a mirror can tell whether to redraw.
  std::uint64_t version() const { return version_; }

 private:
  void PutChar(std::uint8_t ch);
  void ScrollUp();
  void HandleSequence(char final, std::string_view params);

  std::array<Cell, kRows * kCols> cells_{};
  int cursorRow_ = 1;
  int cursorCol_ = 1;
  bool cursorVisible_ = true;
  std::uint8_t attribute_ = 0x07;
  int textTop_ = 1;
  int textBottom_ = kRows;
  int bellCount_ = 0;
  std::uint64_t version_ = 0;
  bool pendingWrap_ = false;  // column 80 was written; the next character wraps first
  int savedRow_ = 1;
  int savedCol_ = 1;
  // Escape-sequence parser state; a sequence may arrive split over writes.
  enum class ParseState { Text, Escape, Csi } state_ = ParseState::Text;
  std::string params_;
};

}  // namespace platform
