// Telling a built question file from a text bank, and converting between them.
#include "question_file.h"

#include <algorithm>

#include "doorkit/text_utils.h"
#include "game/question_record.h"

namespace admin {

bool LooksBuilt(const std::string& bytes) {
  return std::any_of(bytes.begin(), bytes.end(), [](char c) {
    unsigned char u = static_cast<unsigned char>(c);
    return (u < 32 && c != '\r' && c != '\n' && c != '\t') || u >= 127;
  });
}

ParsedBank ParseBuiltFile(const std::string& bytes) {
  using velmorathane::kQuestionRecordLength;
  ParsedBank bank;
  std::size_t count = bytes.size() / kQuestionRecordLength;
  for (std::size_t i = 0; i < count; ++i) {
    velmorathane::QuestionRecord record =
        velmorathane::ParseQuestionRecord(std::string_view(bytes).substr(i * kQuestionRecordLength, kQuestionRecordLength));
    BankQuestion q;
    q.line = static_cast<int>(i + 1);
    std::string number = lintrove::Trim(record.questionNumber);
    bool digits = !number.empty() && std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits) {
      bank.problems.push_back({q.line, "record " + std::to_string(i + 1) + " has no question number"});
      continue;
    }
    q.number = std::stoi(number);
    q.question = lintrove::Trim(velmorathane::Unscramble(velmorathane::kQuestionKey, record.questionText));
    q.answer = lintrove::Trim(velmorathane::Unscramble(velmorathane::kQuestionKey, record.answerText));
    bank.questions.push_back(std::move(q));
  }
  if (bytes.size() % kQuestionRecordLength != 0) {
    bank.problems.push_back({0, "the file ends in a partial record of " +
                                    std::to_string(bytes.size() % kQuestionRecordLength) + " bytes"});
  }
  return bank;
}

std::string BuildQuestionFile(std::vector<BankQuestion> questions) {
  std::stable_sort(questions.begin(), questions.end(),
                   [](const BankQuestion& a, const BankQuestion& b) { return a.number < b.number; });
  std::string out;
  out.reserve(questions.size() * velmorathane::kQuestionRecordLength);
  for (const BankQuestion& q : questions) out += velmorathane::MakeQuestionRecord(q.number, q.question, q.answer);
  return out;
}

}  // namespace admin
