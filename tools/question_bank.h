// The plain-text question bank a sysop edits: one "NUMBER|QUESTION|ANSWER" line
// per question, "#" comments and blank lines allowed. Parsing, the rules every
// question must keep, and the canonical text the export writes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace admin {

struct BankQuestion {
  int number = 0;
  std::string question;
  std::string answer;
  int line = 0;  // where it stood in its source, for messages
};

constexpr int kBankSize = 500;
constexpr std::size_t kQuestionWidth = 58;
constexpr std::size_t kAnswerWidth = 40;

// One problem, said as "FILE:LINE: what is wrong".
struct BankProblem {
  int line = 0;
  std::string message;
};

struct ParsedBank {
  std::vector<BankQuestion> questions;
  std::vector<BankProblem> problems;
};

// Reads the text form; lines that cannot be read at all become problems.
ParsedBank ParseBankSource(std::string_view text);

// What keeps one question out of a bank: lengths, characters, and an answer
// the game cannot judge. Each fault is said without the question's number.
std::vector<std::string> QuestionFaults(const BankQuestion& question);

// The rules: lengths, characters, numbers 1-500 each exactly once, no
// duplicate questions. Appends what it finds to problems.
void CheckBank(const std::vector<BankQuestion>& questions, std::vector<BankProblem>& problems);

// The canonical text form, in number order: what export writes and build reads.
std::string FormatBankSource(std::vector<BankQuestion> questions);

// "FILE:LINE: message" (or "FILE: message" when the line is 0).
std::string Describe(const std::string& file, const BankProblem& problem);

}  // namespace admin
