// The players and the King's list as the sysop sees them in the admin tool.
#pragma once

#include <iosfwd>
#include <string>

#include "game/king_record.h"
#include "game/player_record.h"

namespace admin {

// The table of every whole record of dataDir's PLAYERS.DAT (a partial last
// record is ignored, as the game ignores it), "(no players)" when there is
// none. The file is read a chunk at a time and each row written as it is read.
void WritePlayerTable(const std::string& dataDir, std::ostream& out);

// Removes the first player whose name matches (trimmed, without regard to case)
// under the file's lock; false when none does.
bool RemovePlayer(const std::string& dataDir, const std::string& name);

// The table of every entry of dataDir's KINGSLST.DAT, read and written as the
// players' is.
void WriteKingTable(const std::string& dataDir, std::ostream& out);

}  // namespace admin
