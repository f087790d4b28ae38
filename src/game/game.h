// The running game: the door it plays through and its state. Every game routine
// takes the Game first.
#pragma once

#include "doorkit/door.h"
#include "game/game_state.h"

namespace velmorathane {

struct Game {
  lintrove::Door& door;
  GameState state;
};

}  // namespace velmorathane
