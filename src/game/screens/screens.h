// The game's fixed screens. The Draw routines only draw (the caller clears the
// screen first and prompts afterwards); ShowInstructions and ShowStory clear,
// draw and prompt themselves.
#pragma once

#include "game/game.h"

namespace velmorathane {

// Rows 1-16: the game title, the version and the crown.
void DrawTitleArt(Game& game);
// Rows 3-21: the menu panel with its six key lines and the key box "[ ]" at 17,50-52.
void DrawMenuArt(Game& game);
// Rows 1-14: the board with its labels and value boxes; rows 16-23: the wizard corner.
void DrawGameBoard(Game& game);
// Rows 6-16: the wizard and the message panel of the King's screens.
void DrawWizard(Game& game);
// Rows 7-17: the farewell panel.
void DrawFarewell(Game& game);
// The three pages of instructions; E at a continue prompt ends them.
void ShowInstructions(Game& game);
// The story page and its continue prompt.
void ShowStory(Game& game);

}  // namespace velmorathane
