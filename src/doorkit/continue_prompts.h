// The continue prompts on row 23 and the routine that wipes a row on both screens.
#pragma once

#include <cstdint>

#include "doorkit/door.h"

namespace lintrove {

void PressEnter(Door& door);
// The key typed is left in session.inputText ("" for ENTER).
void PressEnterOrExit(Door& door);
void ClearToEndOfLine(Door& door, std::int16_t row, std::int16_t column, std::int16_t background);

}  // namespace lintrove
