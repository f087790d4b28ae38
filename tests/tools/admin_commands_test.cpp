#include "admin_commands.h"
#include "sysop_notes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "game/king_record.h"
#include "game/player_record.h"
#include "game/question_record.h"
#include "support/door_fixture.h"

namespace admin {
namespace {

struct Result {
  int status;
  std::string out;
  std::string err;
};

Result Admin(std::vector<std::string> args, const std::string& programPath = "") {
  std::ostringstream out, err;
  int status = RunAdmin(args, out, err, programPath);
  return {status, out.str(), err.str()};
}

// A failed command: status 1, nothing on standard output, and on standard error
// the whole message, each part once: the file, what was being done, the
// system's reason.
void ExpectFileFailure(const Result& result, const std::string& path, const std::string& operation,
                       const std::string& reason) {
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "velmorathane-admin: " + path + ": " + operation + ": " + reason + "\n");
}

// A valid bank of 500 questions in canonical form.
std::string CanonicalBank() {
  std::string text;
  for (int n = 1; n <= 500; ++n) {
    text += std::to_string(n) + "|WHAT IS QUESTION NUMBER " + std::to_string(n) + "?|THE ANSWER " + std::to_string(n) + "\n";
  }
  return text;
}

// The bank with line `line` (1-based) replaced.
std::string WithLine(int line, const std::string& replacement) {
  std::string bank = CanonicalBank();
  std::size_t start = 0;
  for (int i = 1; i < line; ++i) start = bank.find('\n', start) + 1;
  std::size_t end = bank.find('\n', start);
  return bank.substr(0, start) + replacement + bank.substr(end);
}

TEST(AdminQuestions, BuildThenExportGivesTheSourceBack) {
  testsupport::TempDir dir;
  std::string source = dir.Write("questions.txt", CanonicalBank());
  Result build = Admin({"questions", "build", source, dir.File("VQQUEST1.DAT")});
  ASSERT_EQ(build.status, 0) << build.err;
  std::string built = dir.Read("VQQUEST1.DAT");
  ASSERT_EQ(built.size(), 500 * velmorathane::kQuestionRecordLength);
  EXPECT_EQ(built.find("WHAT IS"), std::string::npos) << "the texts are scrambled";

  Result exported = Admin({"questions", "export", dir.File("VQQUEST1.DAT")});
  ASSERT_EQ(exported.status, 0) << exported.err;
  EXPECT_EQ(exported.out, CanonicalBank());
}

TEST(AdminQuestions, CommentsAndBlankLinesAreIgnored) {
  testsupport::TempDir dir;
  std::string source = dir.Write("q.txt", "# a comment\n\n" + CanonicalBank());
  Result check = Admin({"questions", "check", source});
  EXPECT_EQ(check.status, 0) << check.err;
}

TEST(AdminQuestions, EachRuleRefusesABrokenSourceNamingFileAndLine) {
  struct Case {
    const char* what;
    int line;
    std::string replacement;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"question too long", 7, "7|" + std::string(59, 'Q') + "|AN ANSWER", "at most 58"},
      {"answer too long", 8, "8|A QUESTION?|" + std::string(41, 'A'), "at most 40"},
      {"lower case question", 9, "9|what is this?|AN ANSWER", "upper-case"},
      {"full stop in answer", 10, "10|A QUESTION?|ST. PAUL", "may hold only"},
      {"ampersand in answer", 11, "11|A QUESTION?|SALT & PEPPER", "may hold only"},
      {"number out of range", 12, "501|A QUESTION?|AN ANSWER", "outside 1 to 500"},
      {"number twice", 13, "12|ANOTHER QUESTION?|AN ANSWER", "numbered twice"},
      {"duplicate question", 14, "14|WHAT IS QUESTION NUMBER 1?|THE ANSWER 1", "repeats the question on line 1"},
      {"missing field", 15, "15|ONLY A QUESTION", "NUMBER|QUESTION|ANSWER"},
      {"empty answer", 16, "16|A QUESTION?|", "answer is empty"},
      {"QUIT as the answer", 17, "17|HOW DO YOU LEAVE THE GAME?|QUIT", "QUIT cannot be given"},
  };
  testsupport::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string source = dir.Write("broken.txt", WithLine(c.line, c.replacement));
    Result build = Admin({"questions", "build", "--force", source, dir.File("out.dat")});
    EXPECT_NE(build.status, 0);
    EXPECT_NE(build.err.find(source + ":" + std::to_string(c.line) + ":"), std::string::npos) << build.err;
    EXPECT_NE(build.err.find(c.expected), std::string::npos) << build.err;
  }
}

TEST(AdminQuestions, AMissingNumberIsReported) {
  testsupport::TempDir dir;
  std::string source = dir.Write("q.txt", WithLine(250, "# removed"));
  Result check = Admin({"questions", "check", source});
  EXPECT_NE(check.status, 0);
  EXPECT_NE(check.err.find("question 250 is missing"), std::string::npos) << check.err;
}

TEST(AdminQuestions, BuildRefusesToOverwriteWithoutForce) {
  testsupport::TempDir dir;
  std::string source = dir.Write("q.txt", CanonicalBank());
  std::string dest = dir.Write("VQQUEST1.DAT", "keep me");
  Result refused = Admin({"questions", "build", source, dest});
  EXPECT_NE(refused.status, 0);
  EXPECT_NE(refused.err.find("--force"), std::string::npos);
  EXPECT_EQ(dir.Read("VQQUEST1.DAT"), "keep me");
  EXPECT_EQ(Admin({"questions", "build", "--force", source, dest}).status, 0);
  EXPECT_EQ(dir.Read("VQQUEST1.DAT").size(), 500 * velmorathane::kQuestionRecordLength);
}

TEST(AdminQuestions, CheckFindsAPartialRecordInABuiltFile) {
  testsupport::TempDir dir;
  std::string source = dir.Write("q.txt", CanonicalBank());
  ASSERT_EQ(Admin({"questions", "build", source, dir.File("b.dat")}).status, 0);
  dir.Write("b.dat", dir.Read("b.dat") + "12");
  Result check = Admin({"questions", "check", dir.File("b.dat")});
  EXPECT_NE(check.status, 0);
  EXPECT_NE(check.err.find("partial record"), std::string::npos) << check.err;
}

TEST(AdminCommands, EveryCommandHasHelpAndUnknownOnesFail) {
  const std::vector<std::vector<std::string>> commands = {{"questions", "build"}, {"questions", "export"},
                                                          {"questions", "check"}, {"init"},
                                                          {"players", "list"},    {"players", "remove"},
                                                          {"scores", "reset"},    {"kings", "list"}};
  for (const auto& command : commands) {
    std::vector<std::string> args = command;
    args.push_back("--help");
    std::string name = command.size() == 2 ? command[0] + " " + command[1] : command[0];
    SCOPED_TRACE(name);
    Result help = Admin(args);
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("usage: velmorathane-admin " + name), std::string::npos);
  }
  Result unknown = Admin({"questions", "frobnicate"});
  EXPECT_EQ(unknown.status, 2);
  EXPECT_NE(unknown.err.find("unknown command"), std::string::npos);
  EXPECT_NE(Admin({"players", "list"}).status, 0);
}

TEST(AdminInit, WritesAReadyInstallationAndRefusesANonEmptyDirectory) {
  testsupport::TempDir dir;
  std::string source = dir.Write("q.txt", CanonicalBank());
  std::string target = dir.File("door");
  Result init = Admin({"init", "--questions", source, target});
  ASSERT_EQ(init.status, 0) << init.err;
  std::string setup = dir.Read("door/SETUP.DAT");
  std::string firstLine = setup.substr(0, setup.find("\r\n"));
  EXPECT_EQ(firstLine, (std::filesystem::absolute(target) / "data").lexically_normal().string() + "/");
  EXPECT_EQ(std::count(setup.begin(), setup.end(), '\n'), 5);
  EXPECT_EQ(dir.Read("door/data/VQQUEST1.DAT").size(), 500 * velmorathane::kQuestionRecordLength);
  EXPECT_NE(dir.Read("door/DOOR.CFG").find("DOOR.SYS"), std::string::npos);
  EXPECT_NE(dir.Read("door/SYSOP.TXT").find("/FD"), std::string::npos);

  Result again = Admin({"init", "--questions", source, target});
  EXPECT_NE(again.status, 0);
  EXPECT_NE(again.err.find("not empty"), std::string::npos);
  EXPECT_EQ(Admin({"init", "--force", "--questions", source, target}).status, 0);
}

// init writes the notes of the system asked for, from their one text.
TEST(AdminInit, WritesTheSysopNotesOfTheSystemAskedFor) {
  for (admin::NotesFor system : {admin::NotesFor::Linux, admin::NotesFor::Windows}) {
    const std::string name = admin::SysopNotesFileName(system);
    SCOPED_TRACE(name);
    testsupport::TempDir dir;
    std::vector<std::string> args = {"init", "--questions", dir.Write("q.txt", CanonicalBank())};
    if (system == admin::NotesFor::Windows) args.push_back("--windows");
    args.push_back(dir.File("door"));
    Result init = Admin(args);
    ASSERT_EQ(init.status, 0) << init.err;
    EXPECT_EQ(dir.Read("door/" + name), admin::SysopNotes(system));
    EXPECT_NE(init.out.find(name), std::string::npos) << init.out;
  }
}

std::string PlayerBytes(const std::string& name, const std::string& gold, const std::string& level,
                        const std::string& king) {
  velmorathane::PlayerRecord p{name, gold, "300", level, king, "12-23-2026"};
  return velmorathane::FormatPlayerRecord(p);
}

TEST(AdminPlayers, ListReadsAPartialLastRecordWithoutComplaint) {
  testsupport::TempDir dir;
  dir.Write("PLAYERS.DAT", PlayerBytes("JOHN SMITH", "12750", "Warrior", "N") +
                               PlayerBytes("ANNA LEE", "40000", "Knight", "Y") + "PARTIAL");
  Result list = Admin({"players", "list", dir.path().string()});
  ASSERT_EQ(list.status, 0) << list.err;
  EXPECT_NE(list.out.find("JOHN SMITH"), std::string::npos);
  EXPECT_NE(list.out.find("12750"), std::string::npos);
  std::string annaLine = list.out.substr(list.out.find("ANNA LEE"));
  annaLine = annaLine.substr(0, annaLine.find('\n'));
  EXPECT_EQ(annaLine.back(), 'K') << annaLine;
  EXPECT_EQ(list.out.find("PARTIAL"), std::string::npos);
}

TEST(AdminPlayers, RemoveTakesOutOneRecordAndResetKeepsTheKingsList) {
  testsupport::TempDir dir;
  dir.Write("PLAYERS.DAT", PlayerBytes("JOHN SMITH", "1", "Peasant", "N") +
                               PlayerBytes("ANNA LEE", "2", "Peasant", "N") + PlayerBytes("BOB", "3", "Peasant", "N"));
  dir.Write("KINGSLST.DAT", std::string(57, 'K'));
  ASSERT_EQ(Admin({"players", "remove", dir.path().string(), "anna lee"}).status, 0);
  EXPECT_EQ(dir.Read("PLAYERS.DAT"),
            PlayerBytes("JOHN SMITH", "1", "Peasant", "N") + PlayerBytes("BOB", "3", "Peasant", "N"));
  EXPECT_NE(Admin({"players", "remove", dir.path().string(), "NOBODY"}).status, 0);

  ASSERT_EQ(Admin({"scores", "reset", dir.path().string()}).status, 0);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "PLAYERS.DAT"));
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "KINGSLST.DAT"));
}

TEST(AdminKings, ListShowsEveryReignAndTheOpenOne) {
  testsupport::TempDir dir;
  velmorathane::KingRecord first{"OLD KING", "40000", "13500", "12", "01-02-2026"};
  velmorathane::KingRecord second{"NEW KING", "45000", "9000", "C", "01-14-2026"};
  dir.Write("KINGSLST.DAT", first.Format() + second.Format());
  Result list = Admin({"kings", "list", dir.path().string()});
  ASSERT_EQ(list.status, 0) << list.err;
  std::string oldLine = list.out.substr(list.out.find("OLD KING"));
  EXPECT_NE(oldLine.substr(0, oldLine.find('\n')).find("  12"), std::string::npos);
  std::string newLine = list.out.substr(list.out.find("NEW KING"));
  EXPECT_NE(newLine.substr(0, newLine.find('\n')).find("  C"), std::string::npos);
}

TEST(AdminErrors, AFailureNamesTheFileTheOperationAndTheReasonOnce) {
  testsupport::TempDir dir;
  dir.Write("plain", "a file, not a folder");
  const std::string missing = dir.File("nowhere");
  const struct {
    const char* name;
    std::vector<std::string> args;
    std::string path, operation, reason;
  } cases[] = {
      {"questions export of a folder", {"questions", "export", dir.path().string()}, dir.path().string(),
       "cannot read", "Is a directory"},
      {"players list on a file", {"players", "list", dir.File("plain")}, dir.File("plain") + "/",
       "cannot open the directory", "Not a directory"},
      {"players list on a missing directory", {"players", "list", missing}, missing + "/", "cannot open the directory",
       "No such file or directory"},
      {"players remove on a missing directory", {"players", "remove", missing, "BOB"}, missing + "/",
       "cannot open the directory", "No such file or directory"},
      {"kings list on a missing directory", {"kings", "list", missing}, missing + "/", "cannot open the directory",
       "No such file or directory"},
      {"scores reset on a missing directory", {"scores", "reset", missing}, missing + "/",
       "cannot open the directory", "No such file or directory"},
      {"questions check on a missing file", {"questions", "check", missing + "/q.txt"}, missing + "/q.txt",
       "cannot open", "No such file or directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectFileFailure(Admin(c.args), c.path, c.operation, c.reason);
  }
}

// A data file that is a folder is a failure, never an empty list.
TEST(AdminErrors, ADataFileThatIsNotARegularFileIsRefused) {
  const struct {
    const char* name;
    const char* file;
    std::vector<std::string> command;
    const char* operation;
  } cases[] = {
      {"players list", "PLAYERS.DAT", {"players", "list"}, "cannot read"},
      {"players remove", "PLAYERS.DAT", {"players", "remove"}, "cannot read"},
      {"scores reset", "PLAYERS.DAT", {"scores", "reset"}, "cannot remove"},
      {"kings list", "KINGSLST.DAT", {"kings", "list"}, "cannot read"},
      {"SETUP.DAT", "SETUP.DAT", {"players", "list"}, "cannot read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir;
    std::filesystem::create_directory(dir.path() / c.file);
    std::vector<std::string> args = c.command;
    args.push_back(dir.path().string());
    if (args[1] == "remove") args.push_back("BOB");
    const std::string path = (dir.path() / c.file).string();
    // The data files are named as SETUP.DAT's data path joined to their names;
    // SETUP.DAT as a path of the system's own.
    const std::string named = std::string(c.file) == "SETUP.DAT" ? path : dir.path().string() + "/" + c.file;
    ExpectFileFailure(Admin(args), named, c.operation, "Is a directory");
    EXPECT_TRUE(std::filesystem::is_directory(path)) << "left as it was";
  }
}

// A release archive holds the tool and data/VQQUEST1.DAT side by side; init
// from there installs that file. A failed init leaves no trace, so the retry
// needs no --force.
TEST(AdminInit, FindsTheQuestionFileOfAReleaseArchiveAndAFailureLeavesNothing) {
  testsupport::TempDir dir;
  dir.Write("source.txt", CanonicalBank());
  const std::string archive = dir.File("velmorathane-1.0");
  ASSERT_EQ(Admin({"questions", "build", dir.File("source.txt"), archive + "/data/VQQUEST1.DAT"}).status, 0);
  const std::string target = dir.File("bbs/door");

  Result refused = Admin({"init", "--questions", dir.File("missing.txt"), target}, archive + "/velmorathane-admin");
  EXPECT_EQ(refused.status, 1);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "bbs")) << "nothing left behind";

  std::filesystem::create_directories(dir.path() / "elsewhere");
  Result none = Admin({"init", target}, dir.File("elsewhere/velmorathane-admin"));
  EXPECT_EQ(none.status, 1);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "bbs")) << "nothing left behind";

  Result init = Admin({"init", target}, archive + "/velmorathane-admin");
  ASSERT_EQ(init.status, 0) << init.err;
  EXPECT_EQ(dir.Read("bbs/door/data/VQQUEST1.DAT"), dir.Read("velmorathane-1.0/data/VQQUEST1.DAT"));
}

// A write that fails half way takes back what it made, and only that.
TEST(AdminInit, AWriteThatFailsTakesBackWhatItMade) {
  testsupport::TempDir dir;
  dir.Write("source.txt", CanonicalBank());
  std::filesystem::create_directories(dir.path() / "door" / "DOOR.CFG");  // a folder where a file goes
  dir.Write("door/KEEP.TXT", "the sysop's");
  Result init = Admin({"init", "--force", "--questions", dir.File("source.txt"), dir.File("door")});
  EXPECT_EQ(init.status, 1);
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path() / "door")) {
    left.push_back(entry.path().filename().string());
  }
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"DOOR.CFG", "KEEP.TXT"}));
}

// A copied or installed tool finds the question file from where it is, not
// from where it was built.
TEST(AdminInit, TakesTheQuestionFileFromBesideTheProgram) {
  testsupport::TempDir dir;
  dir.Write("source.txt", CanonicalBank());
  ASSERT_EQ(Admin({"questions", "build", dir.File("source.txt"), dir.File("bin/VQQUEST1.DAT")}).status, 0);
  std::filesystem::create_directories(dir.path() / "prefix" / "bin");
  std::filesystem::create_directories(dir.path() / "prefix" / "share" / "velmorathane");
  std::filesystem::copy_file(dir.path() / "bin" / "VQQUEST1.DAT",
                             dir.path() / "prefix" / "share" / "velmorathane" / "VQQUEST1.DAT");
  const struct {
    const char* name;
    std::string program;
  } cases[] = {
      {"beside the program", dir.File("bin/velmorathane-admin")},
      {"in ../share/velmorathane", dir.File("prefix/bin/velmorathane-admin")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string target = dir.File(std::string("door-") + (c.name[0] == 'b' ? "1" : "2"));
    Result init = Admin({"init", target}, c.program);
    ASSERT_EQ(init.status, 0) << init.err;
    EXPECT_EQ(dir.Read(std::filesystem::path(target).filename().string() + "/data/VQQUEST1.DAT"),
              dir.Read("bin/VQQUEST1.DAT"));
  }
  Result none = Admin({"init", dir.File("door-3")}, dir.File("elsewhere/velmorathane-admin"));
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.err, "velmorathane-admin: no question file to install (use --questions FILE)\n");
}

}  // namespace
}  // namespace admin
