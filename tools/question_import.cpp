// Reading question packs, checking them against the bank's rules and choosing
// the bank's 500 questions.
#include "question_import.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <stdexcept>
#include <system_error>

#include "platform/files.h"
#include "question_file.h"

namespace admin {
namespace {

// A CSV record may span lines inside quotes; it is bounded as a few lines are.
constexpr std::size_t kMaxCsvRecordBytes = 2 * kMaxPackLineBytes;
// Beyond this many, left-out questions are counted, not listed.
constexpr std::size_t kMaxListedProblems = 1000;

// One line of a pack, numbered from 1. For an over-long line text stays empty and tooLong is set,
// so that a reader can tell it from a blank line.
struct Line {
  int number = 0;
  std::string text;
  bool tooLong = false;
};

// The mark would otherwise stick to the first field: a CSV header would not be recognised, and a
// text bank's first number would not pass as digits.
std::string_view WithoutByteOrderMark(std::string_view bytes) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  return bytes;
}

// Lines ended by LF or CR LF; a line longer than the bound is reported and
// kept only as a mark.
std::vector<Line> SplitLines(const std::string& file, std::string_view bytes, PackReading& reading) {
  std::vector<Line> lines;
  std::size_t pos = 0;
  int number = 0;
  while (pos < bytes.size()) {
    std::size_t end = bytes.find('\n', pos);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view text = bytes.substr(pos, end - pos);
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    Line line;
    line.number = ++number;
    if (text.size() > kMaxPackLineBytes) {
      // The line is still added to the result: ReadLines needs it to keep its groups of three, and
      // ReadHashQ to drop the question it stands in.
      line.tooLong = true;
      reading.problems.push_back(
          {file, number, "left out: the line is longer than " + std::to_string(kMaxPackLineBytes) + " bytes"});
    } else {
      line.text = std::string(text);
    }
    lines.push_back(std::move(line));
    pos = end + 1;
  }
  return lines;
}

std::string TrimSpace(std::string_view s) {
  const char* blanks = " \t\r\n";
  std::size_t a = s.find_first_not_of(blanks);
  if (a == std::string_view::npos) return {};
  return std::string(s.substr(a, s.find_last_not_of(blanks) - a + 1));
}

std::string Lower(std::string s) {
  for (char& c : s) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  return s;
}

// Accepts one sign and up to nine digits, with blanks around: " -10 " is a number, while "10
// points", "+" and ten digits are not. The value is not used; ReadLines only needs to know that a
// points line stands where it should.
bool IsWholeNumber(std::string_view s) {
  std::string t = TrimSpace(s);
  if (!t.empty() && (t[0] == '-' || t[0] == '+')) t.erase(0, 1);
  if (t.empty() || t.size() > 9) return false;
  for (char c : t) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

void ReadText(const std::string& file, std::string_view bytes, PackReading& reading) {
  // The bank's own reader, on the text with over-long lines blanked so that
  // the line numbers stay.
  std::string text;
  for (const Line& line : SplitLines(file, bytes, reading)) text += line.text + "\n";
  ParsedBank bank = ParseBankSource(text);
  for (const BankProblem& p : bank.problems) reading.problems.push_back({file, p.line, "left out: " + p.message});
  // The pack's own question number is dropped, since ChooseBank numbers the chosen questions anew.
  // Two packs may therefore both start at 1, but a line still needs a readable number to get
  // through ParseBankSource.
  for (BankQuestion& q : bank.questions) reading.questions.push_back({file, q.line, q.question, q.answer});
}

// Goes through the bytes one at a time, because a line feed inside quotes belongs to the field and
// the text cannot be split into lines first. A record keeps its first fault and is still followed
// to its end, so that the next one starts in step.
void ReadCsv(const std::string& file, std::string_view bytes, PackReading& reading) {
  std::vector<std::string> fields;
  std::string field;
  bool quoted = false;         // inside a quoted field
  bool afterQuote = false;     // a quoted field has closed; only , or a line end may follow
  std::string fault;           // why the record is left out
  std::size_t recordBytes = 0;
  int line = 1;
  int recordLine = 1;
  bool firstRecord = true;

  auto endRecord = [&] {
    fields.push_back(field);
    // A blank record is passed over without using up firstRecord, so the header may stand below
    // empty lines. Further down, a record reading question,answer counts as a question.
    const bool blank = fields.size() == 1 && TrimSpace(fields[0]).empty() && fault.empty();
    const bool header =
        firstRecord && fields.size() == 2 && Lower(TrimSpace(fields[0])) == "question" && Lower(TrimSpace(fields[1])) == "answer";
    if (!blank) {
      if (!fault.empty()) {
        reading.problems.push_back({file, recordLine, "left out: " + fault});
      } else if (header) {
        // The column names, not a question.
      } else if (fields.size() != 2) {
        reading.problems.push_back({file, recordLine,
                                    "left out: expected 2 fields (question,answer), found " +
                                        std::to_string(fields.size())});
      } else {
        reading.questions.push_back({file, recordLine, fields[0], fields[1]});
      }
      firstRecord = false;
    }
    fields.clear();
    field.clear();
    fault.clear();
    afterQuote = false;
    recordBytes = 0;
  };

  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (++recordBytes > kMaxCsvRecordBytes && fault.empty()) {
      fault = "the record is longer than " + std::to_string(kMaxCsvRecordBytes) + " bytes";
    }
    if (c == '\n') ++line;
    if (quoted) {
      // A doubled quote stands for one quote inside the field. It must be tested before the
      // closing quote, or the first of the pair would end the field.
      if (c == '"' && i + 1 < bytes.size() && bytes[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
        afterQuote = true;
      } else if (fault.empty()) {
        field += c;
      }
      continue;
    }
    if (c == ',') {
      fields.push_back(field);
      field.clear();
      afterQuote = false;
    } else if (c == '\n' || (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')) {
      // The line feed of a CR LF is stepped over here, so the count at the top of the loop misses
      // it and it is counted now.
      if (c == '\r') {
        ++i;
        ++line;
      }
      endRecord();
      recordLine = line;
    } else if (afterQuote) {
      if (fault.empty()) fault = "text after a closing quote";
    } else if (c == '"') {
      // A quote opens a quoted field only as its very first character; even a blank before it
      // makes the record a fault.
      if (field.empty()) {
        quoted = true;
      } else if (fault.empty()) {
        fault = "a quote inside a field that does not start with one";
      }
    } else if (fault.empty()) {
      field += c;
    }
  }
  // An unclosed quote has taken in the rest of the file, so the record is dropped with this one
  // message, whatever other fault it has.
  if (quoted) {
    reading.problems.push_back({file, recordLine, "left out: a quoted field is not closed before the end of the file"});
  } else if (!field.empty() || !fields.empty() || !fault.empty()) {
    // The last record has no line end after it. Had there been one, endRecord would have cleared
    // everything and left nothing to file.
    endRecord();
  }
}

// A question takes three lines that are not blank: question, answer and points. Over-long lines
// keep their place so that the groups stay in step.
void ReadLines(const std::string& file, std::string_view bytes, PackReading& reading) {
  std::vector<Line> lines;
  for (Line& line : SplitLines(file, bytes, reading)) {
    if (line.tooLong || !TrimSpace(line.text).empty()) lines.push_back(std::move(line));
  }
  std::size_t i = 0;
  while (i + 2 < lines.size()) {
    const Line& q = lines[i];
    const Line& a = lines[i + 1];
    const Line& points = lines[i + 2];
    if (!points.tooLong && !IsWholeNumber(points.text)) {
      // Out of step: this line starts no question; try the next one.
      reading.problems.push_back({file, q.number,
                                  "left out: line " + std::to_string(points.number) +
                                      " should hold the points (a number) of the question on line " +
                                      std::to_string(q.number)});
      // Moves on by one line, not three, to find the next group. In Q1, A1, Q2, A2, 10 the starts
      // at Q1 and A1 fail, as Q2 and A2 are no numbers; the third start reads Q2 with its answer
      // A2.
      ++i;
      continue;
    }
    // A group holding an over-long line is skipped without a message, because SplitLines has
    // already reported that line.
    if (!q.tooLong && !a.tooLong && !points.tooLong) reading.questions.push_back({file, q.number, q.text, a.text});
    i += 3;
  }
  if (i < lines.size()) {
    reading.problems.push_back(
        {file, lines[i].number, "left out: the file ends before the question's answer and points"});
  }
}

// A question opens with #Q, may run over several lines, gets its answer from the ^ line, then
// takes lettered choices until a blank line, the next #Q or the end of the file, where finish
// files it. bad means that a fault is already reported, so the question is dropped without another
// message.
void ReadHashQ(const std::string& file, std::string_view bytes, PackReading& reading) {
  enum class State { Outside, Question, Choices } state = State::Outside;
  PackQuestion current;
  bool haveAnswer = false;
  bool bad = false;
  std::map<char, std::string> choices;

  auto problem = [&](int line, const std::string& message) {
    reading.problems.push_back({file, line, "left out: " + message});
  };
  auto finish = [&] {
    if (state == State::Outside) return;
    if (!haveAnswer && !bad) problem(current.line, "the question has no answer line (\"^ ...\")");
    if (haveAnswer && !bad) {
      // "^ B" names a choice by its letter when no choice reads "B" itself.
      const std::string answer = TrimSpace(current.answer);
      bool isChoiceText = false;
      for (const auto& [letter, text] : choices) isChoiceText = isChoiceText || TrimSpace(text) == answer;
      // With the choices "A Rome" and "B Paris", the answer B becomes Paris. If some choice reads
      // B itself, the letter is kept as the answer. This has to wait for finish, since the choices
      // come after the answer line.
      if (answer.size() == 1 && choices.count(answer[0]) != 0 && !isChoiceText) current.answer = choices[answer[0]];
      reading.questions.push_back(current);
    }
    state = State::Outside;
    current = PackQuestion{};
    haveAnswer = false;
    bad = false;
    choices.clear();
  };

  for (const Line& line : SplitLines(file, bytes, reading)) {
    if (line.tooLong) {
      // SplitLines has reported the line already; it only spoils a question that is open.
      bad = bad || state != State::Outside;
      continue;
    }
    const std::string text = TrimSpace(line.text);
    if (text.rfind("#Q", 0) == 0 || text.rfind("#q", 0) == 0) {
      finish();
      state = State::Question;
      current.file = file;
      current.line = line.number;
      current.question = TrimSpace(std::string_view(text).substr(2));
    } else if (text.empty()) {
      // A blank line before the answer is passed over; only after the answer does it end the
      // question.
      if (state == State::Choices) finish();
    } else if (text[0] == '^') {
      if (state == State::Question) {
        current.answer = TrimSpace(std::string_view(text).substr(1));
        haveAnswer = true;
        state = State::Choices;
      } else if (state == State::Choices) {
        if (!bad) problem(line.number, "a second answer line for the question on line " + std::to_string(current.line));
        bad = true;
      } else {
        problem(line.number, "an answer line without a \"#Q\" question before it");
      }
    } else if (state == State::Choices && text.size() >= 2 && text[0] >= 'A' && text[0] <= 'Z' && text[1] == ' ') {
      choices[text[0]] = TrimSpace(std::string_view(text).substr(2));
    } else if (state == State::Question) {
      current.question += (current.question.empty() ? "" : " ") + text;
    } else if (state == State::Choices) {
      if (!bad) problem(line.number, "expected a choice (\"A ...\") or a blank line, found another line");
      bad = true;
    } else {
      problem(line.number, "expected a \"#Q\" question");
    }
  }
  finish();
}

// Words that only make sense beside a list of choices the game never shows.
bool NeedsChoices(const std::string& question, const std::string& answer) {
  // Expects text as Normalised gives it, in upper case with single blanks. These words are looked
  // for anywhere in the question, while an answer must match a whole entry: "BOTH" is refused,
  // "BOTH LUNGS" is not.
  static const char* const kQuestionWords[] = {
      "WHICH OF THESE", "WHICH ONE OF THESE", "WHICH OF THE FOLLOWING", "WHICH ONE OF THE FOLLOWING",
      "OF THE FOLLOWING", "ALL OF THE ABOVE", "NONE OF THE ABOVE", "THE OPTIONS BELOW", "THE CHOICES BELOW",
      "OF THE ANSWERS"};
  static const char* const kAnswers[] = {"ALL OF THE ABOVE", "NONE OF THE ABOVE", "BOTH OF THE ABOVE",
                                         "ALL OF THESE",     "NONE OF THESE",     "BOTH",
                                         "NEITHER",          "ALL OF THEM",       "NONE OF THEM"};
  for (const char* words : kQuestionWords) {
    if (question.find(words) != std::string::npos) return true;
  }
  for (const char* a : kAnswers) {
    if (answer == a) return true;
  }
  // A statement to call true or false, when the question does not say so.
  return (answer == "TRUE" || answer == "FALSE") && question.find("TRUE OR FALSE") == std::string::npos;
}

std::string ReadBounded(const std::string& path) {
  std::error_code ec;
  const std::string resolved = platform::ResolveFileName(path);
  if (!std::filesystem::exists(resolved, ec)) {
    throw platform::FileError(static_cast<int>(std::errc::no_such_file_or_directory), "cannot open", path);
  }
  if (!std::filesystem::is_regular_file(resolved, ec)) {
    throw std::runtime_error(path + ": not a regular file");
  }
  std::ifstream in(resolved, std::ios::binary);
  if (!in) throw platform::FileError(static_cast<int>(std::errc::permission_denied), "cannot open", path);
  // One byte more than the bound is asked for: a file of exactly the bound then fits, and a bigger
  // one shows itself without being read whole. The resize to gcount cuts the buffer to the bytes
  // really read.
  std::string bytes(kMaxPackFileBytes + 1, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  if (bytes.size() > kMaxPackFileBytes) {
    throw std::runtime_error(path + ": larger than " + std::to_string(kMaxPackFileBytes / (1024 * 1024)) +
                             " MiB, more than any question pack holds");
  }
  return bytes;
}

}  // namespace

std::optional<PackFormat> PackFormatNamed(std::string_view name) {
  if (name == "text") return PackFormat::Text;
  if (name == "csv") return PackFormat::Csv;
  if (name == "lines") return PackFormat::Lines;
  if (name == "hashq") return PackFormat::HashQ;
  return std::nullopt;
}

void ReadPack(PackFormat format, const std::string& file, std::string_view bytes, PackReading& reading) {
  bytes = WithoutByteOrderMark(bytes);
  switch (format) {
    case PackFormat::Text: ReadText(file, bytes, reading); break;
    case PackFormat::Csv: ReadCsv(file, bytes, reading); break;
    case PackFormat::Lines: ReadLines(file, bytes, reading); break;
    case PackFormat::HashQ: ReadHashQ(file, bytes, reading); break;
  }
}

// Folds case and blanks: "  What  is it? " becomes "WHAT IS IT?". A byte it cannot render ends the
// work with an empty string and fault set. The caller must test fault, not emptiness, since blank
// text also gives an empty string but no fault.
std::string Normalised(std::string_view text, std::string& fault) {
  fault.clear();
  std::string out;
  bool blank = true;  // the last character kept was a blank (or none yet)
  auto put = [&](char c) {
    if (c == ' ') {
      if (!blank) out += ' ';
      blank = true;
      return;
    }
    out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    blank = false;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b == ' ' || b == '\t' || b == '\r' || b == '\n') {
      put(' ');
    } else if (b >= 0x21 && b < 0x7F) {
      put(static_cast<char>(b));
    } else if (b < 0x20 || b == 0x7F) {
      fault = "holds a control byte";
      return {};
    } else if (text.substr(i, 2) == "\xC2\xA0") {  // no-break space
      put(' ');
      ++i;
    } else if (text.substr(i, 2) == "\xE2\x80" && i + 2 < text.size()) {
      // The typographic quotes, dashes and ellipsis of word processors.
      const auto third = static_cast<unsigned char>(text[i + 2]);
      const char* plain = third == 0x98 || third == 0x99 ? "'"
                          : third == 0x9C || third == 0x9D ? "\""
                          : third == 0x93 || third == 0x94 ? "-"
                          : third == 0xA6                  ? "..."
                                                           : nullptr;
      if (plain == nullptr) {
        fault = "holds a character outside plain ASCII";
        return {};
      }
      // An ellipsis becomes three characters, which count towards the width that QuestionFaults
      // checks afterwards.
      for (const char* p = plain; *p != '\0'; ++p) put(*p);
      i += 2;
    } else {
      fault = "holds a character outside plain ASCII";
      return {};
    }
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// Questions are normalised first, because the bank's rules refuse lower case and the search for
// repeats compares exact text. Of two that differ only in case or blanks the first accepted one
// stays, even when their answers differ.
std::vector<PackQuestion> AcceptQuestions(const std::vector<PackQuestion>& read, std::vector<PackProblem>& problems) {
  std::vector<PackQuestion> accepted;
  std::map<std::string, const PackQuestion*> seen;
  for (const PackQuestion& q : read) {
    auto leaveOut = [&](const std::string& why) { problems.push_back({q.file, q.line, "left out: " + why}); };
    std::string fault;
    BankQuestion b;
    b.question = Normalised(q.question, fault);
    if (!fault.empty()) {
      leaveOut("the question " + fault);
      continue;
    }
    b.answer = Normalised(q.answer, fault);
    if (!fault.empty()) {
      leaveOut("the answer " + fault);
      continue;
    }
    const std::vector<std::string> faults = QuestionFaults(b);
    for (const std::string& f : faults) leaveOut(f);
    if (!faults.empty()) continue;
    if (NeedsChoices(b.question, b.answer)) {
      leaveOut("it needs the choices of a multiple-choice question, which the game does not show");
      continue;
    }
    if (auto it = seen.find(b.question); it != seen.end()) {
      leaveOut("it repeats the question of " + it->second->file + ":" + std::to_string(it->second->line));
      continue;
    }
    // Only an accepted question is entered, so one left out for a bad answer does not block a
    // later good copy. The pointer leads into read, which must not change meanwhile.
    seen[b.question] = &q;
    accepted.push_back({q.file, q.line, b.question, b.answer});
  }
  return accepted;
}

// Returns nothing when fewer than 500 questions fit and repeat is off. An empty list is refused
// even with repeat, since the remainder and order.size() - 1 below need at least one question.
std::optional<std::vector<BankQuestion>> ChooseBank(const std::vector<PackQuestion>& accepted,
                                                    std::optional<std::uint32_t> seed, bool repeat) {
  if (accepted.empty() || (accepted.size() < static_cast<std::size_t>(kBankSize) && !repeat)) return std::nullopt;
  std::vector<std::size_t> order(accepted.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  if (seed) {
    // Fisher-Yates on mt19937, whose output the language fixes, drawing each
    // index without the bias of a plain remainder: the same seed gives the
    // same bank with every compiler.
    std::mt19937 random(*seed);
    for (std::size_t i = order.size() - 1; i > 0; --i) {
      const std::uint64_t range = i + 1;
      // The largest multiple of range within 2^32; draws from there up are drawn again. For range
      // 3, 2^32 leaves 1 over, so limit is 4294967295 and only that one draw is refused; the
      // others divide evenly among 0, 1 and 2. For a power of two limit is 2^32 itself, which
      // needs the 64-bit type.
      const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % range);
      std::uint64_t draw = 0;
      do {
        draw = random();
      } while (draw >= limit);
      std::swap(order[i], order[static_cast<std::size_t>(draw % range)]);
    }
  }
  std::vector<BankQuestion> bank;
  for (int n = 1; n <= kBankSize; ++n) {
    // The remainder starts the order again when it runs out: with 200 questions, numbers 201 and
    // 401 take the same one as number 1. Of 800, only the first 500 in order are used.
    const PackQuestion& q = accepted[order[static_cast<std::size_t>(n - 1) % order.size()]];
    BankQuestion b;
    b.number = n;
    b.question = q.question;
    b.answer = q.answer;
    b.line = q.line;
    bank.push_back(std::move(b));
  }
  return bank;
}

// Returns 0 when the bank is written and 1 when too few questions fit; throws on an existing file
// without force, a pack that cannot be read, or too many entries. The file is replaced only after
// all packs are read and 500 questions chosen, so an earlier failure leaves it as it was.
int ImportQuestions(const ImportOptions& options, std::ostream& out, std::ostream& err) {
  if (platform::FileExists(options.dest) && !options.force) {
    throw std::runtime_error(options.dest + ": the file exists (use --force to replace it)");
  }
  PackReading reading;
  for (const std::string& file : options.files) {
    ReadPack(options.format, file, ReadBounded(file), reading);
    // Checked after each pack on the total so far, which bounds what many packs together can pile
    // up.
    if (reading.questions.size() + reading.problems.size() > kMaxPackEntries) {
      throw std::runtime_error(file + ": more than " + std::to_string(kMaxPackEntries) +
                               " questions and faults read; import fewer packs at a time");
    }
  }
  // Its problems are added after those of the readers, so the list below gives the faults of form
  // first, then those against the rules.
  std::vector<PackQuestion> accepted = AcceptQuestions(reading.questions, reading.problems);
  std::size_t listed = 0;
  for (const PackProblem& p : reading.problems) {
    // With 1200 problems the first 1000 are listed, and the rest are told as 200 more.
    if (++listed > kMaxListedProblems) break;
    err << p.file << ":" << p.line << ": " << p.message << "\n";
  }
  if (reading.problems.size() > kMaxListedProblems) {
    err << "... and " << reading.problems.size() - kMaxListedProblems << " more left out\n";
  }
  std::optional<std::vector<BankQuestion>> bank = ChooseBank(accepted, options.seed, options.repeat);
  if (!bank) {
    err << "velmorathane-admin: only " << accepted.size() << (accepted.size() == 1 ? " question fits" : " questions fit")
        << " the bank's rules, and a bank holds " << kBankSize << "; nothing was written"
        << (accepted.empty() ? "" : " (add questions, or give --repeat to use them more than once)") << "\n";
    return 1;
  }
  std::error_code ec;
  const std::filesystem::path parent = std::filesystem::path(options.dest).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  platform::ReplaceFile(options.dest, BuildQuestionFile(*bank));
  out << "read " << reading.questions.size() << " questions from " << options.files.size() << " file"
      << (options.files.size() == 1 ? "" : "s") << ", " << accepted.size() << " fit the bank's rules; wrote "
      << kBankSize << " to " << options.dest;
  if (options.seed) {
    out << ", chosen with seed " << *options.seed;
  } else {
    out << ", in the order read";
  }
  if (accepted.size() < static_cast<std::size_t>(kBankSize)) out << ", repeating them to fill the bank";
  out << "\n";
  return 0;
}

}  // namespace admin
