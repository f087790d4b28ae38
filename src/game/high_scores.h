// The high-score table: every player but the reigning King, one 74-character
// line each, ranked by gold; the main menu's H screen shows it page by page.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/game.h"
#include "game/player_record.h"

namespace velmorathane {

inline constexpr std::size_t kHighScoreLineLength = 74;

// A player's line: name, level, gold, experience and last-played date at their
// full field widths, separated by 2, 2, 3 and 3 blanks.
std::string HighScoreLine(const PlayerRecord& record);

// The most players the high-score table holds. A file with more ranked players
// keeps its richest (of equal gold the earlier record), so that the screen and
// the bulletins hold a bounded table whatever the file's size.
inline constexpr std::size_t kHighScoreTableSize = 10000;

// Fills highScoreLines (slot 0 unused) with every non-King record of
// PLAYERS.DAT in file order (up to kHighScoreTableSize of them), sorts them
// and sets haveScores; shows the "No player scores" notice over the menu when
// nobody was found, unless the bulletins are being written. The file is read a
// chunk at a time.
void CollectHighScores(Game& game);

// The order the game's own diminishing-gap exchange procedure leaves a list of
// gold amounts in, highest first: the indices of keys. The order of equal keys
// it gives depends on the whole list, not on the keys' places alone.
std::vector<std::size_t> GoldRanking(std::vector<double> keys);

// Sorts lines 1..n of a slot-0-unused table, highest gold first, in that order.
void SortByGold(std::vector<std::string>& lines, std::int32_t n);
void SortByGold(Game& game);

// The high-score screen, 18 lines to a page.
void ShowHighScores(Game& game);

}  // namespace velmorathane
