// Turns a Windows console key event into the key the door reads: one character
// for an ordinary key (Unicode typed in as its code page 437 byte), NUL + scan
// code (platform::scan) for the extended keys the door acts on: the cursor
// keys, Home, F3-F5, F7-F10, Alt-X and Alt-N. Key releases, keys the door has
// no use for and characters outside the code page give nothing. Pure code: the
// event's fields are copied into KeyEvent, so tables of events test it anywhere.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// The fields of a KEY_EVENT_RECORD that matter here.
struct KeyEvent {
  bool keyDown = true;
  std::uint16_t virtualKey = 0;     // VK_ code
  char16_t unicodeChar = 0;         // what the keyboard layout typed; 0 for none
  std::uint32_t controlKeyState = 0;  // LEFT_ALT_PRESSED etc.
};

// Windows' values, repeated so this file needs no Windows header.
namespace vk {
constexpr std::uint16_t kEscape = 0x1B, kHome = 0x24, kLeft = 0x25, kUp = 0x26, kRight = 0x27, kDown = 0x28;
constexpr std::uint16_t kF1 = 0x70;
}  // namespace vk
namespace keystate {
constexpr std::uint32_t kRightAlt = 0x0001, kLeftAlt = 0x0002, kRightCtrl = 0x0004, kLeftCtrl = 0x0008;
}  // namespace keystate

// The key a key press stands for; "" for none. (A held key's repeat count is
// the keyboard's business: it reads the key that many times.)
std::string DecodeKeyEvent(const KeyEvent& event);

}  // namespace platform
