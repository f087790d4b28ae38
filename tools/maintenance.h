// velmorathane-admin maintenance DIR, for the BBS's event scheduler: the
// bulletins written anew from PLAYERS.DAT by the writer the door runs at the
// end of every call (so every file it publishes comes along), the stale
// temporary files of crashed writers removed, the sysop's log rotated, and the
// league exchange run where LEAGUE.CFG is there. Safe while callers play: the
// players are read under the game's shared lock and every file is replaced
// whole through a temporary name.
#pragma once

#include <ostream>
#include <string>

namespace admin {

// Runs every step for the installation DIR (the folder with SETUP.DAT); one
// line per step on out. Returns the exit status: 0 when every step did its
// work, 1 when one failed (the others still run). Throws std::runtime_error
// when DIR is no installation.
int RunMaintenance(const std::string& dir, std::ostream& out, std::ostream& err);

}  // namespace admin
