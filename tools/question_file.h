// Reading and writing question files for the admin tool: the text bank or a
// built VQQUEST1.DAT, told apart by their contents.
#pragma once

#include <string>
#include <vector>

#include "question_bank.h"

namespace admin {

// A built file holds the scrambled fields: control bytes that a text bank never has.
bool LooksBuilt(const std::string& bytes);

// The questions of a built file, unscrambled, each with its record number as
// its line. A partial last record is reported as a problem.
ParsedBank ParseBuiltFile(const std::string& bytes);

// The scrambled 119-byte records, in number order.
std::string BuildQuestionFile(std::vector<BankQuestion> questions);

}  // namespace admin
