#include "game/game_main.h"

#include "doorkit/unfinished.h"

namespace velmorathane {
void GameMain(lintrove::Door&) { LINTROVE_UNFINISHED("GameMain"); }
}  // namespace velmorathane
