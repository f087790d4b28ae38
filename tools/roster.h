// The players and the King's list as the sysop sees them in the admin tool.
#pragma once

#include <string>
#include <vector>

#include "game/king_record.h"
#include "game/player_record.h"

namespace admin {

// Every whole record of dataDir's PLAYERS.DAT (a partial last record is
// ignored, as the game ignores it); none when the file is absent.
std::vector<velmorathane::PlayerRecord> ReadPlayers(const std::string& dataDir);
std::string FormatPlayerTable(const std::vector<velmorathane::PlayerRecord>& players);

// Removes the first player whose name matches (trimmed, without regard to case)
// under the file's lock; false when none does.
bool RemovePlayer(const std::string& dataDir, const std::string& name);

std::vector<velmorathane::KingRecord> ReadKings(const std::string& dataDir);
std::string FormatKingTable(const std::vector<velmorathane::KingRecord>& kings);

}  // namespace admin
