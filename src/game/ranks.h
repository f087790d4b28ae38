// Progress apart from the King: the rank for a player's gold, the end of the
// day's questions with its bonus, and the once-a-day rule.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "game/game.h"

namespace velmorathane {

// The rank whose band holds the gold (each band from its lower to its upper
// bound, whole numbers); none for a value between two bands.
std::optional<std::string> RankForGold(double gold);

// After every right answer: a new rank below Lord is announced and drawn; the
// Lord band tries the crown and, without it, makes the player a Lord silently.
void CheckLevel(Game& game);

// A bonus: the three lines of its announcement at rows 18, 20 and 21 (column
// 24) for the given seconds, then blanked; the amounts are added and redrawn.
void AwardBonus(Game& game, const std::array<std::string_view, 3>& lines, int seconds, float gold,
                float experience);

// After the day's last question: the 250/50 bonus for six to nine right
// answers, the closing lines, then the player and the King are stored.
void EndOfDay(Game& game);

// playedToday := the player is not new and his stored date is today's.
void PlayedToday(Game& game);

}  // namespace velmorathane
