// Finding and unscrambling a question record.
#include "game/question_file.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "doorkit/text_utils.h"
#include "game/data_file.h"
#include "game/question_order.h"
#include "platform/files.h"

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

// A set of 16-bit numbers, a bit each.
class NumberSet {
 public:
  bool Has(std::int16_t n) const { return bits_[Index(n)]; }
  void Add(std::int16_t n) {
    if (Has(n)) return;
    bits_[Index(n)] = true;
    ++size_;
  }
  std::size_t size() const { return size_; }

 private:
  static std::size_t Index(std::int16_t n) { return static_cast<std::uint16_t>(n); }
  std::vector<bool> bits_ = std::vector<bool>(std::size_t{1} << 16);
  std::size_t size_ = 0;
};

// The number a record's number field names when it is written as the order's
// numbers are ("7", "-3"; not "07" or "+7", which no drawn number matches).
std::optional<std::int16_t> PlainNumber(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end) return std::nullopt;
  if (value < std::numeric_limits<std::int16_t>::min() || value > std::numeric_limits<std::int16_t>::max()) {
    return std::nullopt;
  }
  if (std::to_string(value) != text) return std::nullopt;
  return static_cast<std::int16_t>(value);
}

// The numbers the order can draw that have an answerable record, from one pass
// over the file. The records themselves are not held (a question file has
// hundreds); the one drawn is read again.
NumberSet DrawableNumbers(const GameState& s) {
  NumberSet wanted;
  wanted.Add(s.wantedNumber);
  for (const std::int16_t number : s.questionOrder) wanted.Add(number);
  NumberSet drawable;
  ForEachRecord(s.questionFilePath, kQuestionRecordLength, [&](std::size_t, std::string_view bytes) {
    const std::optional<std::int16_t> number = PlainNumber(NumberText(bytes));
    if (!number || !wanted.Has(*number) || drawable.Has(*number)) return true;
    if (Answerable(ParseQuestionRecord(bytes))) drawable.Add(*number);
    return drawable.size() < wanted.size();
  });
  return drawable;
}

// The first answerable record of the number; none when the file has changed
// since it was looked through.
std::optional<QuestionRecord> DrawnQuestion(const GameState& s, const std::string& number) {
  std::optional<QuestionRecord> found;
  ForEachRecord(s.questionFilePath, kQuestionRecordLength, [&](std::size_t, std::string_view bytes) {
    if (NumberText(bytes) != number) return true;
    QuestionRecord record = ParseQuestionRecord(bytes);
    if (!Answerable(record)) return true;
    found = std::move(record);
    return false;
  });
  return found;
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

std::string QuestionFileFault(const std::string& path) {
  platform::LockedFile file(path, platform::LockedFile::Lock::Shared, true);
  const std::int64_t size = file.Size();
  if (size == 0) return "the file is empty";
  // Looked through a chunk at a time, whatever the file's size.
  const auto chunk = static_cast<std::int64_t>(kDataFileChunkBytes);
  bool blank = true;
  for (std::int64_t at = 0; blank && at < size; at += chunk) {
    const std::string bytes = file.ReadAt(at, std::min(chunk, size - at));
    if (bytes.empty()) break;
    blank = bytes.find_first_not_of(" \r\n\t") == std::string::npos;
  }
  if (blank) return "the file is all blank";
  if (size < static_cast<std::int64_t>(kQuestionRecordLength)) {
    return "the file is shorter than one record (" + std::to_string(kQuestionRecordLength) + " bytes)";
  }
  return "no record holds a question numbered 1-" + std::to_string(kQuestionOrderSize) + " with an answer";
}

bool LoadQuestion(Game& game) {
  GameState& s = game.state;
  s.tryNumber = 1;
  s.goldReward = 1000;
  s.experienceReward = 300;

  const NumberSet drawable = DrawableNumbers(s);
  // Every number of the order is tried at most once before giving up.
  const std::size_t draws = s.questionOrder.size() > 1 ? s.questionOrder.size() - 1 : 1;
  for (std::size_t attempt = 0; attempt < draws; ++attempt) {
    if (attempt > 0) NextQuestionNumber(game);
    if (!drawable.Has(s.wantedNumber)) continue;
    const std::optional<QuestionRecord> record = DrawnQuestion(s, std::to_string(s.wantedNumber));
    if (!record) continue;
    s.questionCount = static_cast<std::int16_t>(s.questionCount + 1);
    s.currentQuestion = Unscramble(kQuestionKey, record->questionText);
    s.currentAnswer = Unscramble(kQuestionKey, record->answerText);
    return true;
  }
  return false;
}

}  // namespace velmorathane
