// The console's key events as the kit's keys.
#include "platform/key_event_decoder.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/keyboard.h"

namespace platform {
namespace {

KeyEvent Press(std::uint16_t virtualKey, char16_t ch = 0, std::uint32_t state = 0) {
  KeyEvent event;
  event.virtualKey = virtualKey;
  event.unicodeChar = ch;
  event.controlKeyState = state;
  return event;
}

TEST(KeyEventDecoder, GivesEachKeyTheDoorActsOnItsCode) {
  constexpr std::uint32_t kNumLock = 0x0020;  // a state bit that changes nothing
  struct Case {
    const char* what;
    KeyEvent event;
    std::string key;
  };
  const Case cases[] = {
      {"Up", Press(vk::kUp), ExtendedKey(scan::kUp)},
      {"Down", Press(vk::kDown), ExtendedKey(scan::kDown)},
      {"Left", Press(vk::kLeft), ExtendedKey(scan::kLeft)},
      {"Right with Num Lock on", Press(vk::kRight, 0, kNumLock), ExtendedKey(scan::kRight)},
      {"Home", Press(vk::kHome), ExtendedKey(scan::kHome)},
      {"F3", Press(vk::kF1 + 2), ExtendedKey(scan::kF3)},
      {"F4", Press(vk::kF1 + 3), ExtendedKey(scan::kF4)},
      {"F5", Press(vk::kF1 + 4), ExtendedKey(scan::kF5)},
      {"F7", Press(vk::kF1 + 6), ExtendedKey(scan::kF7)},
      {"F8", Press(vk::kF1 + 7), ExtendedKey(scan::kF8)},
      {"F9", Press(vk::kF1 + 8), ExtendedKey(scan::kF9)},
      {"F10", Press(vk::kF1 + 9), ExtendedKey(scan::kF10)},
      {"Alt-X (left Alt)", Press('X', u'x', keystate::kLeftAlt), ExtendedKey(scan::kAltX)},
      {"Alt-N (right Alt)", Press('N', u'n', keystate::kRightAlt), ExtendedKey(scan::kAltN)},
      {"Esc", Press(vk::kEscape, u'\x1b'), "\x1b"},
      {"a letter", Press('A', u'a'), "a"},
      {"a shifted letter", Press('A', u'A', 0x0010), "A"},
      {"X without Alt", Press('X', u'x'), "x"},
      {"Enter", Press(0x0D, u'\r'), "\r"},
      {"Backspace", Press(0x08, u'\b'), "\b"},
      {"Ctrl-C is a key", Press('C', u'\x03', keystate::kLeftCtrl), "\x03"},
      {"AltGr-X types its character, not Alt-X", Press('X', u'\u00bb', keystate::kRightAlt | keystate::kLeftCtrl),
       "\xaf"},
      {"a character of the code page", Press(0xDE, u'\u00e9'), "\x82"},
      {"a character outside the code page", Press(0xDE, u'\u0153'), ""},
      {"half of a surrogate pair", Press(0, u'\xd83d'), ""},
      {"F1, which the door has no use for", Press(vk::kF1), ""},
      {"F6, which the door has no use for", Press(vk::kF1 + 5), ""},
      {"Shift alone", Press(0x10), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(DecodeKeyEvent(c.event), c.key);
  }
}

TEST(KeyEventDecoder, KeyReleasesGiveNothing) {
  for (KeyEvent event : {Press(vk::kUp), Press('A', u'a'), Press('X', u'x', keystate::kLeftAlt)}) {
    event.keyDown = false;
    EXPECT_EQ(DecodeKeyEvent(event), "");
  }
}

}  // namespace
}  // namespace platform
