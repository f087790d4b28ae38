// Parsing, formatting and scrambling of question-file records.
#include "game/question_record.h"

#include <string>

#include "doorkit/text_utils.h"
#include "game/record_field.h"

namespace velmorathane {

std::string Unscramble(std::string_view key, std::string_view text) {
  std::string result(text);
  if (key.empty()) return result;
  for (std::size_t i = 0; i < result.size(); ++i) {
    result[i] = static_cast<char>(static_cast<unsigned char>(result[i]) ^
                                  static_cast<unsigned char>(key[i % key.size()]));
  }
  return result;
}

QuestionRecord ParseQuestionRecord(std::string_view bytes) {
  QuestionRecord record;
  record.questionNumber = RecordField(bytes, kQuestionNumberOffset, kQuestionNumberWidth);
  record.questionText = RecordField(bytes, kQuestionTextOffset, kQuestionTextWidth);
  record.answerText = RecordField(bytes, kAnswerTextOffset, kQuestionTextWidth);
  return record;
}

std::string FormatQuestionRecord(const QuestionRecord& record) {
  std::string bytes;
  bytes.reserve(kQuestionRecordLength);
  bytes += lintrove::FitText(record.questionNumber, kQuestionNumberWidth);
  bytes += lintrove::FitText(record.questionText, kQuestionTextWidth);
  bytes += lintrove::FitText(record.answerText, kQuestionTextWidth);
  return bytes;
}

std::string MakeQuestionRecord(int number, std::string_view question, std::string_view answer,
                               std::string_view key) {
  std::string numberText = std::to_string(number);
  if (numberText.size() < kQuestionNumberWidth) {
    numberText.insert(0, kQuestionNumberWidth - numberText.size(), ' ');
  }
  QuestionRecord record;
  record.questionNumber = numberText;
  record.questionText = Unscramble(key, lintrove::FitText(question, kQuestionTextWidth));
  record.answerText = Unscramble(key, lintrove::FitText(answer, kQuestionTextWidth));
  return FormatQuestionRecord(record);
}

}  // namespace velmorathane
