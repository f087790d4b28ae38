// Loading the wanted question: finding its record, unscrambling it, and the
// gaps and bad records of a question file.
#include "game/question_file.h"

#include <gtest/gtest.h>

#include <string>

#include "game/question_order.h"
#include "support/door_fixture.h"

namespace velmorathane {
namespace {

std::string Padded(const std::string& text) { return text + std::string(58 - text.size(), ' '); }

class LoadQuestionTest : public ::testing::Test {
 protected:
  LoadQuestionTest() {
    game_.state.questionFilePath = dir_.File("VQQUEST1.DAT");
    game_.state.questionOrder = {0, 4, 2, 9, 1};
  }
  void Want(std::int16_t position) {
    game_.state.orderPosition = static_cast<std::int16_t>(position - 1);
    NextQuestionNumber(game_);
  }

  testsupport::TempDir dir_;
  testsupport::DoorFixture fixture_;
  Game game_{fixture_.door, {}};
};

TEST_F(LoadQuestionTest, FindsTheNumberInAnyOrderAndAlignmentAndUnscramblesBothTexts) {
  std::string file = MakeQuestionRecord(9, "Q NINE", "NINE") + MakeQuestionRecord(2, "Q TWO", "TWO");
  file += "4  " + MakeQuestionRecord(4, "WHAT IS FOUR?", "FOUR").substr(3);  // left-aligned number
  dir_.Write("VQQUEST1.DAT", file);
  GameState& s = game_.state;
  s.tryNumber = 3;
  s.goldReward = 500;
  s.experienceReward = 100;
  s.questionCount = 4;
  Want(1);
  ASSERT_TRUE(LoadQuestion(game_));
  EXPECT_EQ(s.currentQuestion, Padded("WHAT IS FOUR?"));
  EXPECT_EQ(s.currentAnswer, Padded("FOUR"));
  EXPECT_EQ(s.questionCount, 5);
  EXPECT_EQ(s.tryNumber, 1);
  EXPECT_EQ(s.goldReward, 1000);
  EXPECT_EQ(s.experienceReward, 300);
  EXPECT_EQ(s.orderPosition, 1);
}

TEST_F(LoadQuestionTest, ANumberWithoutARecordDrawsTheNextNumberOfTheOrder) {
  // 4 is missing, 2 has a blank answer, 9 is in a partial last record: question 1 is loaded.
  std::string file = MakeQuestionRecord(2, "BLANK ANSWER", "") + MakeQuestionRecord(1, "Q ONE", "ONE");
  file += MakeQuestionRecord(9, "Q NINE", "NINE").substr(0, 100);
  dir_.Write("VQQUEST1.DAT", file);
  Want(1);
  ASSERT_TRUE(LoadQuestion(game_));
  EXPECT_EQ(game_.state.currentAnswer, Padded("ONE"));
  EXPECT_EQ(game_.state.wantedNumber, 1);
  EXPECT_EQ(game_.state.orderPosition, 4);
  EXPECT_EQ(game_.state.questionCount, 1);
}

TEST_F(LoadQuestionTest, AFileWithNoQuestionAtAllLoadsNothing) {
  GameState& s = game_.state;
  s.currentQuestion = "previous";
  s.currentAnswer = "previous answer";
  s.questionCount = 3;
  Want(1);
  EXPECT_FALSE(LoadQuestion(game_));  // absent: created empty
  EXPECT_EQ(dir_.Read("VQQUEST1.DAT"), "");
  dir_.Write("VQQUEST1.DAT", MakeQuestionRecord(77, "NOT IN THE ORDER", "NO"));
  EXPECT_FALSE(LoadQuestion(game_));
  EXPECT_EQ(s.questionCount, 3);
  EXPECT_EQ(s.currentQuestion, "previous");
  EXPECT_EQ(s.currentAnswer, "previous answer");
}

TEST_F(LoadQuestionTest, OnlyTheNumberWrittenPlainlyIsDrawnAndItsFirstAnswerableRecord) {
  // "04 " and "+4 " are not 4; the blank answer is passed over; of the two
  // good records of 4 the first is the one asked.
  std::string file = "04 " + MakeQuestionRecord(4, "ZERO FOUR", "ZF").substr(3);
  file += "+4 " + MakeQuestionRecord(4, "PLUS FOUR", "PF").substr(3);
  file += MakeQuestionRecord(4, "BLANK FOUR", "");
  file += MakeQuestionRecord(4, "FIRST FOUR", "FIRST") + MakeQuestionRecord(4, "SECOND FOUR", "SECOND");
  dir_.Write("VQQUEST1.DAT", file);
  Want(1);
  ASSERT_TRUE(LoadQuestion(game_));
  EXPECT_EQ(game_.state.wantedNumber, 4);
  EXPECT_EQ(game_.state.currentQuestion, Padded("FIRST FOUR"));
  EXPECT_EQ(game_.state.currentAnswer, Padded("FIRST"));
}

TEST(FindQuestion, ComparesTheTrimmedNumberWithTheDecimalText) {
  const std::string file = MakeQuestionRecord(5, "A", "B") + "05 " + MakeQuestionRecord(50, "C", "D").substr(3);
  EXPECT_TRUE(FindQuestion(file, 5).has_value());
  EXPECT_FALSE(FindQuestion(file, 50).has_value()) << "\"05 \" is not 50";
  EXPECT_FALSE(FindQuestion(file, 0).has_value());
}

}  // namespace
}  // namespace velmorathane
