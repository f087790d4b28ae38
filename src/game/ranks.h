// Progress apart from the King: the rank for a player's gold, the end of the
// day's questions with its bonus, and the once-a-day rule.
#pragma once

#include <optional>
#include <string>

#include "game/game.h"

namespace velmorathane {

// The rank whose band holds the gold (each band from its lower to its upper
// bound, whole numbers); none for a value between two bands.
std::optional<std::string> RankForGold(double gold);

// After every right answer: a new rank below Lord is announced and drawn; the
// Lord band tries the crown and, without it, makes the player a Lord silently.
void CheckLevel(Game& game);

// After the day's last question: the 250/50 bonus for six to nine right
// answers, the closing lines, then the player and the King are stored.
void EndOfDay(Game& game);

// playedToday := the player is not new and his stored date is today's.
void PlayedToday(Game& game);

}  // namespace velmorathane
