// Finding and unscrambling a question record.
#include "game/question_file.h"

#include <string>

#include "doorkit/text_utils.h"
#include "game/data_file.h"
#include "game/question_order.h"

namespace velmorathane {

std::optional<QuestionRecord> FindQuestion(std::string_view fileBytes, int number) {
  const std::string wanted = std::to_string(number);
  const std::size_t count = fileBytes.size() / kQuestionRecordLength;
  for (std::size_t i = 0; i < count; ++i) {
    const std::string_view bytes = fileBytes.substr(i * kQuestionRecordLength, kQuestionRecordLength);
    if (lintrove::Trim(bytes.substr(kQuestionNumberOffset, kQuestionNumberWidth)) != wanted) continue;
    QuestionRecord record = ParseQuestionRecord(bytes);
    // A blank answer would give an empty hint and an answer field that takes
    // nothing, so the question could never be answered: it counts as missing.
    if (lintrove::Trim(Unscramble(kQuestionKey, record.answerText)).empty()) continue;
    return record;
  }
  return std::nullopt;
}

std::string QuestionFileFault(std::string_view fileBytes) {
  if (fileBytes.empty()) return "the file is empty";
  if (fileBytes.find_first_not_of(" \r\n\t") == std::string_view::npos) return "the file is all blank";
  if (fileBytes.size() < kQuestionRecordLength) {
    return "the file is shorter than one record (" + std::to_string(kQuestionRecordLength) + " bytes)";
  }
  return "no record holds a question numbered 1-" + std::to_string(kQuestionOrderSize) + " with an answer";
}

bool LoadQuestion(Game& game) {
  GameState& s = game.state;
  s.tryNumber = 1;
  s.goldReward = 1000;
  s.experienceReward = 300;

  const std::string bytes = ReadDataFile(s.questionFilePath);
  // Every number of the order is tried at most once before giving up.
  const std::size_t draws = s.questionOrder.size() > 1 ? s.questionOrder.size() - 1 : 1;
  for (std::size_t attempt = 0; attempt < draws; ++attempt) {
    if (attempt > 0) NextQuestionNumber(game);
    const std::optional<QuestionRecord> record = FindQuestion(bytes, s.wantedNumber);
    if (!record) continue;
    s.questionCount = static_cast<std::int16_t>(s.questionCount + 1);
    s.currentQuestion = Unscramble(kQuestionKey, record->questionText);
    s.currentAnswer = Unscramble(kQuestionKey, record->answerText);
    return true;
  }
  return false;
}

}  // namespace velmorathane
