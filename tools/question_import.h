// Importing question packs in other formats into a 500-question bank: reading
// each format, bringing every question to the bank's form (upper case, single
// blanks, typographic quotes and dashes to plain ones), leaving out and
// reporting each one that breaks the bank's rules, and choosing the 500.
//
// Formats (FORMAT names):
//   text   the bank's own NUMBER|QUESTION|ANSWER lines (the numbers are not kept)
//   csv    question,answer records, RFC 4180 quoting; a header row is skipped
//   lines  three lines per question: question, answer, points (a number, not kept)
//   hashq  "#Q question" (more lines may follow), "^ answer", choice lines "A ..."
//
// Every pack is hostile: files are bounded in size, lines in length, and no
// control byte or character outside plain ASCII reaches the bank.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "question_bank.h"

namespace admin {

enum class PackFormat { Text, Csv, Lines, HashQ };

inline constexpr std::size_t kMaxPackFileBytes = 8 * 1024 * 1024;
inline constexpr std::size_t kMaxPackLineBytes = 1024;
// Questions and faults kept in memory over all the files of one import.
inline constexpr std::size_t kMaxPackEntries = 200000;

// "text", "csv", "lines", "hashq"; nothing for another name.
std::optional<PackFormat> PackFormatNamed(std::string_view name);

// A question as read, with where it stood.
struct PackQuestion {
  std::string file;
  int line = 0;
  std::string question;
  std::string answer;
};

// "FILE:LINE: message"
struct PackProblem {
  std::string file;
  int line = 0;
  std::string message;
};

struct PackReading {
  std::vector<PackQuestion> questions;  // read, not yet checked
  std::vector<PackProblem> problems;
};

// Reads one file's bytes in a format, appending to what was read before.
void ReadPack(PackFormat format, const std::string& file, std::string_view bytes, PackReading& reading);

// Brings each question to the bank's form and keeps those that fit the bank's
// rules and do not repeat an earlier one; the others become problems.
std::vector<PackQuestion> AcceptQuestions(const std::vector<PackQuestion>& read, std::vector<PackProblem>& problems);

// The same question in the bank's form, or the reason it cannot be (empty
// when it fits).
std::string Normalised(std::string_view text, std::string& fault);

// 500 questions numbered 1-500: the first 500 in order, or, with a seed, a
// shuffle of them all that is the same for the same seed everywhere. With
// repeat, fewer than 500 are used again in the same order until the bank is
// full. Nothing when there are fewer than 500 and no repeat, or none at all.
std::optional<std::vector<BankQuestion>> ChooseBank(const std::vector<PackQuestion>& accepted,
                                                    std::optional<std::uint32_t> seed, bool repeat);

struct ImportOptions {
  PackFormat format = PackFormat::Text;
  std::vector<std::string> files;
  std::string dest;
  std::optional<std::uint32_t> seed;
  bool repeat = false;
  bool force = false;  // replace an existing DEST
};

// The import command: reads the files, reports each question left out to err,
// writes DEST (a built VQQUEST1.DAT) and says what it did on out. 0 when DEST
// was written; 1 when it was refused. File faults throw platform::FileError.
int ImportQuestions(const ImportOptions& options, std::ostream& out, std::ostream& err);

}  // namespace admin
