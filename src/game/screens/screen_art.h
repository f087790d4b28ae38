// The screens' rows as data: data/screens/*.art, converted to code page 437
// and compiled in when the build is configured (cmake/screen_art.cmake).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace velmorathane {

// One DisplayText call of a screen.
struct ArtLine {
  std::int16_t row;
  std::int16_t column;  // 0: the current column
  std::int16_t foreground;
  std::int16_t background;
  bool newLine;
  std::string_view text;  // CP437 bytes with the art's own ANSI sequences
};

// A whole screen ("title") or one section of one ("instructions/page2").
struct ArtScreen {
  std::string_view name;
  std::span<const ArtLine> lines;
};

// Every screen and section, in file order.
std::span<const ArtScreen> AllScreenArt();
// The lines of one screen or section; throws std::out_of_range for an unknown name.
std::span<const ArtLine> ScreenArt(std::string_view name);

}  // namespace velmorathane
