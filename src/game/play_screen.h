// Writing at a place on the screen: values beside the game board's labels, the
// wizard's messages, the lists; each one DisplayText call at a place and in a
// colour.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "game/colours.h"
#include "game/game.h"

namespace velmorathane {

inline constexpr std::int16_t kValueColour = colour::kRed;      // on grey
inline constexpr std::int16_t kPanelColour = colour::kGrey;
inline constexpr std::int16_t kMessageColour = colour::kYellow;  // on black
inline constexpr std::int16_t kMessageRow = 18;
inline constexpr std::int16_t kMessageColumn = 24;

// Waits n seconds (n * 18 ticks of the PC clock).
void Pause(Game& game, int seconds);

// Text at row, column in foreground on background (blink, beep and centring
// off), followed by a new line: the game's one way to write at a place.
void WriteAt(Game& game, std::string_view text, int row, int column, std::int16_t foreground,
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
