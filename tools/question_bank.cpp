// Parsing, checking and writing the plain-text question bank.
#include "question_bank.h"

#include <algorithm>
#include <map>
#include <set>

namespace admin {
namespace {

bool AnswerCharacterAllowed(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '-' || c == ',' || c == '\'';
}

bool QuestionCharacterAllowed(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  return u >= 32 && u < 127 && !(c >= 'a' && c <= 'z') && c != '|';
}

std::string StripLineEnd(std::string_view line) {
  std::string out(line);
  while (!out.empty() && (out.back() == '\r' || out.back() == '\n')) out.pop_back();
  return out;
}

std::string TrimBlanks(std::string_view s) {
  std::size_t a = s.find_first_not_of(' ');
  if (a == std::string_view::npos) return {};
  std::size_t b = s.find_last_not_of(' ');
  return std::string(s.substr(a, b - a + 1));
}

}  // namespace

ParsedBank ParseBankSource(std::string_view text) {
  ParsedBank bank;
  int lineNumber = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    std::string line = StripLineEnd(text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos));
    pos = end == std::string_view::npos ? text.size() : end + 1;
    ++lineNumber;
    std::string trimmed = TrimBlanks(line);
    if (trimmed.empty() || trimmed[0] == '#') continue;
    std::size_t bar1 = line.find('|');
    std::size_t bar2 = bar1 == std::string::npos ? std::string::npos : line.find('|', bar1 + 1);
    if (bar2 == std::string::npos || line.find('|', bar2 + 1) != std::string::npos) {
      bank.problems.push_back({lineNumber, "expected NUMBER|QUESTION|ANSWER"});
      continue;
    }
    std::string numberText = TrimBlanks(line.substr(0, bar1));
    bool digits = !numberText.empty() && numberText.size() <= 3 &&
                  std::all_of(numberText.begin(), numberText.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits) {
      bank.problems.push_back({lineNumber, "the question number \"" + numberText + "\" is not a number from 1 to 500"});
      continue;
    }
    BankQuestion q;
    q.number = std::stoi(numberText);
    q.question = TrimBlanks(line.substr(bar1 + 1, bar2 - bar1 - 1));
    q.answer = TrimBlanks(line.substr(bar2 + 1));
    q.line = lineNumber;
    bank.questions.push_back(std::move(q));
  }
  return bank;
}

std::vector<std::string> QuestionFaults(const BankQuestion& q) {
  std::vector<std::string> faults;
  if (q.question.empty()) faults.push_back("the question is empty");
  if (q.answer.empty()) faults.push_back("the answer is empty");
  if (q.question.size() > kQuestionWidth) {
    faults.push_back("the question has " + std::to_string(q.question.size()) + " characters, at most 58 fit");
  }
  if (q.answer.size() > kAnswerWidth) {
    faults.push_back("the answer has " + std::to_string(q.answer.size()) + " characters, at most 40 fit");
  }
  if (!std::all_of(q.question.begin(), q.question.end(), QuestionCharacterAllowed)) {
    faults.push_back("the question must be upper-case plain ASCII");
  }
  if (!std::all_of(q.answer.begin(), q.answer.end(), AnswerCharacterAllowed)) {
    faults.push_back("the answer may hold only A-Z, 0-9, blanks, \"-\", \",\" and \"'\"");
  }
  // Typed at the answer prompt, QUIT leaves the game instead of being judged.
  if (TrimBlanks(q.answer) == "QUIT") faults.push_back("the answer QUIT cannot be given: typing it leaves the game");
  return faults;
}

void CheckBank(const std::vector<BankQuestion>& questions, std::vector<BankProblem>& problems) {
  std::map<int, int> lineOfNumber;
  std::map<std::string, int> lineOfQuestion;
  for (const BankQuestion& q : questions) {
    std::string at = "question " + std::to_string(q.number);
    if (q.number < 1 || q.number > kBankSize) {
      problems.push_back({q.line, "the question number " + std::to_string(q.number) + " is outside 1 to 500"});
    } else if (auto it = lineOfNumber.find(q.number); it != lineOfNumber.end()) {
      problems.push_back({q.line, at + " is numbered twice (also on line " + std::to_string(it->second) + ")"});
    } else {
      lineOfNumber[q.number] = q.line;
    }
    for (const std::string& fault : QuestionFaults(q)) problems.push_back({q.line, at + ": " + fault});
    if (auto it = lineOfQuestion.find(q.question); it != lineOfQuestion.end() && !q.question.empty()) {
      problems.push_back({q.line, at + " repeats the question on line " + std::to_string(it->second)});
    } else {
      lineOfQuestion[q.question] = q.line;
    }
  }
  for (int n = 1; n <= kBankSize; ++n) {
    if (lineOfNumber.find(n) == lineOfNumber.end()) {
      problems.push_back({0, "question " + std::to_string(n) + " is missing"});
    }
  }
}

std::string FormatBankSource(std::vector<BankQuestion> questions) {
  std::stable_sort(questions.begin(), questions.end(),
                   [](const BankQuestion& a, const BankQuestion& b) { return a.number < b.number; });
  std::string out;
  for (const BankQuestion& q : questions) {
    out += std::to_string(q.number) + "|" + q.question + "|" + q.answer + "\n";
  }
  return out;
}

std::string Describe(const std::string& file, const BankProblem& problem) {
  if (problem.line > 0) return file + ":" + std::to_string(problem.line) + ": " + problem.message;
  return file + ": " + problem.message;
}

}  // namespace admin
