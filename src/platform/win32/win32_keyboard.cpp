#include "platform/win32/win32_keyboard.h"

#include "platform/key_event_decoder.h"

namespace platform::win32 {

void Win32Keyboard::Pump() {
  if (!Usable()) return;
  for (;;) {
    DWORD pending = 0;
    if (!::GetNumberOfConsoleInputEvents(console_->input(), &pending) || pending == 0) return;
    INPUT_RECORD records[32];
    DWORD got = 0;
    if (!::ReadConsoleInputW(console_->input(), records, 32, &got) || got == 0) return;
    for (DWORD i = 0; i < got; ++i) {
      if (records[i].EventType != KEY_EVENT) continue;
      const KEY_EVENT_RECORD& k = records[i].Event.KeyEvent;
      KeyEvent event;
      event.keyDown = k.bKeyDown != 0;
      event.virtualKey = k.wVirtualKeyCode;
      event.unicodeChar = static_cast<char16_t>(k.uChar.UnicodeChar);
      event.controlKeyState = k.dwControlKeyState;
      std::string key = DecodeKeyEvent(event);
      if (key.empty()) continue;
      for (WORD n = 0; n < (k.wRepeatCount == 0 ? 1 : k.wRepeatCount); ++n) keys_.push_back(key);
    }
  }
}

std::string Win32Keyboard::ReadKey() {
  if (keys_.empty()) Pump();
  if (keys_.empty()) return {};
  std::string key = keys_.front();
  keys_.pop_front();
  return key;
}

void Win32Keyboard::Drain() {
  Pump();
  keys_.clear();
}

void Win32Keyboard::AddWaitHandles(std::vector<HANDLE>& handles) {
  if (!Usable()) return;
  Pump();
  handles.push_back(console_->input());
}

}  // namespace platform::win32
