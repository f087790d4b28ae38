// The sysop's local screen: the 80x25 model the door writes into, mirrored onto
// the sysop's terminal when one is attached (headless otherwise).
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/screen_model.h"

namespace platform {

// Shows the model on a real terminal; the posix layer provides one.
class ConsoleMirror {
 public:
  virtual ~ConsoleMirror() = default;
  virtual void Present(const ScreenModel& screen) = 0;
  virtual void Beep() = 0;
};

class LocalConsole {
 public:
  explicit LocalConsole(ConsoleMirror* mirror = nullptr) : mirror_(mirror) {}

  ScreenModel& screen() { return screen_; }
  const ScreenModel& screen() const { return screen_; }

  // Text through the console device's ANSI interpreter, at the cursor.
  void Write(std::string_view bytes) { screen_.Write(bytes); Present(); }
  void LineEnd() { screen_.LineEnd(); Present(); }
  void SetCursor(int row, int col) { screen_.SetCursor(row, col); Present(); }
  void SetCursorVisible(bool visible) { screen_.SetCursorVisible(visible); Present(); }
  void SetAttribute(std::uint8_t attr) { screen_.SetAttribute(attr); }
  void SetTextArea(int top, int bottom) { screen_.SetTextArea(top, bottom); }
  void ClearTextArea() { screen_.ClearTextArea(); Present(); }
  void ClearAll() { screen_.ClearAll(); Present(); }
  void PutText(int row, int col, std::string_view text, std::uint8_t attr) {
    screen_.PutText(row, col, text, attr);
    Present();
  }
  void Beep() {
    ++beeps_;
    if (mirror_ != nullptr) mirror_->Beep();
  }
  int beeps() const { return beeps_; }

  void Present() {
    if (mirror_ != nullptr) mirror_->Present(screen_);
  }
  void SetMirror(ConsoleMirror* mirror) { mirror_ = mirror; Present(); }
  ConsoleMirror* mirror() const { return mirror_; }

 private:
  ScreenModel screen_;
  ConsoleMirror* mirror_;
  int beeps_ = 0;
};

}  // namespace platform
