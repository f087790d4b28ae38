// Start-up: DOS version, command line, configuration file, the drop file, the
// first status line and the serial line; the ANSI query; what the kit does when
// the carrier is gone; and the large-letter banner of the error screens.
#pragma once

#include <cstdint>
#include <string>

#include "doorkit/door.h"

namespace lintrove {

void DoorStartup(Door& door);
void DetectGraphics(Door& door);
[[noreturn]] void HandleCarrierLoss(Door& door);

// Draws text on the local screen in 8x8 letters; every set dot is the fill
// character (219 when fill is "") in the attribute.
void ShowBanner(Door& door, const std::string& text, const std::string& fill, std::int16_t row, std::int16_t column,
                std::int16_t attribute);

// background * 16 + (foreground AND 15), plus 128 when foreground is 16 or more.
std::int16_t ScreenAttribute(std::int16_t foreground, std::int16_t background);

}  // namespace lintrove
