/*
 * Tests the way from question packs to a 500-question bank, first step by step and then through
 * the admin tool. ReadPack turns the bytes of a pack into questions and problems, AcceptQuestions
 * adds its own refusals to the same problem list, and ChooseBank fills the 500 places from what is
 * left. Questions and problems are matched to their cases by line number, so the numbers in the
 * tables depend on the exact newlines in the pack strings. The AdminQuestionsImport tests run
 * RunAdmin with string streams and check the exit status, the messages and the files on disk.
 */
#include "question_import.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>

#include "admin_commands.h"
#include "game/question_record.h"
#include "support/door_fixture.h"

namespace admin {
namespace {

// The line is the one the question starts on, counted from 1. Question and answer stand in the
// bank's form: upper case, with the blanks around them gone.
struct Expected {
  int line;
  std::string question;
  std::string answer;
};

struct Read {
  std::vector<PackQuestion> accepted;
  std::vector<PackProblem> problems;
};

// The problems are copied after AcceptQuestions has run, since it adds to the list that ReadPack
// began. Copied earlier, the list would lack every refusal by the bank's rules.
Read ReadAndAccept(PackFormat format, const std::string& bytes) {
  PackReading reading;
  ReadPack(format, "pack", bytes, reading);
  Read r;
  r.accepted = AcceptQuestions(reading.questions, reading.problems);
  r.problems = reading.problems;
  return r;
}

// The problem reported on a line, or "" when there is none.
std::string ProblemOn(const Read& r, int line) {
  for (const PackProblem& p : r.problems) {
    if (p.line == line) return p.message;
  }
  // An empty message makes a search for any expected part fail, so a problem that was never
  // reported fails the test without a check of its own.
  return "";
}

TEST(QuestionImport, EachFormatReadsItsQuestionsAndReportsWhatItCannot) {
  struct Case {
    const char* what;
    PackFormat format;
    std::string bytes;
    std::vector<Expected> accepted;
    std::vector<std::pair<int, std::string>> problems;  // line, part of the message
  };
  const Case cases[] = {
      {"text", PackFormat::Text,
       "# a comment\n7|What is the capital of France?|Paris\n\n2|ONLY A QUESTION\n"
       "x|WHAT IS THIS?|THAT\n9|Name the Red Planet|  mars \r\n",
       {{2, "WHAT IS THE CAPITAL OF FRANCE?", "PARIS"}, {6, "NAME THE RED PLANET", "MARS"}},
       {{4, "NUMBER|QUESTION|ANSWER"}, {5, "not a number"}}},
      {"csv", PackFormat::Csv,
       "Question,Answer\r\n"
       "\"Who wrote \"\"Hamlet\"\", the play?\",William Shakespeare\r\n"
       "\"A question over\ntwo lines?\",Yes\r\n"
       "\r\n"
       "One,Two,Three\r\n"
       "Bad \"quote\" here,No\r\n"
       "\"Closed\" late,No\r\n"
       "What is 6 times 7?,42",
       {{2, "WHO WROTE \"HAMLET\", THE PLAY?", "WILLIAM SHAKESPEARE"},
        {3, "A QUESTION OVER TWO LINES?", "YES"},
        {9, "WHAT IS 6 TIMES 7?", "42"}},
       {{6, "expected 2 fields"}, {7, "a quote inside"}, {8, "text after a closing quote"}}},
      {"lines", PackFormat::Lines,
       "What is the largest ocean?\nThe Pacific Ocean\n100\n\nHow many legs has a spider?\n8\nmany\n"
       "What colour is the sky?\nBlue\n50\nA question without an end\nIts answer\n",
       {{1, "WHAT IS THE LARGEST OCEAN?", "THE PACIFIC OCEAN"}, {8, "WHAT COLOUR IS THE SKY?", "BLUE"}},
       {{5, "should hold the points"}, {6, "should hold the points"}, {7, "should hold the points"},
        {11, "ends before"}}},
      {"hashq", PackFormat::HashQ,
       "#Q What is the name of the\nwizard of Vellingrad?\n^ Malvek\nA Malvek\nB Merlin\n\n"
       "#Q Which metal is liquid at room temperature?\n^ B\nA Iron\nB Mercury\nC Lead\n\n"
       "#Q A question with no answer\nA One\n\n"
       "#Q Two answers?\n^ One\n^ Two\n\n"
       "stray text\n"
       "#Q What vitamin do carrots give?\n^ A\nA A\nB C\n",
       // "^ B" names choice B; "^ A" stays A when a choice reads "A" itself. A
       // question without "^" takes the later lines as its text until the next "#Q".
       {{1, "WHAT IS THE NAME OF THE WIZARD OF VELLINGRAD?", "MALVEK"},
        {7, "WHICH METAL IS LIQUID AT ROOM TEMPERATURE?", "MERCURY"},
        {21, "WHAT VITAMIN DO CARROTS GIVE?", "A"}},
       {{13, "no answer line"}, {18, "a second answer line"}, {20, "expected a \"#Q\""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Read r = ReadAndAccept(c.format, c.bytes);
    const std::vector<Expected>& want = c.accepted;
    // ASSERT and not EXPECT, because the loop below indexes the accepted questions by the expected
    // count and would run past the end of a shorter list.
    ASSERT_EQ(r.accepted.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
      SCOPED_TRACE(want[i].question);
      EXPECT_EQ(r.accepted[i].line, want[i].line);
      EXPECT_EQ(r.accepted[i].question, want[i].question);
      EXPECT_EQ(r.accepted[i].answer, want[i].answer);
      EXPECT_EQ(r.accepted[i].file, "pack");
    }
    // With the expected lines all different, an equal count and a match on each line together mean
    // that no unlisted problem was reported.
    EXPECT_EQ(r.problems.size(), c.problems.size());
    for (const auto& [line, part] : c.problems) {
      SCOPED_TRACE(line);
      EXPECT_NE(ProblemOn(r, line).find(part), std::string::npos) << ProblemOn(r, line);
    }
  }
}

TEST(QuestionImport, CsvUnclosedQuoteAndOverlongRecordsAreReported) {
  Read unclosed = ReadAndAccept(PackFormat::Csv, "Q1,A1\n\"never closed,A2\nQ3,A3\n");
  EXPECT_EQ(unclosed.accepted.size(), 1U);
  EXPECT_NE(ProblemOn(unclosed, 2).find("not closed"), std::string::npos);
  // The overlong record is dropped as a whole and reading goes on at the next one, so Q2 still
  // comes through with its true line number 2.
  Read overlong = ReadAndAccept(PackFormat::Csv, "\"" + std::string(5000, 'Q') + "\",A\nQ2,A2\n");
  ASSERT_EQ(overlong.accepted.size(), 1U);
  EXPECT_EQ(overlong.accepted[0].line, 2);
  EXPECT_NE(ProblemOn(overlong, 1).find("longer than"), std::string::npos);
}

TEST(QuestionImport, OverlongLinesAreReportedInEveryLineFormat) {
  // One byte over the limit. In the lines format this string is the whole line, so that case tests
  // the exact boundary; the other two add a few bytes in front or behind.
  const std::string longLine(kMaxPackLineBytes + 1, 'Q');
  struct Case {
    PackFormat format;
    std::string bytes;
  } cases[] = {
      {PackFormat::Text, "1|" + longLine + "|A\n2|FINE?|YES\n"},
      {PackFormat::Lines, longLine + "\nA\n1\nFINE?\nYES\n2\n"},
      {PackFormat::HashQ, "#Q " + longLine + "\n^ A\n\n#Q FINE?\n^ YES\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.format));
    Read r = ReadAndAccept(c.format, c.bytes);
    // One accepted question also shows that the answer left over from the overlong one was not
    // taken for a question or joined to the next.
    ASSERT_EQ(r.accepted.size(), 1U);
    EXPECT_EQ(r.accepted[0].question, "FINE?");
    EXPECT_NE(ProblemOn(r, 1).find("longer than 1024"), std::string::npos);
  }
}

TEST(QuestionImport, NormalisedGivesTheBankFormOrTheFault) {
  // Tabs and runs of blanks become one blank, the ends are trimmed and letters go to upper case: "
  // what\tis  it? " gives "WHAT IS IT?". Typographic punctuation with a plain counterpart is
  // replaced, while other bytes outside ASCII are a fault. One literal is split before "end"
  // because "e" is a hex digit and would be read into the escape before it. The string with a NUL
  // needs its length, 5, or it would stop at "nul".
  struct Case {
    std::string in, out, fault;
  } cases[] = {
      {"  what\tis  it? ", "WHAT IS IT?", ""},
      {"\xE2\x80\x9CRock\xE2\x80\x9D \xE2\x80\x93 roll\xE2\x80\x99s\xC2\xA0" "end\xE2\x80\xA6", "\"ROCK\" - ROLL'S END...",
       ""},
      {"\xEF\xBB\xBF", "", "outside plain ASCII"},
      {"caf\xC3\xA9", "", "outside plain ASCII"},
      {"\xE2\x80\x8B", "", "outside plain ASCII"},  // a zero-width space
      {"bell\x07", "", "control byte"},
      {std::string("nul\0x", 5), "", "control byte"},
      {"esc\x1b[2J", "", "control byte"},
      {"del\x7f", "", "control byte"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    std::string fault;
    // A faulty text gives an empty result, so the fault and not the result tells a refusal from a
    // text that was empty.
    EXPECT_EQ(Normalised(c.in, fault), c.out);
    if (c.fault.empty()) {
      EXPECT_EQ(fault, "");
    } else {
      EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
    }
  }
}

TEST(QuestionImport, QuestionsThatBreakTheRulesAreLeftOutWithTheReason) {
  // Several cases come in pairs around a rule. "WHICH OF THESE" needs the choices shown, but
  // "WHICH OF THE NINE MUSES" does not. TRUE is refused as an answer unless the question itself
  // says TRUE OR FALSE. The lengths 59 and 41 are one above the limits of 58 and 40. The last case
  // repeats the first in lower case and with another answer, so repeats are found on the
  // normalised question alone.
  struct Case {
    std::string question, answer, reason;  // reason "" = accepted
  } cases[] = {
      {"WHAT IS THE LARGEST OCEAN?", "THE PACIFIC OCEAN", ""},
      {std::string(59, 'Q'), "A", "at most 58"},
      {"A QUESTION?", std::string(41, 'A'), "at most 40"},
      {"WHERE IS THE ARCH?", "ST. LOUIS", "may hold only"},
      {"WHAT DO YOU TYPE TO LEAVE?", "QUIT", "QUIT cannot be given"},
      {"WHICH OF THESE IS A FRUIT?", "AN APPLE", "multiple-choice"},
      {"Which of the following is a metal?", "IRON", "multiple-choice"},
      {"WHAT DO CATS AND DOGS SHARE?", "All of the above", "multiple-choice"},
      {"THE SUN IS A STAR.", "TRUE", "multiple-choice"},
      {"TRUE OR FALSE: THE SUN IS A STAR", "TRUE", ""},
      {"WHICH OF THE NINE MUSES IS THE MUSE OF HISTORY?", "CLIO", ""},
      {"WHAT | IS THIS?", "A BAR", "upper-case plain ASCII"},
      {"", "AN ANSWER", "question is empty"},
      {"what is the largest ocean?", "Pacific", "repeats the question of pack:1"},
  };
  std::vector<PackQuestion> read;
  int line = 0;
  // Each case gets its place in the table as its line number, which is how the loop below finds
  // its result. It also makes the first case the "pack:1" that the last one repeats.
  for (const Case& c : cases) read.push_back({"pack", ++line, c.question, c.answer});
  std::vector<PackProblem> problems;
  std::vector<PackQuestion> accepted = AcceptQuestions(read, problems);
  line = 0;
  for (const Case& c : cases) {
    ++line;
    SCOPED_TRACE(c.question + " / " + c.answer);
    std::string problem;
    for (const PackProblem& p : problems) {
      if (p.line == line) problem = p.message;
    }
    const bool kept = std::any_of(accepted.begin(), accepted.end(), [line](const PackQuestion& q) { return q.line == line; });
    // Either a question is kept or it has a reason: one that is dropped though it should pass
    // fails here, and so does one that is kept though it should not.
    EXPECT_EQ(kept, c.reason.empty());
    if (!c.reason.empty()) {
      EXPECT_NE(problem.find(c.reason), std::string::npos) << problem;
    }
  }
}

// Every question is different and its line equals its number, so a test can tell from the text
// alone where a question stood in the input.
std::vector<PackQuestion> Numbered(int n) {
  std::vector<PackQuestion> out;
  for (int i = 1; i <= n; ++i) out.push_back({"pack", i, "QUESTION " + std::to_string(i) + "?", "A" + std::to_string(i)});
  return out;
}

TEST(QuestionImport, ChooseBankTakesInOrderOrBySeedAndRepeatsOnlyWhenTold) {
  const std::vector<PackQuestion> many = Numbered(600);
  // Without a seed the first 500 of the 600 are taken in the order read, and the last place
  // carries number 500.
  auto inOrder = ChooseBank(many, std::nullopt, false);
  ASSERT_TRUE(inOrder.has_value());
  ASSERT_EQ(inOrder->size(), 500U);
  EXPECT_EQ(inOrder->front().question, "QUESTION 1?");
  EXPECT_EQ(inOrder->back().question, "QUESTION 500?");
  EXPECT_EQ(inOrder->back().number, 500);

  auto seeded = ChooseBank(many, 7U, false);
  ASSERT_TRUE(seeded.has_value());
  std::set<std::string> distinct;
  for (const BankQuestion& q : *seeded) distinct.insert(q.question);
  // The set drops duplicates, so 500 entries mean that a seeded choice uses no question twice
  // while there are enough.
  EXPECT_EQ(distinct.size(), 500U);
  EXPECT_EQ(ChooseBank(many, 7U, false)->at(0).question, seeded->at(0).question);
  auto other = ChooseBank(many, 8U, false);
  int same = 0;
  for (std::size_t i = 0; i < 500; ++i) same += (*other)[i].question == (*seeded)[i].question;
  // Two unrelated shuffles of 600 agree at a given place about once in 600, so under one match is
  // expected in 500 places. A limit of 50 leaves wide room for chance and still catches a seed
  // that is ignored.
  EXPECT_LT(same, 50);
  int inPlace = 0;  // a shuffle leaves few where the order read had them
  for (std::size_t i = 0; i < 500; ++i) inPlace += (*seeded)[i].question == (*inOrder)[i].question;
  EXPECT_LT(inPlace, 50);

  const std::vector<PackQuestion> few = Numbered(3);
  EXPECT_FALSE(ChooseBank(few, std::nullopt, false).has_value());
  // 499 is one short of a bank, the nearest count that must be refused when repeating is not
  // allowed.
  EXPECT_FALSE(ChooseBank(Numbered(499), 1U, false).has_value());
  auto repeated = ChooseBank(few, std::nullopt, true);
  ASSERT_TRUE(repeated.has_value());
  ASSERT_EQ(repeated->size(), 500U);
  // The questions are used in rounds: with three of them, index 3 starts the second round at
  // question 1.
  EXPECT_EQ((*repeated)[3].question, "QUESTION 1?");
  EXPECT_EQ((*repeated)[499].question, "QUESTION 2?");  // 499 = 3 * 166 + 1
  // Repeating needs at least one question, so an empty list gives no bank even when repeats are
  // allowed.
  EXPECT_FALSE(ChooseBank({}, std::nullopt, true).has_value());
}

struct Result {
  int status;
  std::string out;
  std::string err;
};

// Runs the tool inside the test process. The arguments start at the command, without a program
// name, and no program path is given.
Result Admin(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  int status = RunAdmin(args, out, err);
  return {status, out.str(), err.str()};
}

// Records for questions first to last, without a header.
std::string CsvRecords(int first, int last) {
  std::string text;
  for (int i = first; i <= last; ++i) {
    text += "\"What is pack question " + std::to_string(i) + "?\",Answer " + std::to_string(i) + "\n";
  }
  return text;
}
std::string CsvPack(int n) { return "question,answer\n" + CsvRecords(1, n); }

TEST(AdminQuestionsImport, WritesABankTheOtherCommandsAccept) {
  testsupport::TempDir dir;
  const std::string a = dir.Write("a.csv", CsvPack(300) + "Which of these is blue?,The sky\n");
  // b.csv: a row of three, the first question of a.csv again, 300 new ones, a control byte.
  const std::string b = dir.Write("b.csv", "One,Two,Three\n" + CsvRecords(1, 1) + CsvRecords(301, 600) + "bell\x07,x\n");
  // Nothing in the test makes the data folder; the import has to create it.
  const std::string dest = dir.File("data/VQQUEST1.DAT");
  Result r = Admin({"questions", "import", "--seed", "42", "csv", a, b, dest});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find(a + ":302: left out: it needs the choices"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(b + ":2: left out: it repeats the question of " + a + ":2"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(b + ":303: left out: the question holds a control byte"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(b + ":1: left out: expected 2 fields (question,answer), found 3"), std::string::npos) << r.err;
  EXPECT_NE(r.out.find("wrote 500 to " + dest + ", chosen with seed 42"), std::string::npos) << r.out;
  // The file is made of records of one fixed length, so its size alone shows that it holds exactly
  // 500.
  EXPECT_EQ(std::filesystem::file_size(dest), 500 * velmorathane::kQuestionRecordLength);
  EXPECT_EQ(Admin({"questions", "check", dest}).status, 0);
  const std::string exported = Admin({"questions", "export", dest}).out;
  EXPECT_NE(exported.find("|WHAT IS PACK QUESTION "), std::string::npos);

  // The same command again without --force: DEST now exists, so it is refused with a hint at the
  // option.
  Result again = Admin({"questions", "import", "--seed", "42", "csv", a, b, dest});
  EXPECT_EQ(again.status, 1);
  EXPECT_NE(again.err.find("--force"), std::string::npos);
  const std::string before = dir.Read("data/VQQUEST1.DAT");
  ASSERT_EQ(Admin({"questions", "import", "--force", "--seed", "42", "csv", a, b, dest}).status, 0);
  EXPECT_EQ(dir.Read("data/VQQUEST1.DAT"), before);  // the same seed, the same bank
}

TEST(AdminQuestionsImport, RefusesTooFewUnlessToldToRepeat) {
  testsupport::TempDir dir;
  const std::string pack = dir.Write("few.txt", "#Q What is the answer?\n^ 42\n\n#Q And the question?\n^ Unknown\n");
  const std::string dest = dir.File("VQQUEST1.DAT");
  Result refused = Admin({"questions", "import", "hashq", pack, dest});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("only 2 questions fit the bank's rules, and a bank holds 500; nothing was written"),
            std::string::npos)
      << refused.err;
  EXPECT_NE(refused.err.find("--repeat"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dest));
  Result repeated = Admin({"questions", "import", "--repeat", "hashq", pack, dest});
  EXPECT_EQ(repeated.status, 0) << repeated.err;
  EXPECT_NE(repeated.out.find("repeating them"), std::string::npos);
  EXPECT_EQ(std::filesystem::file_size(dest), 500 * velmorathane::kQuestionRecordLength);

  const std::string empty = dir.Write("empty.txt", "");
  // Even --repeat and --force together cannot make a bank out of an empty pack.
  Result none = Admin({"questions", "import", "--repeat", "--force", "lines", empty, dest});
  EXPECT_EQ(none.status, 1);
  EXPECT_NE(none.err.find("only 0 questions"), std::string::npos) << none.err;
}

TEST(AdminQuestionsImport, BadArgumentsAndHostileFilesAreRefusedClearly) {
  testsupport::TempDir dir;
  // A good pack, so that a case using it fails for the reason it names and not because of the
  // pack.
  const std::string pack = dir.Write("p.csv", CsvPack(2));
  const std::string dest = dir.File("out.dat");
  struct Case {
    const char* what;
    std::vector<std::string> args;
    int status;
    std::string message;
  };
  std::filesystem::create_directories(dir.File("folder"));
  const std::string big = dir.File("big.csv");
  // Resizing grows the empty file to one byte over the limit without the test having to write
  // megabytes of text.
  std::filesystem::resize_file(dir.Write("big.csv", ""), kMaxPackFileBytes + 1);
  std::string rows;
  // The loop includes its upper bound, so the file has half the limit plus one row: 100001 for a
  // limit of 200000. One such file is within the limit, but named twice it gives 200002, which
  // shows that the limit counts over all files of one import.
  for (std::size_t i = 0; i <= kMaxPackEntries / 2; ++i) rows += "q,a\n";
  const std::string many = dir.Write("many.csv", rows);
  // Status 2 stands for a command line that cannot be used, 1 for files that cannot. The huge
  // seed, 4294967296, is one more than 32 bits hold. Reading /dev/zero never comes to an end, so
  // it has to be refused before any read to the end of the file.
  const Case cases[] = {
      {"unknown format", {"questions", "import", "xml", pack, dest}, 2, "unknown format \"xml\""},
      {"no destination", {"questions", "import", "csv", pack}, 2, "at least one FILE and DEST"},
      {"bad seed", {"questions", "import", "--seed", "-3", "csv", pack, dest}, 2, "--seed needs a whole number"},
      {"huge seed", {"questions", "import", "--seed", "4294967296", "csv", pack, dest}, 2, "--seed needs"},
      {"missing file", {"questions", "import", "csv", dir.File("none.csv"), dest}, 1, "none.csv: cannot open"},
      {"a folder", {"questions", "import", "csv", dir.File("folder"), dest}, 1, "not a regular file"},
      {"a device", {"questions", "import", "csv", "/dev/zero", dest}, 1, "not a regular file"},
      {"too big", {"questions", "import", "csv", big, dest}, 1, "larger than 8 MiB"},
      {"too many in all", {"questions", "import", "csv", many, many, dest}, 1, "more than 200000 questions"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The shortest case has four arguments, so index 3 exists in all of them.
    if (c.args[3] == "/dev/zero" && !std::filesystem::exists("/dev/zero")) continue;  // a system without it
    Result r = Admin(c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dest));
  }
  Result help = Admin({"questions", "import", "--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("usage: velmorathane-admin questions import"), std::string::npos);
}

}  // namespace
}  // namespace admin
