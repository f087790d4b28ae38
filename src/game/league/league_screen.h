// What callers see of the league: the L key of the main menu (offered only
// where LEAGUE.CFG is), the standings screen, and the LEAGUE.ANS and
// LEAGUE.ASC bulletins beside HIGH15.ANS and HIGH15.ASC.
#pragma once

#include <string>
#include <vector>

#include "game/game.h"
#include "game/league/league_store.h"

namespace velmorathane {

// True when the installation (the current folder) has a LEAGUE.CFG.
bool LeagueConfigured();

// Adds "[L]eague standings" to the drawn main menu.
void DrawLeagueMenuLine(Game& game);

// The standings screen: the league, the High King, the table (each player with
// the tag of their board), the hall of seasons below it, and when the
// standings last changed; 17 lines to a page.
void ShowLeagueStandings(Game& game);

// The screen's lines for a state: the table, then the hall of seasons.
std::vector<std::string> LeagueScreenLines(const league::State& state);

// The bulletins, in the styles of HIGH15.ANS and HIGH15.ASC: the High King
// first when there is one, then the best players, 15 places, 19 lines.
std::string LeagueAnsiBulletin(const league::State& state);
std::string LeagueAsciiBulletin(const league::State& state);
// Writes both into dataDir (joined directly).
void WriteLeagueBulletins(const std::string& dataDir, const league::State& state);

}  // namespace velmorathane
