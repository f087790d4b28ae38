// The order in which a run draws its question numbers: 1-500 shuffled once at
// start-up with a generator seeded from the time of day.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "game/game.h"

namespace velmorathane {

// A small generator of numbers 0 <= r < 1; the same seed gives the same sequence.
class QuestionRandom {
 public:
  explicit QuestionRandom(std::uint64_t seed) : state_(seed) {}
  double Next();

 private:
  std::uint64_t state_;
};

// The table's indices run 1..size-1 (entry 0 is unused). Sets every entry to its
// own index (entry 0 too, unused).
void FillQuestionOrder(std::vector<std::int16_t>& table);

// For every index i from the lowest to the highest: j := whole part of
// (r * n + lowest), with n the number of entries and r fresh from the
// generator; entries i and j are exchanged. j is drawn from the whole table.
void ShuffleQuestionOrder(std::vector<std::int16_t>& table, QuestionRandom& random);
// The same with any source of numbers 0 <= r < 1.
void ShuffleQuestionOrder(std::vector<std::int16_t>& table, const std::function<double()>& nextRandom);

// orderPosition += 1 and wantedNumber := questionOrder(orderPosition). Past the
// table's end the order starts again at its first position.
void NextQuestionNumber(Game& game);

}  // namespace velmorathane
