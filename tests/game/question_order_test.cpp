// Filling, shuffling and drawing the run's question order.
#include "game/question_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "platform/fake/fake_platform.h"

namespace velmorathane {
namespace {

std::vector<std::int16_t> FilledOrder(std::size_t entries) {
  std::vector<std::int16_t> table(entries + 1, -1);
  FillQuestionOrder(table);
  return table;
}

TEST(FillQuestionOrder, SetsEveryEntryToItsIndex) {
  const std::vector<std::int16_t> table = FilledOrder(500);
  for (std::size_t i = 0; i <= 500; ++i) ASSERT_EQ(table[i], static_cast<std::int16_t>(i));
}

TEST(QuestionRandom, IsDeterministicForASeedAndStaysBelowOne) {
  QuestionRandom a(37815), b(37815), c(37816);
  bool differs = false;
  for (int i = 0; i < 10000; ++i) {
    const double r = a.Next();
    ASSERT_GE(r, 0.0);
    ASSERT_LT(r, 1.0);
    ASSERT_EQ(r, b.Next());
    differs |= r != c.Next();
  }
  EXPECT_TRUE(differs);
}

TEST(ShuffleQuestionOrder, GivesAPermutationThatDependsOnTheSeedOnly) {
  std::vector<std::int16_t> first = FilledOrder(500), again = FilledOrder(500), other = FilledOrder(500);
  QuestionRandom r1(0), r2(0), r3(86399);
  ShuffleQuestionOrder(first, r1);
  ShuffleQuestionOrder(again, r2);
  ShuffleQuestionOrder(other, r3);
  EXPECT_EQ(first, again);
  EXPECT_NE(first, other);
  EXPECT_NE(first, FilledOrder(500));
  std::vector<std::int16_t> sorted(first.begin() + 1, first.end());
  std::sort(sorted.begin(), sorted.end());
  std::vector<std::int16_t> expected(500);
  std::iota(expected.begin(), expected.end(), static_cast<std::int16_t>(1));
  EXPECT_EQ(sorted, expected);
}

TEST(ShuffleQuestionOrder, ExchangesEachPositionWithOneDrawnFromTheWholeTable) {
  // With 4 entries j = whole part of (r * 4 + 1).
  // i=1, r 0.9 -> j=4: 4 2 3 1; i=2, r 0.0 -> j=1 (an earlier place): 2 4 3 1;
  // i=3, r 0.6 -> j=3: unchanged; i=4, r 0.3 -> j=2: 2 1 3 4.
  const std::vector<double> draws = {0.9, 0.0, 0.6, 0.3};
  std::size_t next = 0;
  std::vector<std::int16_t> table = FilledOrder(4);
  ShuffleQuestionOrder(table, [&] { return draws.at(next++); });
  EXPECT_EQ(next, 4u);
  EXPECT_EQ(table, (std::vector<std::int16_t>{0, 2, 1, 3, 4}));

  // The largest r below 1 still lands on the last place.
  std::vector<std::int16_t> edge = FilledOrder(4);
  ShuffleQuestionOrder(edge, [] { return 0.99999999999999989; });
  // i=1<->4: 4 2 3 1; i=2<->4: 4 1 3 2; i=3<->4: 4 1 2 3; i=4<->4.
  EXPECT_EQ(edge, (std::vector<std::int16_t>{0, 4, 1, 2, 3}));
}

TEST(NextQuestionNumber, TakesTheOrderInTurnAndStartsAgainAfterTheLast) {
  platform::fake::FakePlatform fake;
  lintrove::Door door(fake.platform());
  Game game{door, {}};
  game.state.questionOrder = {0, 30, 10, 20};
  std::vector<std::int16_t> drawn;
  for (int i = 0; i < 5; ++i) {
    NextQuestionNumber(game);
    drawn.push_back(game.state.wantedNumber);
  }
  EXPECT_EQ(drawn, (std::vector<std::int16_t>{30, 10, 20, 30, 10}));
  EXPECT_EQ(game.state.orderPosition, 2);
}

}  // namespace
}  // namespace velmorathane
