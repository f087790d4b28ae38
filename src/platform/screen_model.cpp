#include "platform/screen_model.h"

#include <algorithm>
#include <cstdlib>

namespace platform {
namespace {

int Clamp(int v, int lo, int hi) { return std::max(lo, std::min(hi, v)); }

}  // namespace

ScreenModel::ScreenModel() { cells_.fill(Cell{}); }

Cell ScreenModel::At(int row, int col) const {
  if (row < 1 || row > kRows || col < 1 || col > kCols) return Cell{};
  return cells_[static_cast<std::size_t>((row - 1) * kCols + (col - 1))];
}

void ScreenModel::Put(int row, int col, Cell cell) {
  if (row < 1 || row > kRows || col < 1 || col > kCols) return;
  cells_[static_cast<std::size_t>((row - 1) * kCols + (col - 1))] = cell;
  ++version_;
}

void ScreenModel::PutText(int row, int col, std::string_view text, std::uint8_t attr) {
  for (char c : text) {
    if (col > kCols) break;
    Put(row, col++, Cell{static_cast<std::uint8_t>(c), attr});
  }
}

std::string ScreenModel::RowText(int row) const { return Text(row, 1, kCols); }

std::string ScreenModel::Text(int row, int col, int length) const {
  std::string out;
  for (int i = 0; i < length; ++i) out.push_back(static_cast<char>(At(row, col + i).ch));
  return out;
}

void ScreenModel::SetCursor(int row, int col) {
  cursorRow_ = Clamp(row, 1, kRows);
  cursorCol_ = Clamp(col, 1, kCols);
  pendingWrap_ = false;
  ++version_;
}

void ScreenModel::SetTextArea(int top, int bottom) {
  top = Clamp(top, 1, kRows);
  bottom = Clamp(bottom, top, kRows);
  textTop_ = top;
  textBottom_ = bottom;
}

void ScreenModel::ClearTextArea() {
  for (int r = textTop_; r <= textBottom_; ++r) {
    for (int c = 1; c <= kCols; ++c) Put(r, c, Cell{' ', attribute_});
  }
  SetCursor(textTop_, 1);
}

void ScreenModel::ClearAll() {
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kCols; ++c) Put(r, c, Cell{' ', attribute_});
  }
  SetCursor(1, 1);
}

void ScreenModel::ScrollUp() {
  for (int r = textTop_; r < textBottom_; ++r) {
    for (int c = 1; c <= kCols; ++c) Put(r, c, At(r + 1, c));
  }
  for (int c = 1; c <= kCols; ++c) Put(textBottom_, c, Cell{' ', attribute_});
}

void ScreenModel::LineEnd() {
  cursorCol_ = 1;
  pendingWrap_ = false;
  if (cursorRow_ == textBottom_) {
    ScrollUp();
  } else if (cursorRow_ < kRows) {
    ++cursorRow_;
  }
  ++version_;
}

void ScreenModel::PutChar(std::uint8_t ch) {
  // The wrap is deferred until the next character, as ANSI terminals do, so an
  // 80-character row followed by a line end does not leave an empty row.
  if (pendingWrap_) LineEnd();
  Put(cursorRow_, cursorCol_, Cell{ch, attribute_});
  if (cursorCol_ == kCols) {
    pendingWrap_ = true;
  } else {
    ++cursorCol_;
  }
}

void ScreenModel::Write(std::string_view bytes) {
  for (char raw : bytes) {
    std::uint8_t c = static_cast<std::uint8_t>(raw);
    switch (state_) {
      case ParseState::Text:
        if (c == 27) {
          state_ = ParseState::Escape;
        } else if (c == '\r') {
          cursorCol_ = 1;
          pendingWrap_ = false;
        } else if (c == '\n') {
          int col = cursorCol_;
          LineEnd();
          cursorCol_ = col;
        } else if (c == 8) {
          if (cursorCol_ > 1 && !pendingWrap_) --cursorCol_;
          pendingWrap_ = false;
        } else if (c == 7) {
          ++bellCount_;
        } else if (c == 9) {
          int next = ((cursorCol_ - 1) / 8 + 1) * 8 + 1;
          while (cursorCol_ < next && cursorCol_ < kCols) PutChar(' ');
        } else {
          PutChar(c);
        }
        break;
      case ParseState::Escape:
        if (c == '[') {
          state_ = ParseState::Csi;
          params_.clear();
        } else {
          state_ = ParseState::Text;
        }
        break;
      case ParseState::Csi:
        if ((c >= '0' && c <= '9') || c == ';' || c == '?' || c == '=') {
          if (params_.size() < 64) params_.push_back(static_cast<char>(c));
        } else if (c >= 0x40 && c <= 0x7E) {
          state_ = ParseState::Text;
          HandleSequence(static_cast<char>(c), params_);
        } else {
          state_ = ParseState::Text;
        }
        break;
    }
  }
  ++version_;
}

void ScreenModel::HandleSequence(char final, std::string_view params) {
  int numbers[16] = {};
  int count = 0;
  bool any = false;
  int current = 0;
  bool have = false;
  for (char c : params) {
    if (c >= '0' && c <= '9') {
      current = std::min(current * 10 + (c - '0'), 9999);
      have = true;
      any = true;
    } else if (c == ';') {
      if (count < 16) numbers[count++] = have ? current : -1;
      current = 0;
      have = false;
      any = true;
    }
  }
  if (any && count < 16) numbers[count++] = have ? current : -1;
  auto arg = [&](int i, int fallback) { return i < count && numbers[i] > 0 ? numbers[i] : fallback; };

  switch (final) {
    case 'H':
    case 'f':
      SetCursor(arg(0, 1), arg(1, 1));
      break;
    case 'A':
      SetCursor(cursorRow_ - arg(0, 1), cursorCol_);
      break;
    case 'B':
      SetCursor(cursorRow_ + arg(0, 1), cursorCol_);
      break;
    case 'C':
      SetCursor(cursorRow_, cursorCol_ + arg(0, 1));
      break;
    case 'D':
      SetCursor(cursorRow_, cursorCol_ - arg(0, 1));
      break;
    case 'J':
      if (count > 0 && numbers[0] == 2) ClearTextArea();
      break;
    case 'K': {
      int mode = count > 0 && numbers[0] > 0 ? numbers[0] : 0;
      if (mode == 0) {
        for (int col = cursorCol_; col <= kCols; ++col) Put(cursorRow_, col, Cell{' ', attribute_});
      }
      pendingWrap_ = false;
      break;
    }
    case 'm': {
      if (count == 0) {
        attribute_ = 0x07;
        break;
      }
      for (int i = 0; i < count; ++i) {
        int n = numbers[i] < 0 ? 0 : numbers[i];
        if (n == 0) {
          attribute_ = 0x07;
        } else if (n == 1) {
          attribute_ = static_cast<std::uint8_t>(attribute_ | 0x08);
        } else if (n == 5) {
          attribute_ = static_cast<std::uint8_t>(attribute_ | 0x80);
        } else if (n >= 30 && n <= 37) {
          attribute_ = static_cast<std::uint8_t>((attribute_ & ~0x07) | kPcToAnsiColour[n - 30]);
        } else if (n >= 90 && n <= 97) {
          // A bright foreground in one parameter, as the sysop's terminals are sent it.
          attribute_ = static_cast<std::uint8_t>((attribute_ & ~0x0F) | 0x08 | kPcToAnsiColour[n - 90]);
        } else if (n >= 40 && n <= 47) {
          attribute_ = static_cast<std::uint8_t>((attribute_ & ~0x70) | (kPcToAnsiColour[n - 40] << 4));
        }
      }
      break;
    }
    case 's':
      savedRow_ = cursorRow_;
      savedCol_ = cursorCol_;
      break;
    case 'u':
      SetCursor(savedRow_, savedCol_);
      break;
    default:
      break;  // ESC[6n and anything else: consumed, no effect on the screen
  }
}

}  // namespace platform
