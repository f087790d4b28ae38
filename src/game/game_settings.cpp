// Reading SETUP.DAT.
#include "game/game_settings.h"

#include <string>
#include <vector>

#include "doorkit/session_over.h"
#include "platform/files.h"

namespace velmorathane {
namespace {

// Five lines of paths: the start of the file is all that is read, whatever its size.
constexpr std::size_t kSettingsReadLimit = 64 * 1024;

}  // namespace

GameSettings ParseSettings(std::string_view text) {
  const std::size_t eof = text.find('\x1a');
  if (eof != std::string_view::npos) text = text.substr(0, eof);

  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size() && lines.size() < 5) {
    std::size_t end = text.find('\n', start);
    const bool lastLine = end == std::string_view::npos;
    if (lastLine) end = text.size();
    std::string line(text.substr(start, end - start));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = lastLine ? text.size() : end + 1;
  }
  if (lines.size() < 5) throw lintrove::DoorFault{62, "SETUP.DAT holds fewer than five lines"};

  GameSettings settings;
  settings.dataPath = lines[0];
  settings.reservedLine2 = lines[1];
  settings.ansiBulletinPath = lines[2];
  settings.asciiBulletinPath = lines[3];
  settings.reservedLine5 = lines[4];
  return settings;
}

void ReadSettings(Game& game) {
  const std::string path = platform::ResolveFileName(std::string(kSettingsFileName));
  game.state.settings = ParseSettings(platform::ReadFileRange(path, 0, kSettingsReadLimit));
}

}  // namespace velmorathane
