// The sysop console: the status and help lines on rows 24-25 of the local
// screen, the sysop's function keys, the shell, the chat, and the screen save
// and replay around them.
#pragma once

#include <array>
#include <cstdint>

#include "doorkit/door.h"

namespace lintrove {

// 80 x 25 cells: the character in the low byte, the attribute in the high byte.
using ScreenBuffer = std::array<std::uint16_t, 2000>;

// The time accounting, then (when localDisplay is -1) the status lines.
void UpdateStatusLine(Door& door);
// The Home toggle between the help line and the status line.
void ShowHelpLine(Door& door);
// A sysop key read by InputField's local-key step (session.lastKeyCode is set).
void HandleSysopKey(Door& door, std::int16_t keyCode);

void SaveScreen(Door& door, ScreenBuffer& buffer, std::int16_t page, std::int16_t fast);
void RestoreScreen(Door& door, const ScreenBuffer& buffer);

}  // namespace lintrove
