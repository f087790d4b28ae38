// The large-letter banner of the error screens and the PC text attribute.
#include <algorithm>

#include "doorkit/door_startup.h"
#include "platform/banner_font.h"
#include "platform/screen_model.h"

namespace lintrove {

std::int16_t ScreenAttribute(std::int16_t foreground, std::int16_t background) {
  int attribute = background * 16 + (foreground & 15);
  if (foreground >= 16) attribute += 128;
  return static_cast<std::int16_t>(attribute);
}

void ShowBanner(Door& door, const std::string& text, const std::string& fill, std::int16_t row, std::int16_t column,
                std::int16_t attribute) {
  const std::string dot(1, fill.empty() ? static_cast<char>(219) : fill[0]);
  const auto cellAttribute = static_cast<std::uint8_t>(attribute & 0xFF);
  platform::LocalConsole& console = door.platform.console;
  for (std::size_t index = 0; index < text.size(); ++index) {
    const platform::GlyphRows shape = platform::BannerGlyph(static_cast<unsigned char>(text[index]));
    const int left = column + static_cast<int>(index) * 8;
    for (int dy = 0; dy < 8; ++dy) {
      const int y = row + dy;
      if (y < 1 || y > platform::ScreenModel::kRows) continue;
      const unsigned bits = shape[static_cast<std::size_t>(dy)];
      // Each run of set dots is one write; clear dots leave the screen as it
      // is, so the banner lies over what was there.
      int dx = 0;
      while (dx < 8) {
        if ((bits & (0x80u >> dx)) == 0) {
          ++dx;
          continue;
        }
        int end = dx;
        while (end < 8 && (bits & (0x80u >> end)) != 0) ++end;
        int first = left + dx;
        int last = std::min(left + end - 1, platform::ScreenModel::kCols);
        first = std::max(first, 1);
        if (first <= last) {
          std::string run;
          for (int i = first; i <= last; ++i) run += dot;
          console.PutText(y, first, run, cellAttribute);
        }
        dx = end;
      }
    }
  }
}

}  // namespace lintrove
