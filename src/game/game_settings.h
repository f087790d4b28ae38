// SETUP.DAT, the game's settings: five lines read whole from the current directory.
#pragma once

#include <string_view>

#include "game/game.h"

namespace velmorathane {

inline constexpr std::string_view kSettingsFileName = "SETUP.DAT";

// The first five lines of the text; each line is taken whole (commas and quotes
// included) up to CR LF or LF. Fewer than five lines throws DoorFault 62
// ("Input Past End"). A DOS end-of-file mark (26) ends the text.
GameSettings ParseSettings(std::string_view text);

// Reads SETUP.DAT from the current directory into state.settings; a missing
// file throws FileError (error 53).
void ReadSettings(Game& game);

}  // namespace velmorathane
