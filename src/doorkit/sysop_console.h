// The sysop console: the status and help lines on rows 24-25 of the local
// screen, the sysop's function keys, the shell, the chat, and the screen save
// and replay around them. Rows 24-25 belong to the local screen only; nothing
// drawn there is sent to the caller.
//
// Where the code is:
//   status_line.cpp  UpdateStatusLine, ShowHelpLine
//   sysop_keys.cpp   IsSysopKeyCode, HandleSysopKey, AdjustTime, ToggleLocalDisplay
//   sysop_shell.cpp  RunSysopShell
//   sysop_chat.cpp   RunSysopChat
//   screen_save.cpp  SaveScreen, RestoreScreen, SaveInterruptedField, ResumeInterruptedField
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "doorkit/door.h"
#include "platform/keyboard.h"

namespace lintrove {

// 80 x 25 cells: the character in the low byte, the attribute in the high byte.
using ScreenBuffer = std::array<std::uint16_t, 2000>;

// The key code (KeyCode of NUL + scan code) of an extended key.
constexpr std::int16_t ExtendedKeyCode(char scanCode) {
  return static_cast<std::int16_t>(static_cast<unsigned char>(scanCode) << 8);
}


// Whether a key code is one of the sysop's keys (the extended keys of
// platform::scan, each with its action in sysop_keys.cpp).
bool IsSysopKeyCode(std::int16_t code);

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
