// Looks up the compiled-in screen art by name.
#include "game/screens/screen_art.h"

#include <stdexcept>
#include <string>

namespace velmorathane {

std::span<const ArtLine> ScreenArt(std::string_view name) {
  for (const ArtScreen& screen : AllScreenArt()) {
    if (screen.name == name) return screen.lines;
  }
  throw std::out_of_range("no screen art named " + std::string(name));
}

}  // namespace velmorathane
