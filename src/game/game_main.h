// Velmorathane's entry: start-up, the main menu loop and the leaving path.
// MainMenu is in main_menu.cpp, the rest in game_main.cpp.
#pragma once

#include <exception>

#include "doorkit/door.h"
#include "game/game.h"

namespace velmorathane {

// Runs the whole game; never returns (the run ends in EndSession or ReportErrorAndAbort).
[[noreturn]] void GameMain(lintrove::Door& door);

// The start-up after the kit's (tables, ANSI refusal, colour question,
// settings, paths, title, player, question order) and then the main loop.
[[noreturn]] void RunGame(Game& game);

// The King's-list and high-score tables, empty.
void CreateTables(GameState& s);
// SETUP.DAT of the current folder into the settings, and the three data files'
// paths from its data directory.
void ReadSettingsAndPaths(Game& game);

// Draws the menu, reads one valid key and acts on it; playRequested is set only
// for an accepted "P". "Q" does not return.
void MainMenu(Game& game);

// The title screen and its continue prompt.
void ShowTitle(Game& game);
// A cleared screen and the game board.
void ShowGameBoard(Game& game);

// The farewell, the two bulletins, the BBS's colour setting back, the end.
[[noreturn]] void QuitGame(Game& game);

// The game's fault handler: the BBS's colour setting back into the session and
// the error reported (and the program ended) at location 0.
[[noreturn]] void GameErrorTrap(Game& game, const std::exception_ptr& error);

}  // namespace velmorathane
