// The question file: 119-byte records of a question number and two scrambled
// 58-character texts, and the scrambling itself.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velmorathane {

inline constexpr std::size_t kQuestionRecordLength = 119;
inline constexpr std::size_t kQuestionNumberWidth = 3;
inline constexpr std::size_t kQuestionTextWidth = 58;
inline constexpr std::size_t kQuestionNumberOffset = 0;
inline constexpr std::size_t kQuestionTextOffset = 3;
inline constexpr std::size_t kAnswerTextOffset = 61;

// The game's scrambling key; the shipped question files are scrambled with it.
inline constexpr std::string_view kQuestionKey = "MALVK";

// Each field as stored: the number as text, the two texts still scrambled.
struct QuestionRecord {
  std::string questionNumber;
  std::string questionText;
  std::string answerText;
};

// Every byte combined by exclusive-or with the key's letters in turn, starting
// again at the key's first letter after its last; the same call undoes it.
std::string Unscramble(std::string_view key, std::string_view text);

// Splits a record; a short image is read as if padded with blanks.
QuestionRecord ParseQuestionRecord(std::string_view bytes);
// The 119 bytes of a record whose fields are already scrambled.
std::string FormatQuestionRecord(const QuestionRecord& record);
// The 119 bytes for a question in plain text: the number right-aligned in its
// three characters, both texts padded to 58 and scrambled with the key.
std::string MakeQuestionRecord(int number, std::string_view question, std::string_view answer,
                               std::string_view key = kQuestionKey);

}  // namespace velmorathane
