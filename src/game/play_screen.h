// Writing into the game board: values beside its labels and the wizard's
// messages, each one DisplayText call at a place and in a colour.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "game/game.h"

namespace velmorathane {

inline constexpr std::int16_t kValueColour = 4;     // red on grey
inline constexpr std::int16_t kPanelColour = 7;     // grey
inline constexpr std::int16_t kMessageColour = 14;  // yellow on black
inline constexpr std::int16_t kMessageRow = 18;
inline constexpr std::int16_t kMessageColumn = 24;

// Waits n seconds (n * 18 ticks of the PC clock).
void Pause(Game& game, int seconds);

// Text at row, column in foreground on background, followed by a new line.
void WriteAt(Game& game, std::string_view text, std::int16_t row, std::int16_t column, std::int16_t foreground,
             std::int16_t background);
// count blanks at row, column.
void Blank(Game& game, std::size_t count, std::int16_t row, std::int16_t column, std::int16_t foreground,
           std::int16_t background);

// A value with sign space: a blank (the place of a minus sign) and the digits.
std::string SignedNumber(double value);

// The player's gold at 3,63 and experience at 4,63, red on grey.
void WriteGold(Game& game);
void WriteExperience(Game& game);

}  // namespace velmorathane
