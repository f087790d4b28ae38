// Finding and unscrambling a question record.
#include "game/question_file.h"

#include <map>
#include <set>
#include <string>
#include <utility>

#include "doorkit/text_utils.h"
#include "game/data_file.h"
#include "game/question_order.h"

namespace velmorathane {

namespace {

// A blank answer would give an empty hint and an answer field that takes
// nothing, so the question could never be answered: it counts as missing.
bool Answerable(const QuestionRecord& record) {
  return !lintrove::Trim(Unscramble(kQuestionKey, record.answerText)).empty();
}

std::string NumberText(std::string_view record) {
  return lintrove::Trim(record.substr(kQuestionNumberOffset, kQuestionNumberWidth));
}

// The first answerable record of each number the order can draw, keyed by the
// number's decimal text, from one pass over the file: at most one record a
// number is held, whatever the file's size.
std::map<std::string, QuestionRecord> DrawableQuestions(const GameState& s) {
  std::set<std::string> wanted{std::to_string(s.wantedNumber)};
  for (const std::int16_t number : s.questionOrder) wanted.insert(std::to_string(number));
  std::map<std::string, QuestionRecord> held;
  ForEachRecord(s.questionFilePath, kQuestionRecordLength, [&](std::size_t, std::string_view bytes) {
    const std::string number = NumberText(bytes);
    if (wanted.count(number) == 0 || held.count(number) != 0) return true;
    QuestionRecord record = ParseQuestionRecord(bytes);
    if (Answerable(record)) held.emplace(number, std::move(record));
    return held.size() < wanted.size();
  });
  return held;
}

}  // namespace

std::optional<QuestionRecord> FindQuestion(std::string_view fileBytes, int number) {
  const std::string wanted = std::to_string(number);
  const std::size_t count = fileBytes.size() / kQuestionRecordLength;
  for (std::size_t i = 0; i < count; ++i) {
    const std::string_view bytes = fileBytes.substr(i * kQuestionRecordLength, kQuestionRecordLength);
    if (NumberText(bytes) != wanted) continue;
    QuestionRecord record = ParseQuestionRecord(bytes);
    if (!Answerable(record)) continue;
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

  const std::map<std::string, QuestionRecord> drawable = DrawableQuestions(s);
  // Every number of the order is tried at most once before giving up.
  const std::size_t draws = s.questionOrder.size() > 1 ? s.questionOrder.size() - 1 : 1;
  for (std::size_t attempt = 0; attempt < draws; ++attempt) {
    if (attempt > 0) NextQuestionNumber(game);
    const auto record = drawable.find(std::to_string(s.wantedNumber));
    if (record == drawable.end()) continue;
    s.questionCount = static_cast<std::int16_t>(s.questionCount + 1);
    s.currentQuestion = Unscramble(kQuestionKey, record->second.questionText);
    s.currentAnswer = Unscramble(kQuestionKey, record->second.answerText);
    return true;
  }
  return false;
}

}  // namespace velmorathane
