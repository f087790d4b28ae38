// Judging one answer and checking the rank, on the game board.
#include <gtest/gtest.h>

#include <string>

#include "game/game_main.h"
#include "game/question_session.h"
#include "game/ranks.h"
#include "play_fixture.h"

namespace velmorathane {
namespace {

class JudgeTest : public ::testing::Test {
 protected:
  JudgeTest() {
    ShowGameBoard(play_.game);
    s_.currentAnswer = "KING ARTHUR" + std::string(47, ' ');
    s_.hintLine = "**** ******";
    s_.questionCount = 4;
    s_.tryNumber = 1;
    s_.levelTitle = "Peasant   ";
  }
  testing::PlayFixture play_;
  GameState& s_ = play_.state;
};

TEST_F(JudgeTest, IgnoresCaseAndSurroundingBlanksButNotInnerOnes) {
  const struct {
    const char* typed;
    bool right;
  } cases[] = {
      {" king arthur", true}, {"KING ARTHUR  ", true}, {"King Arthur", true},
      {"KINGARTHUR", false},  {"KING  ARTHUR", false}, {"KING ARTHU", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    s_.tryNumber = 1;
    s_.hintLine = "**** ******";
    JudgeAnswer(play_.game, c.typed);
    EXPECT_EQ(s_.answeredRight, c.right);
  }
}

TEST_F(JudgeTest, PaysTheRewardOfTheTryOnWhichTheAnswerIsRight) {
  const struct {
    std::int16_t tryNumber;
    float gold;
    float experience;
  } cases[] = {{1, 1000, 300}, {2, 750, 200}, {3, 500, 100}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tryNumber);
    s_.playerGold = 100;
    s_.playerExperience = 10;
    s_.tryNumber = c.tryNumber;
    JudgeAnswer(play_.game, "KING ARTHUR");
    EXPECT_EQ(s_.playerGold, 100 + c.gold);
    EXPECT_EQ(s_.playerExperience, 10 + c.experience);
  }
}

TEST_F(JudgeTest, AWrongTryLowersTheOfferUncoversLettersAndTheThirdGivesTheKingHisShare) {
  JudgeAnswer(play_.game, "KNIG ARTHUR");
  EXPECT_FALSE(s_.answeredRight);
  EXPECT_FALSE(s_.turnsUsedUp);
  EXPECT_EQ(s_.hintLine, "K**G ARTHUR");
  EXPECT_EQ(s_.tryNumber, 2);
  EXPECT_EQ(s_.goldReward, 750);
  EXPECT_EQ(s_.experienceReward, 200);

  JudgeAnswer(play_.game, "   ");
  EXPECT_EQ(s_.hintLine, "K**G ARTHUR") << "blanks uncover nothing";
  EXPECT_EQ(s_.tryNumber, 3);
  EXPECT_EQ(s_.goldReward, 500);
  EXPECT_EQ(s_.experienceReward, 100);
  EXPECT_EQ(s_.kingPendingGold, 0.0F);

  JudgeAnswer(play_.game, "KING");
  EXPECT_TRUE(s_.turnsUsedUp);
  EXPECT_EQ(s_.tryNumber, 1);
  EXPECT_EQ(s_.hintLine, "KING ARTHUR");
  EXPECT_EQ(s_.kingPendingGold, 50.0F);
  EXPECT_EQ(s_.kingPendingExperience, 25.0F);
  EXPECT_EQ(s_.playerGold, 0.0F);
  EXPECT_EQ(play_.CountSent("Your turns are up.  Here is the next question."), 1u) << "not the day's last question";
}

TEST_F(JudgeTest, TheThirdWrongTryOnTheLastQuestionDoesNotAnnounceANextOne) {
  s_.questionCount = 10;
  s_.tryNumber = 3;
  JudgeAnswer(play_.game, "KING ARTHUX");
  EXPECT_TRUE(s_.turnsUsedUp);
  EXPECT_EQ(play_.CountSent("Your turns are up."), 0u);
  EXPECT_EQ(play_.door.CallerScreen().Text(9, 17, 11), "KING ARTHU*");
  EXPECT_EQ(s_.kingPendingGold, 50.0F);
}

TEST_F(JudgeTest, TheAllTenBonusComesWithTheTenthRightAnswerBeforeTheRankCheck) {
  s_.correctCount = 9;
  s_.playerGold = 8600;  // + 1000 + 500 = 10100: Warrior only with the bonus
  s_.playerExperience = 2700;
  s_.levelTitle = "Squire    ";
  JudgeAnswer(play_.game, "king arthur");
  EXPECT_EQ(s_.playerGold, 10100.0F);
  EXPECT_EQ(s_.playerExperience, 3100.0F);
  EXPECT_EQ(s_.levelTitle, "Warrior");
  EXPECT_EQ(play_.CountSent("You have correctly answered all ten questions."), 1u);
}

TEST_F(JudgeTest, ARankChangeShowsOneMessageAndTheFinalRank) {
  s_.playerGold = 12000;  // stored rank is stale: three bands below
  JudgeAnswer(play_.game, "KING ARTHUR");
  EXPECT_EQ(s_.levelTitle, "Warrior");
  EXPECT_EQ(s_.becameKing, "N");
  EXPECT_EQ(play_.CountSent("Congratulations!  You moved up in level."), 1u);
  const platform::ScreenModel screen = play_.door.CallerScreen();
  EXPECT_EQ(screen.Text(4, 17, 10), "Warrior   ");
  EXPECT_EQ(screen.Text(18, 24, 40), "Congratulations!  You moved up in level.");
}

TEST_F(JudgeTest, ARankChangeOnTheThirdQuestionRedrawsGoldAndExperience) {
  for (int question : {2, 3}) {
    SCOPED_TRACE(question);
    play_.door.TakeSent();
    s_.questionCount = static_cast<std::int16_t>(question);
    s_.playerGold = 6001;
    s_.playerExperience = 77;
    s_.levelTitle = "Peasant   ";
    CheckLevel(play_.game);
    const platform::ScreenModel screen = testsupport::RenderScreen(play_.door.Sent());
    EXPECT_EQ(screen.Text(4, 17, 6), "Squire");
    EXPECT_EQ(screen.Text(3, 63, 5) == " 6001", question == 3);
    EXPECT_EQ(screen.Text(4, 63, 3) == " 77", question == 3);
  }
}

TEST_F(JudgeTest, ALordWhoIsNotCrownedTakesTheRankSilently) {
  play_.AddPlayer("Old King", "90000", "5000", "Lord", "Y");
  s_.kingExists = "Y";
  s_.kingGoldText = "90000  ";
  s_.playerGold = 33001;
  s_.levelTitle = "Knight    ";
  CheckLevel(play_.game);
  EXPECT_EQ(s_.levelTitle, "Lord");
  EXPECT_EQ(s_.becameKing, "N");
  EXPECT_EQ(play_.CountSent("Congratulations!"), 0u);
  EXPECT_EQ(play_.door.CallerScreen().Text(4, 17, 4), "    ") << "the board keeps the old rank";
}

}  // namespace
}  // namespace velmorathane
