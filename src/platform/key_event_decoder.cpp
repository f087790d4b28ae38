#include "platform/key_event_decoder.h"

#include "platform/cp437.h"
#include "platform/keyboard.h"

namespace platform {
namespace {

struct ExtendedByKey {
  std::uint16_t virtualKey;
  char scanCode;
};

constexpr ExtendedByKey kExtended[] = {
    {vk::kUp, scan::kUp},          {vk::kDown, scan::kDown},         {vk::kLeft, scan::kLeft},
    {vk::kRight, scan::kRight},    {vk::kHome, scan::kHome},         {vk::kF1 + 2, scan::kF3},
    {vk::kF1 + 3, scan::kF4},      {vk::kF1 + 4, scan::kF5},         {vk::kF1 + 6, scan::kF7},
    {vk::kF1 + 7, scan::kF8},      {vk::kF1 + 8, scan::kF9},         {vk::kF1 + 9, scan::kF10},
};

std::string OneKey(const KeyEvent& event) {
  const bool alt = (event.controlKeyState & (keystate::kLeftAlt | keystate::kRightAlt)) != 0;
  const bool ctrl = (event.controlKeyState & (keystate::kLeftCtrl | keystate::kRightCtrl)) != 0;
  // Alt with Ctrl is AltGr, which types characters on many layouts.
  if (alt && !ctrl) {
    if (event.virtualKey == 'X') return ExtendedKey(scan::kAltX);
    if (event.virtualKey == 'N') return ExtendedKey(scan::kAltN);
  }
  for (const ExtendedByKey& key : kExtended) {
    if (key.virtualKey == event.virtualKey) return ExtendedKey(key.scanCode);
  }
  const char16_t ch = event.unicodeChar;
  if (ch == 0) return {};
  if (ch < 0x80) return std::string(1, static_cast<char>(ch));
  if (ch >= 0xD800 && ch <= 0xDFFF) return {};  // half of a character beyond the code page
  std::optional<std::uint8_t> byte = UnicodeToCp437(ch);
  if (!byte) return {};
  return std::string(1, static_cast<char>(*byte));
}

}  // namespace

std::string DecodeKeyEvent(const KeyEvent& event) {
  if (!event.keyDown) return {};
  return OneKey(event);
}

}  // namespace platform
