// The sysop's local keyboard.
#pragma once

#include <string>

namespace platform {

// The sysop's keys: the scan codes of the extended keys the door acts on. An
// extended key is read as two characters: NUL followed by the scan code. The
// door kit's table of what each key does (sysop_keys.cpp) lists them.
namespace scan {
constexpr char kUp = 0x48, kDown = 0x50, kLeft = 0x4B, kRight = 0x4D, kHome = 0x47;
constexpr char kF3 = 0x3D, kF4 = 0x3E, kF5 = 0x3F, kF7 = 0x41, kF8 = 0x42, kF9 = 0x43, kF10 = 0x44;
constexpr char kAltX = 0x2D, kAltN = 0x31;
}  // namespace scan

inline std::string ExtendedKey(char scanCode) { return std::string(1, '\0') + scanCode; }

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // One key without waiting: "" when none, one character for an ordinary key,
  // NUL + scan code for an extended key.
  virtual std::string ReadKey() = 0;
  // Discards every key typed but not yet read.
  virtual void Drain() = 0;
};

}  // namespace platform
