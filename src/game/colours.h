// The PC text colours the game writes in, by their numbers (0-7 also serve as
// backgrounds), and the colours of the game board.
#pragma once

#include <cstdint>

namespace velmorathane::colour {

inline constexpr std::int16_t kBlack = 0;
inline constexpr std::int16_t kRed = 4;
inline constexpr std::int16_t kGrey = 7;
inline constexpr std::int16_t kDarkGrey = 8;
inline constexpr std::int16_t kLightMagenta = 13;
inline constexpr std::int16_t kYellow = 14;

}  // namespace velmorathane::colour
