// The two high-score bulletins for the BBS, HIGH15.ANS (ANSI colour) and
// HIGH15.ASC (plain text): fifteen places, the King first when there is one,
// 19 lines ended by CR LF, written into the data directory and copied to the
// destination the settings name.
#pragma once

#include <string>
#include <vector>

#include "game/game.h"

namespace velmorathane {

// The bulletins' bytes for a high-score table (slot 0 unused, highScoreCount
// lines) and a King snapshot.
std::string AnsiBulletinText(const GameState& state);
std::string AsciiBulletinText(const GameState& state);

// Collects the scores and finds the King, then writes HIGH15.ANS and copies it;
// nothing is written when no player is ranked.
void WriteAnsiBulletin(Game& game);
// Writes HIGH15.ASC from what WriteAnsiBulletin left and copies it, then the
// web scoreboard (web_scores.h) from the same data.
void WriteAsciiBulletin(Game& game);

// Every file the game publishes at the end of a call, as QuitGame writes them:
// HIGH15.ANS, then HIGH15.ASC and what is written with it, each copied where
// the settings say.
void WriteBulletins(Game& game);

// Copies a file to a destination given the way DOS COPY takes it: an existing
// directory (the file keeps its name there) or a file name (replaced when it
// exists, matched without regard to case). A plain file copy, never a command;
// a failure is ignored, as the copy's outcome is.
void CopyBulletin(const std::string& source, const std::string& destination);

}  // namespace velmorathane
