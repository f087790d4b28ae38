// The sysop console: the status and help lines on rows 24-25 of the local
// screen, the sysop's function keys, the shell, the chat, and the screen save
// and replay around them. Rows 24-25 belong to the local screen only; nothing
// drawn there is sent to the caller.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "doorkit/door.h"

namespace lintrove {

// 80 x 25 cells: the character in the low byte, the attribute in the high byte.
using ScreenBuffer = std::array<std::uint16_t, 2000>;

// The key codes (KeyCode of NUL + scan code) the sysop console acts on.
namespace sysop_key {
constexpr std::int16_t kUp = 0x4800;
constexpr std::int16_t kDown = 0x5000;
constexpr std::int16_t kLeft = 0x4B00;
constexpr std::int16_t kRight = 0x4D00;
constexpr std::int16_t kHome = 0x4700;
constexpr std::int16_t kF3 = 0x3D00;
constexpr std::int16_t kF4 = 0x3E00;
constexpr std::int16_t kF5 = 0x3F00;
constexpr std::int16_t kF7 = 0x4100;
constexpr std::int16_t kF8 = 0x4200;
constexpr std::int16_t kF9 = 0x4300;
constexpr std::int16_t kF10 = 0x4400;
constexpr std::int16_t kAltX = 0x2D00;
constexpr std::int16_t kAltN = 0x3100;
}  // namespace sysop_key

// The PC text attribute of a colour pair: background * 16 + foreground.
constexpr std::uint8_t TextAttribute(int foreground, int background) {
  return static_cast<std::uint8_t>((background & 7) * 16 + (foreground & 15));
}

// A PCBoard session (PCBOARD.SYS or USERS.SYS): it has the sysop-next mark
// and its own help line.
inline bool IsPcboardKind(const DoorSession& s) {
  return s.dropFileKind == DropFileKind::PcboardSys || s.dropFileKind == DropFileKind::UsersSys;
}

// The time accounting, then (when localDisplay is -1) the status lines.
void UpdateStatusLine(Door& door);
// The Home toggle between the help line and the status line.
void ShowHelpLine(Door& door);
// A sysop key read by InputField's local-key step (session.lastKeyCode is set).
void HandleSysopKey(Door& door, std::int16_t keyCode);

// Moves timeAdjustment by delta minutes (negative gives the caller time), kept
// where the minutes left cannot wrap around the 16-bit range.
void AdjustTime(DoorSession& s, int delta);

// F9: the local display off, or back on with the status lines.
void ToggleLocalDisplay(Door& door);
// F5: the sysop's own shell, with the caller told and the screen given back.
void RunSysopShell(Door& door);
// F10: the sysop and the caller type into the same screen until the sysop's ESC.
void RunSysopChat(Door& door);

void SaveScreen(Door& door, ScreenBuffer& buffer, std::int16_t page, std::int16_t fast);

// What a sysop break (the shell, the chat) takes from the InputField call it
// interrupts: the local screen, the kit's cursor and the text typed so far.
struct InterruptedField {
  ScreenBuffer screen{};
  std::int16_t cursorRow = 1;
  std::int16_t cursorCol = 1;
  std::string inputText;
};
InterruptedField SaveInterruptedField(Door& door);
// The break's end: PressEnter, the saved screen replayed to both screens, and
// the cursor and the field's text given back.
void ResumeInterruptedField(Door& door, const InterruptedField& field);
void RestoreScreen(Door& door, const ScreenBuffer& buffer);

}  // namespace lintrove
