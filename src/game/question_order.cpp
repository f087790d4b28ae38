// Filling, shuffling and drawing from the question order.
#include "game/question_order.h"

#include <cmath>
#include <utility>

namespace velmorathane {

double QuestionRandom::Next() {
  // splitmix64: every seed, 0 included, gives a well-mixed sequence.
  state_ += 0x9e3779b97f4a7c15ULL;
  std::uint64_t z = state_;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  z ^= z >> 31;
  return static_cast<double>(z >> 11) * 0x1.0p-53;
}

void FillQuestionOrder(std::vector<std::int16_t>& table) {
  for (std::size_t i = 0; i < table.size(); ++i) table[i] = static_cast<std::int16_t>(i);
}

void ShuffleQuestionOrder(std::vector<std::int16_t>& table, QuestionRandom& random) {
  ShuffleQuestionOrder(table, [&random] { return random.Next(); });
}

void ShuffleQuestionOrder(std::vector<std::int16_t>& table, const std::function<double()>& nextRandom) {
  if (table.size() < 2) return;
  const std::size_t lo = 1;
  const std::size_t hi = table.size() - 1;
  const double n = static_cast<double>(hi - lo + 1);
  for (std::size_t i = lo; i <= hi; ++i) {
    auto j = static_cast<std::size_t>(std::floor(nextRandom() * n + static_cast<double>(lo)));
    if (j > hi) j = hi;
    std::swap(table[i], table[j]);
  }
}

void NextQuestionNumber(Game& game) {
  GameState& s = game.state;
  const auto last = static_cast<std::int16_t>(s.questionOrder.size()) - 1;
  if (last < 1) {
    s.wantedNumber = 0;
    return;
  }
  s.orderPosition = static_cast<std::int16_t>(s.orderPosition >= last ? 1 : s.orderPosition + 1);
  s.wantedNumber = s.questionOrder[static_cast<std::size_t>(s.orderPosition)];
}

}  // namespace velmorathane
