// Judging one answer, checking the rank and ending the day, on the game board.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game_main.h"
#include "game/play_screen.h"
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
  // What the prompt leaves on the message rows before an answer is judged.
  void WriteOffer() {
    WriteAt(play_.game, "Answer this correctly and you are awarded ", 18, 24, 14, 0);
    WriteAt(play_.game, "1000 gold pieces and 300 experience points. ", 19, 24, 14, 0);
  }
  static std::int64_t PauseMs(const std::vector<int>& seconds) {
    std::int64_t ms = 0;
    for (int n : seconds) ms += platform::TicksToMs(n * 18);
    return ms;
  }
  std::string MessageRow(int row) const { return play_.door.CallerScreen().Text(row, 24, 46); }
  static std::string Row(const std::string& text) { return text + std::string(46 - text.size(), ' '); }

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
  EXPECT_EQ(s_.becameKing, Crowning::NotCrowned);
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
  s_.kingExists = true;
  s_.kingGoldText = "90000  ";
  s_.playerGold = 33001;
  s_.levelTitle = "Knight    ";
  CheckLevel(play_.game);
  EXPECT_EQ(s_.levelTitle, "Lord");
  EXPECT_EQ(s_.becameKing, Crowning::NotCrowned);
  EXPECT_EQ(play_.CountSent("Congratulations!"), 0u);
  EXPECT_EQ(play_.door.CallerScreen().Text(4, 17, 4), "    ") << "the board keeps the old rank";
}

// Each notice waits its own seconds and goes again, so the message rows hold
// only what the next prompt expects.
TEST_F(JudgeTest, EachNoticeWaitsItsSecondsAndIsClearedAsItGoes) {
  const std::string blank = Row("");
  const struct {
    const char* name;
    std::int16_t questionCount;
    std::int16_t tryNumber;
    std::int16_t correctBefore;
    float gold;
    const char* typed;
    std::vector<int> pauses;
    std::string row18;
    std::string row19;
  } cases[] = {
      {"right, same rank", 4, 1, 0, 100, "king arthur", {2}, blank, blank},
      {"right, a new rank", 4, 2, 0, 5500, "KING ARTHUR", {2, 2}, Row("Congratulations!  You moved up in level."),
       blank},
      {"the tenth right answer", 4, 3, 9, 100, "KING ARTHUR", {2, 3}, blank, blank},
      {"a wrong first try", 4, 1, 0, 100, "KNIG", {}, Row("Answer this correctly and you are awarded "),
       Row("1000 gold pieces and 300 experience points. ")},
      {"the third wrong try", 4, 3, 0, 100, "KNIG", {3}, blank, blank},
      {"the third wrong try on the last question", 10, 3, 0, 100, "KNIG", {}, blank, blank},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteOffer();
    for (int row : {20, 21}) WriteAt(play_.game, std::string(46, 'x'), static_cast<std::int16_t>(row), 24, 14, 0);
    s_.questionCount = c.questionCount;
    s_.tryNumber = c.tryNumber;
    s_.correctCount = c.correctBefore;
    s_.playerGold = c.gold;
    s_.levelTitle = "Peasant   ";
    s_.hintLine = "**** ******";
    const std::int64_t start = play_.door.fake.clock.nowMs();
    JudgeAnswer(play_.game, c.typed);
    EXPECT_EQ(play_.door.fake.clock.nowMs() - start, PauseMs(c.pauses));
    EXPECT_EQ(MessageRow(18), c.row18);
    EXPECT_EQ(MessageRow(19), c.row19);
    // Only the all-ten bonus writes rows 20 and 21, and takes its 46 and 22 characters away again.
    const bool bonus = c.correctBefore == 9;
    EXPECT_EQ(MessageRow(20), bonus ? blank : std::string(46, 'x'));
    EXPECT_EQ(MessageRow(21), bonus ? std::string(22, ' ') + std::string(24, 'x') : std::string(46, 'x'));
  }
}

TEST_F(JudgeTest, TheEndOfTheDayPaysSixToNineRightAnswersAndWaitsForEachNotice) {
  const struct {
    std::int16_t correct;
    float bonusGold;
    float bonusExperience;
    std::vector<int> pauses;
  } cases[] = {
      {5, 0, 0, {4}}, {6, 250, 50, {4, 4}}, {9, 250, 50, {4, 4}}, {10, 0, 0, {4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.correct);
    WriteOffer();
    for (int row : {20, 21}) WriteAt(play_.game, std::string(46, 'x'), static_cast<std::int16_t>(row), 24, 14, 0);
    s_.correctCount = c.correct;
    s_.playerGold = 7000;
    s_.playerExperience = 900;
    const std::int64_t start = play_.door.fake.clock.nowMs();
    EndOfDay(play_.game);
    EXPECT_EQ(play_.door.fake.clock.nowMs() - start, PauseMs(c.pauses));
    EXPECT_EQ(s_.playerGold, 7000 + c.bonusGold);
    EXPECT_EQ(s_.playerExperience, 900 + c.bonusExperience);
    const platform::ScreenModel screen = play_.door.CallerScreen();
    EXPECT_EQ(screen.Text(3, 63, 5), SignedNumber(s_.playerGold));
    EXPECT_EQ(screen.Text(4, 63, 4), SignedNumber(s_.playerExperience));
    const std::string closing[] = {"I have asked you, your ten questions for today. ",
                                   "We can continue your journey tomorrow.      "};
    EXPECT_EQ(screen.Text(18, 24, static_cast<int>(closing[0].size())), closing[0]);
    EXPECT_EQ(screen.Text(19, 24, static_cast<int>(closing[1].size())), closing[1]);
    // The bonus notice takes its lines away again: 46 and 21 blanks on rows 20 and 21.
    const bool bonus = c.bonusGold > 0;
    EXPECT_EQ(MessageRow(20) == Row(""), bonus);
    EXPECT_EQ(MessageRow(21) == std::string(21, ' ') + std::string(25, 'x'), bonus);
  }
}

}  // namespace
}  // namespace velmorathane
