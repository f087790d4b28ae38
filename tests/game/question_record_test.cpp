// Question-file records and the scrambling of their texts.
#include "game/question_record.h"

#include <gtest/gtest.h>

#include <string>

namespace velmorathane {
namespace {

TEST(QuestionKey, IsFiveUpperCaseLetters) {
  ASSERT_EQ(kQuestionKey.size(), 5u);
  for (char c : kQuestionKey) EXPECT_TRUE(c >= 'A' && c <= 'Z') << c;
}

TEST(Unscramble, CombinesEveryByteWithTheCyclingKey) {
  const std::string text = "ABCDEFG";
  const std::string scrambled = Unscramble("KEYAB", text);
  ASSERT_EQ(scrambled.size(), text.size());
  const char key[] = "KEYABKE";
  for (std::size_t i = 0; i < text.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(static_cast<unsigned char>(scrambled[i]),
              static_cast<unsigned char>(text[i]) ^ static_cast<unsigned char>(key[i]));
  }
}

TEST(Unscramble, UndoesItselfAndRestartsTheKeyOnEveryCall) {
  const std::string text = "WHAT IS THE LARGEST OCEAN ON EARTH?";
  EXPECT_EQ(Unscramble(kQuestionKey, Unscramble(kQuestionKey, text)), text);
  // A text split in two is not the same as one text: every call starts at the key's first letter.
  EXPECT_EQ(Unscramble(kQuestionKey, "ABC"), Unscramble(kQuestionKey, "ABCDEFG").substr(0, 3));
  EXPECT_NE(Unscramble(kQuestionKey, "DEF"), Unscramble(kQuestionKey, "ABCDEF").substr(3, 3));
  // Bytes above 127 survive the round trip.
  const std::string high = "\x80\xff\xb3\x01";
  EXPECT_EQ(Unscramble(kQuestionKey, Unscramble(kQuestionKey, high)), high);
}

TEST(Unscramble, LeavesNoBlankInAFieldOfBlanks) {
  const std::string scrambled = Unscramble(kQuestionKey, std::string(58, ' '));
  ASSERT_EQ(scrambled.size(), 58u);
  for (char c : scrambled) EXPECT_NE(c, ' ');
}

TEST(QuestionRecord, MakesScrambledRecordsWithTheKeyRestartingPerField) {
  const std::string bytes = MakeQuestionRecord(7, "WHAT IS 2 + 2?", "4");
  ASSERT_EQ(bytes.size(), kQuestionRecordLength);
  EXPECT_EQ(bytes.substr(0, 3), "  7");
  const QuestionRecord record = ParseQuestionRecord(bytes);
  EXPECT_EQ(record.questionNumber, "  7");
  EXPECT_EQ(Unscramble(kQuestionKey, record.questionText), "WHAT IS 2 + 2?" + std::string(44, ' '));
  EXPECT_EQ(Unscramble(kQuestionKey, record.answerText), "4" + std::string(57, ' '));
  // The answer's first byte is combined with the key's first letter.
  EXPECT_EQ(bytes[61], static_cast<char>('4' ^ kQuestionKey[0]));
  EXPECT_EQ(FormatQuestionRecord(record), bytes);
}

TEST(QuestionRecord, ParsesAShortImageAsBlankPadded) {
  const QuestionRecord record = ParseQuestionRecord("12");
  EXPECT_EQ(record.questionNumber, "12 ");
  EXPECT_EQ(record.questionText, std::string(58, ' '));
  EXPECT_EQ(record.answerText, std::string(58, ' '));
}

}  // namespace
}  // namespace velmorathane
