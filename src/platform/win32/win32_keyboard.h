// The sysop's keyboard on Windows: the console's key events, read without
// waiting and given the kit's key codes (key_event_decoder.h). Without a
// console no key ever comes.
#pragma once

#include <deque>
#include <string>

#include "platform/keyboard.h"
#include "platform/win32/wait_source.h"
#include "platform/win32/win32_console.h"

namespace platform::win32 {

class Win32Keyboard : public Keyboard, public WaitSource {
 public:
  // console may be null (headless).
  explicit Win32Keyboard(Win32Console* console) : console_(console) {}

  std::string ReadKey() override;
  void Drain() override;

  void AddWaitHandles(std::vector<HANDLE>& handles) override;
  bool HasBufferedInput() override { return !keys_.empty(); }

 private:
  bool Usable() const { return console_ != nullptr && console_->entered(); }
  // Takes every pending console event; key presses become keys.
  void Pump();

  Win32Console* console_;
  std::deque<std::string> keys_;
};

}  // namespace platform::win32
