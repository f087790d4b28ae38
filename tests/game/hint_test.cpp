// The hint line: masking the answer and uncovering what a wrong answer got right.
#include "game/hint.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"

namespace velmorathane {
namespace {

TEST(MaskedAnswer, MasksLettersAndDigitsAndKeepsSeparators) {
  const struct {
    const char* answer;
    const char* hint;
  } cases[] = {
      {"KING ARTHUR'S SWORD", "**** ******'* *****"},
      {"1066", "####"},
      {"  ROCK-AND-ROLL, BABY  ", "****-***-****, ****"},
      {"A.B. 7?", "**** #*"},
      {"", ""},
      {"      ", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    EXPECT_EQ(MaskedAnswer(c.answer), c.hint);
  }
}

TEST(UncoveredHint, UncoversCharactersTypedInTheirPlaces) {
  const struct {
    const char* answer;
    const char* hint;
    const char* typed;
    const char* result;
  } cases[] = {
      {"KING ARTHUR", "**** ******", "KNIG ARTHUR", "K**G ARTHUR"},
      {"KING ARTHUR", "**** ******", "  knig arthur ", "K**G ARTHUR"},  // case and blanks around ignored
      {"King Arthur", "**** ******", "KING", "King ******"},              // the answer's own case shows
      {"KING ARTHUR", "K**G ******", "XXXX XXXXXX", "K**G ******"},      // earlier uncovered letters stay
      {"KING ARTHUR", "**** ******", "GNIK", "**** ******"},              // right letters, wrong places
      {"KING ARTHUR", "**** ******", "KINGARTHUR", "KING ******"},        // a missing blank shifts the rest
      {"1066", "####", "1967", "1#6#"},
      {"KING ARTHUR", "**** ******", "", "**** ******"},
      {"KING ARTHUR", "**** ******", "    ", "**** ******"},  // blanks only uncover nothing
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.answer) + " / " + c.typed);
    EXPECT_EQ(UncoveredHint(c.answer, c.hint, c.typed), c.result);
  }
}

TEST(UncoveredHint, WorksOnTheGameStateWithThePaddedAnswer) {
  platform::fake::FakePlatform fake;
  lintrove::Door door(fake.platform());
  Game game{door, {}};
  game.state.currentAnswer = "THE PACIFIC OCEAN" + std::string(41, ' ');
  BuildHint(game);
  EXPECT_EQ(game.state.hintLine, "*** ******* *****");
  RevealHint(game, "THE ATLANTIC OCEAN");
  EXPECT_EQ(game.state.hintLine, "THE ******* *****");
  RevealHint(game, "xxx pacific");
  EXPECT_EQ(game.state.hintLine, "THE PACIFIC *****");
}

}  // namespace
}  // namespace velmorathane
