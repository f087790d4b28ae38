// The King of Vellingrad: who reigns (the first PLAYERS.DAT record whose kingFlag
// is "Y"), crowning and dethroning, the King's earnings from other players'
// missed questions, and the history of reigns in KINGSLST.DAT with its screen.
//
// Where the code is: king.cpp (the reign and the files), king_screens.cpp
// (ShowKingGreeting, ShowCrowning, ShowKingsList, LoadKingsList) and
// kings_list_header.cpp (DrawKingsListHeader).
//
// Every routine works on the game state and opens its file for one operation
// only. Each read-modify-write of PLAYERS.DAT or KINGSLST.DAT holds an advisory
// lock for that operation, and the King's gold and experience are taken from his
// record as it stands in the file when they change, so nodes sharing a data
// directory do not lose each other's payments. A crowning holds PLAYERS.DAT
// (then KINGSLST.DAT) from its decision to its last write and replaces each file
// whole, so another node sees one King and one open reign at every moment. File
// errors propagate as platform::FileError to the game's error trap.
#pragma once

#include <string>
#include <string_view>

#include "game/game.h"
#include "game/king_record.h"

namespace velmorathane {

// Fills the King snapshot from the first record of PLAYERS.DAT whose kingFlag is
// "Y"; kingExists is false when there is none.
void FindKing(Game& game);

// After a right answer in the Lord band: crowns the player (becameKing Crowned,
// kingFlag "Y", kingStoredFlag "N" for the old King) when no King exists or the
// player's gold is strictly greater than the King's; else becameKing NotCrowned.
void TryCrown(Game& game);

// The crowning, after TryCrown crowned the player on the King found when the
// play began. Under the locks of PLAYERS.DAT and then KINGSLST.DAT the King is
// found again and TryCrown decides again: another node may have crowned a Lord
// meanwhile. When the player is still crowned, the steps EndReign (every open
// reign), AddKingEntry, SavePlayer and UpdateKingRecord are made on images of
// the two files, each file is replaced whole in one step, and ShowCrowning
// follows; true. Otherwise he stays a Lord (NotCrowned, kingFlag "N"), is
// shown nothing, and the play goes on; false.
bool CrowningSequence(Game& game);

// At start-up: removes stale temporaries of the two files, and mends what a
// door stopped in the middle of a crowning, or two crownings of older versions
// at once, left. Of several "Y" records the one whose reign is open in
// KINGSLST.DAT stays King (else the richer) and the others are dethroned; open
// reigns of anyone else are ended; a King without an open reign while others
// were open gets his entry. Writes nothing when all is in order.
void MendKings(Game& game);

// Closes the first open KINGSLST.DAT entry with the number of days since its
// crowning (0 counts as 1). Nothing happens when no King exists.
void EndReign(Game& game);

// Appends the current player's open entry ("C", today's date).
void AddKingEntry(Game& game);

// Copies the King's gold and experience into the first open entry, when a King
// exists and becameKing is NotCrowned.
void UpdateKingEntry(Game& game);

// Rewrites the King's PLAYERS.DAT record from the snapshot, dethroning him first
// after a crowning; refreshes the open King's-list entry.
void UpdateKingRecord(Game& game);

// One missed question (third wrong try): 50 gold and 25 experience for the King.
void KingEarns(Game& game);

// Adds the pending earnings to the King's gold and experience texts; when a King
// reigns in PLAYERS.DAT the sum is made on his record as it stands there and
// stored at once.
void PayKingEarnings(Game& game);

// The title a dethroned King takes for his experience; a value in none of the
// bands (a fraction between two) keeps the current title.
std::string DethronedTitle(double experience, const std::string& currentTitle);

// The reigning King's screen when he chooses to play.
void ShowKingGreeting(Game& game);

// The announcement of the crowning.
void ShowCrowning(Game& game);

// Main menu key K: the King's list, newest first. Returns true when the list is
// empty (the notice was shown over the menu, which is not to be redrawn).
bool ShowKingsList(Game& game);

// The King's list header on rows 1-7 (clears the caller's screen again).
void DrawKingsListHeader(Game& game);

// Counts the KINGSLST.DAT entries into the state's kingsList (its page is
// read as the screen shows it).
void LoadKingsList(Game& game);

}  // namespace velmorathane
