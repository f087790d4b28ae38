// The sysop's console on Windows: CONIN$ and CONOUT$, whatever the standard
// handles are (a BBS may hand the caller over on them). While the door runs the
// console reads single key events (no line editing, no echo, Ctrl-C a key) and
// shows the door's own screen: the alternate screen of a virtual-terminal
// console, else a screen buffer of the door's own. It goes back to how it was
// found for a shell, at the end, and on every way out (termination.h).
#pragma once

#include <memory>
#include <string_view>

#include "platform/win32/termination.h"
#include "platform/win32/windows_headers.h"

namespace platform::win32 {

class Win32Console {
 public:
  // The process's console; null when it has none (a door started detached).
  static std::unique_ptr<Win32Console> Open();
  Win32Console(HANDLE input, HANDLE output);
  ~Win32Console();
  Win32Console(const Win32Console&) = delete;
  Win32Console& operator=(const Win32Console&) = delete;

  // Single key events and the door's screen. False when the console refused.
  bool Enter();
  // Back to how it was found. Does nothing when not entered.
  void Leave();
  bool entered() const { return entered_; }

  // True when the console takes virtual-terminal sequences; otherwise the
  // screen is drawn through the console API on screen().
  bool virtualTerminal() const { return virtualTerminal_; }
  HANDLE input() const { return input_; }
  // Where the door's screen is drawn.
  HANDLE screen() const { return screen_ != INVALID_HANDLE_VALUE ? screen_ : output_; }
  // UTF-8 text (with sequences, on a virtual-terminal console) to the screen.
  void Write(std::string_view utf8);

 private:
  static void RestoreFromSlot(void* console);
  void Restore();

  HANDLE input_;
  HANDLE output_;
  HANDLE screen_ = INVALID_HANDLE_VALUE;  // the door's own buffer (console API only)
  DWORD savedInputMode_ = 0;
  DWORD savedOutputMode_ = 0;
  bool entered_ = false;
  bool virtualTerminal_ = false;
  RestoreSlot restore_;
};

}  // namespace platform::win32
