// The current player in PLAYERS.DAT: finding him at the start of the run and
// storing him when a play ends. Each operation opens the file once, reads it
// record by record in bounded chunks and holds an advisory lock while it
// works, so nodes sharing the data directory neither hand out one record twice
// nor lose each other's writes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "game/game.h"
#include "game/player_record.h"
#include "platform/files.h"

namespace velmorathane {

// The form two names are compared in: the first 30 characters (the stored
// width), blanks at both ends removed, upper-cased.
std::string PlayerNameKey(std::string_view name);

// The number (1-based) of the first whole record of a PLAYERS.DAT image whose
// name matches, or 0 when none does. A partial last record is ignored.
std::size_t FindPlayerRecord(std::string_view fileBytes, std::string_view name);

// Today's date as the clock gives it, MM-DD-YYYY.
std::string TodayText(Game& game);

// Fills the player fields of the state from the caller's record, or makes the
// caller a new player (Peasant, no gold, record number one past the last).
// PLAYERS.DAT is created empty when absent.
void FindOrCreatePlayer(Game& game);

// The current player's record as SavePlayer stores it, with today's date.
PlayerRecord CurrentPlayerRecord(Game& game);

// Where the current player goes in a PLAYERS.DAT image: the record held since
// the start of the run while it still carries his name; otherwise (a new player,
// or a file the sysop replaced) his name looked up again; otherwise one past
// the last record.
std::size_t PlayerSlot(const GameState& s, std::string_view fileBytes);
// The same in the open file, read record by record.
std::size_t PlayerSlot(const GameState& s, platform::LockedFile& file);

// Stores the current player with today's date, unless he has no gold. A new
// player's record number is settled here, under the lock: his name is looked up
// again and he is appended when no other node has stored him meanwhile.
void SavePlayer(Game& game);

}  // namespace velmorathane
