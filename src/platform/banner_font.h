// The 8x8 character shapes the banners are drawn from (the large "ERROR!"
// letters of the error screens). Pure data; no screen access.
#pragma once

#include <array>
#include <cstdint>

namespace platform {

// Eight rows, top row first; in each row bit 7 is the leftmost dot.
using GlyphRows = std::array<std::uint8_t, 8>;

// The shape of a code page 437 character: printable ASCII has its own shapes,
// 219 is the full block, anything else a hollow box.
GlyphRows BannerGlyph(unsigned char ch);
// True when the character has a shape of its own (not the hollow box).
bool BannerGlyphHasShape(unsigned char ch);

}  // namespace platform
