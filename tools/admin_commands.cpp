// The admin tool's commands: parsing the arguments, the help texts and each command.
#include "admin_commands.h"

#include <cstdio>
#include <filesystem>
#include <iomanip>
#include <map>
#include <sstream>
#include <stdexcept>

#include "doorkit/text_utils.h"
#include "game/player_record.h"
#include "doctor.h"
#include "installation.h"
#include "league_commands.h"
#include "maintenance.h"
#include "failure_text.h"
#include "platform/files.h"
#include "question_bank.h"
#include "question_file.h"
#include "question_import.h"
#include "regular_file.h"
#include "roster.h"

namespace admin {
namespace {

const std::map<std::string, std::string> kHelp = {
    {"", "usage: velmorathane-admin COMMAND ...\n"
         "\n"
         "  questions build [--force] SOURCE DEST   check a question bank and write VQQUEST1.DAT\n"
         "  questions export FILE                   print a question file as editable text\n"
         "  questions check FILE                    check a question bank or a built file\n"
         "  questions import [--seed N] [--repeat] [--force] FORMAT FILE... DEST\n"
         "                                          make VQQUEST1.DAT from question packs\n"
         "  init [--force] [--questions FILE] [--windows] DIR  write a ready installation into DIR\n"
         "  players list DIR                        show the players\n"
         "  players remove DIR NAME                 remove one player\n"
         "  scores reset DIR                        remove every player (the King's list stays)\n"
         "  kings list DIR                          show the King's list\n"
         "  doctor [DOOR.CFG] [door options]        check a set-up as the door would read it\n"
         "  maintenance DIR                         bulletins anew, temporaries, log, league (scheduler)\n"
         "  league new|add|join|exchange|standings|season ...  a league between boards\n"
         "\n"
         "DIR is an installation (holding SETUP.DAT) or a data directory.\n"
         "Every command takes --help.\n"},
    {"questions build",
     "usage: velmorathane-admin questions build [--force] SOURCE DEST\n"
     "Checks the text bank SOURCE (NUMBER|QUESTION|ANSWER lines, questions 1-500 each once,\n"
     "question at most 58 characters, answer at most 40 of A-Z 0-9 blank - , ') and writes the\n"
     "scrambled question file DEST. An existing DEST is replaced only with --force.\n"},
    {"questions export",
     "usage: velmorathane-admin questions export FILE\n"
     "Prints the questions of FILE (a built question file or a text bank) as a text bank,\n"
     "in number order, ready to edit and build again.\n"},
    {"questions check",
     "usage: velmorathane-admin questions check FILE\n"
     "Checks a text bank or a built question file and lists every problem with its line\n"
     "(or record) number. Exits non-zero when there is any.\n"},
    {"questions import",
     "usage: velmorathane-admin questions import [--seed N] [--repeat] [--force] FORMAT FILE... DEST\n"
     "Reads the question packs FILE... in FORMAT and writes a 500-question file DEST:\n"
     "  text   the bank's own NUMBER|QUESTION|ANSWER lines (numbers are not kept)\n"
     "  csv    question,answer records, quoted as RFC 4180 says; a header row is skipped\n"
     "  lines  three lines a question: the question, the answer, its points (not kept)\n"
     "  hashq  \"#Q question\", \"^ answer\", then choice lines \"A ...\" \"B ...\"; a blank line between\n"
     "Every question that breaks the bank's rules (58 characters for a question, 40 of\n"
     "A-Z 0-9 blank - , ' for an answer, plain ASCII, no wording that needs the choices\n"
     "shown, no repeats) is listed with its file and line and left out. The first 500\n"
     "are taken, or with --seed N a choice that is the same for the same N. With fewer\n"
     "than 500 nothing is written, unless --repeat uses them again to fill the bank.\n"
     "An existing DEST is replaced only with --force.\n"},
    {"init",
     "usage: velmorathane-admin init [--force] [--questions FILE] [--windows] DIR\n"
     "Writes a ready installation into DIR: SETUP.DAT, data/VQQUEST1.DAT, an example door\n"
     "configuration DOOR.CFG and SYSOP.TXT (with --windows, the Windows notes WINDOWS.TXT).\n"
     "DIR must be empty or absent unless --force is given.\n"
     "The questions come from FILE (a text bank or a built file), by default VQQUEST1.DAT\n"
     "beside this program, else in ../share/velmorathane or ../data from its folder.\n"},
    {"players list",
     "usage: velmorathane-admin players list DIR\n"
     "Shows every player of DIR's PLAYERS.DAT: name, rank, gold, experience, last played and\n"
     "the King's mark.\n"},
    {"players remove",
     "usage: velmorathane-admin players remove DIR NAME\n"
     "Removes the player NAME (compared without regard to case) from DIR's PLAYERS.DAT.\n"
     "Run it while no caller is playing.\n"},
    {"scores reset",
     "usage: velmorathane-admin scores reset DIR\n"
     "Removes DIR's PLAYERS.DAT, so every caller starts again as a Peasant. The King's list\n"
     "(KINGSLST.DAT) stays as a record of the past reigns.\n"},
    {"maintenance",
     "usage: velmorathane-admin maintenance DIR\n"
     "For the BBS's event scheduler, safe while callers play: writes the bulletins (and the\n"
     "web scoreboard) anew from PLAYERS.DAT and copies them where SETUP.DAT says, removes the\n"
     "temporary files a stopped writer left, rotates VELMORATHANE.LOG to VELMORATHANE.LOG.1,\n"
     "and runs the league exchange when DIR holds LEAGUE.CFG. Exits non-zero when a step failed.\n"},
    {"doctor",
     "usage: velmorathane-admin doctor [DOOR.CFG] [/FD] [/DROP=PATH] [/NODE=n] [/HOME=DIR] [/ALIAS] [LOCAL]\n"
     "Reads the configuration, the drop file and the installation exactly as the door would\n"
     "with the same command line, without a caller, and prints what the door will see and do:\n"
     "the drop file and its kind, the caller's name, minutes left, ANSI, node, the line, the\n"
     "data folder and its files, the bulletins, and every problem with what to change. Run it\n"
     "from the folder the BBS starts the door in. Exits 0 only when the door would start.\n"},
    {"kings list",
     "usage: velmorathane-admin kings list DIR\n"
     "Shows the King's list of DIR: every reign in the order of the crownings.\n"},
};

struct Command {
  std::string name;
  std::vector<std::string> args;
  std::map<std::string, std::string> options;
  bool help = false;
  std::string programPath;  // the tool's own file
};

// Splits options (--force, --questions FILE, --help) from positional arguments.
Command ParseCommand(const std::vector<std::string>& argv, std::size_t words) {
  Command c;
  for (std::size_t i = 0; i < words && i < argv.size(); ++i) c.name += (i ? " " : "") + argv[i];
  for (std::size_t i = words; i < argv.size(); ++i) {
    const std::string& a = argv[i];
    if (a == "--help" || a == "-h") {
      c.help = true;
    } else if (a == "--force" || a == "--repeat" || a == "--windows") {
      c.options[a.substr(2)] = "1";
    } else if (a == "--seed") {
      if (i + 1 >= argv.size()) throw Usage("--seed needs a number");
      c.options["seed"] = argv[++i];
    } else if (a == "--questions") {
      if (i + 1 >= argv.size()) throw Usage("--questions needs a file");
      c.options["questions"] = argv[++i];
    } else if (a.size() > 2 && a.rfind("--", 0) == 0) {
      throw Usage("unknown option " + a);
    } else {
      c.args.push_back(a);
    }
  }
  return c;
}

void NeedArgs(const Command& c, std::size_t n) {
  if (c.args.size() != n) throw Usage(c.name + ": expected " + std::to_string(n) + " argument" + (n == 1 ? "" : "s"));
}

// A file error reaches the user as "PATH: OPERATION: REASON", once.
std::string ReadOrFail(const std::string& path) { return platform::ReadFile(path); }

ParsedBank LoadBank(const std::string& path) {
  std::string bytes = ReadOrFail(path);
  ParsedBank bank = LooksBuilt(bytes) ? ParseBuiltFile(bytes) : ParseBankSource(bytes);
  CheckBank(bank.questions, bank.problems);
  return bank;
}

int ReportProblems(const std::string& path, const ParsedBank& bank, std::ostream& err) {
  for (const BankProblem& p : bank.problems) err << Describe(path, p) << "\n";
  return bank.problems.empty() ? 0 : 1;
}

int QuestionsBuild(const Command& c, std::ostream& out, std::ostream& err) {
  NeedArgs(c, 2);
  const std::string& source = c.args[0];
  const std::string& dest = c.args[1];
  std::string bytes = ReadOrFail(source);
  if (LooksBuilt(bytes)) throw std::runtime_error(source + ": this is a built question file, not a text bank");
  ParsedBank bank = ParseBankSource(bytes);
  CheckBank(bank.questions, bank.problems);
  if (ReportProblems(source, bank, err) != 0) return 1;
  if (platform::FileExists(dest) && c.options.count("force") == 0) {
    throw std::runtime_error(dest + ": the file exists (use --force to replace it)");
  }
  std::error_code ec;
  std::filesystem::path parent = std::filesystem::path(dest).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  platform::ReplaceFile(dest, BuildQuestionFile(bank.questions));
  out << "wrote " << bank.questions.size() << " questions to " << dest << "\n";
  return 0;
}

int QuestionsExport(const Command& c, std::ostream& out, std::ostream& err) {
  NeedArgs(c, 1);
  std::string bytes = ReadOrFail(c.args[0]);
  ParsedBank bank = LooksBuilt(bytes) ? ParseBuiltFile(bytes) : ParseBankSource(bytes);
  if (ReportProblems(c.args[0], bank, err) != 0) return 1;
  out << FormatBankSource(bank.questions);
  return 0;
}

int QuestionsCheck(const Command& c, std::ostream& out, std::ostream& err) {
  NeedArgs(c, 1);
  ParsedBank bank = LoadBank(c.args[0]);
  if (ReportProblems(c.args[0], bank, err) != 0) return 1;
  out << c.args[0] << ": " << bank.questions.size() << " questions, no problems\n";
  return 0;
}

int QuestionsImport(const Command& c, std::ostream& out, std::ostream& err) {
  if (c.args.size() < 3) throw Usage(c.name + ": expected FORMAT, at least one FILE and DEST");
  ImportOptions options;
  std::optional<PackFormat> format = PackFormatNamed(c.args[0]);
  if (!format) throw Usage(c.name + ": unknown format \"" + c.args[0] + "\" (text, csv, lines or hashq)");
  options.format = *format;
  options.files.assign(c.args.begin() + 1, c.args.end() - 1);
  options.dest = c.args.back();
  options.repeat = c.options.count("repeat") != 0;
  options.force = c.options.count("force") != 0;
  if (c.options.count("seed") != 0) {
    const std::string& n = c.options.at("seed");
    if (n.empty() || n.size() > 10 || n.find_first_not_of("0123456789") != std::string::npos ||
        std::stoull(n) > 0xFFFFFFFFULL) {
      throw Usage("--seed needs a whole number from 0 to 4294967295");
    }
    options.seed = static_cast<std::uint32_t>(std::stoull(n));
  }
  return ImportQuestions(options, out, err);
}

// The data folder of an installation or data directory that must exist.
std::string ExistingDataDirectory(const std::string& dir) {
  const std::string data = DataDirectoryOf(dir);
  std::error_code ec;
  if (!std::filesystem::is_directory(data, ec)) {
    const int error = ec ? ec.value() : static_cast<int>(std::errc::not_a_directory);
    throw platform::FileError(error, "cannot open the directory", data);
  }
  return data;
}

int Init(const Command& c, std::ostream& out, std::ostream&) {
  NeedArgs(c, 1);
  InitOptions options;
  options.dir = c.args[0];
  options.force = c.options.count("force") != 0;
  options.notes = c.options.count("windows") != 0 ? NotesFor::Windows : NotesFor::Linux;
  if (c.options.count("questions") != 0) {
    options.questionFile = c.options.at("questions");
  } else {
    for (const std::string& candidate : DefaultQuestionFiles(c.programPath)) {
      if (platform::FileExists(candidate)) {
        options.questionFile = candidate;
        break;
      }
    }
  }
  InitInstallation(options);
  out << "installed Velmorathane in " << options.dir << " (see " << options.dir << "/"
      << SysopNotesFileName(options.notes) << ")\n";
  return 0;
}

int PlayersList(const Command& c, std::ostream& out, std::ostream&) {
  NeedArgs(c, 1);
  WritePlayerTable(ExistingDataDirectory(c.args[0]), out);
  return 0;
}

int PlayersRemove(const Command& c, std::ostream& out, std::ostream&) {
  NeedArgs(c, 2);
  std::string dataDir = ExistingDataDirectory(c.args[0]);
  if (!RemovePlayer(dataDir, c.args[1])) {
    throw std::runtime_error(dataDir + "PLAYERS.DAT: no player named \"" + c.args[1] + "\"");
  }
  out << "removed " << c.args[1] << "\n";
  return 0;
}

int ScoresReset(const Command& c, std::ostream& out, std::ostream&) {
  NeedArgs(c, 1);
  std::string path = platform::ResolveFileName(ExistingDataDirectory(c.args[0]) + "PLAYERS.DAT");
  RequireRegularFile(path, "cannot remove");
  std::error_code ec;
  if (!std::filesystem::remove(path, ec) && ec) throw platform::FileError(ec.value(), "cannot remove", path);
  out << "the scores are reset; the King's list stays\n";
  return 0;
}

int KingsList(const Command& c, std::ostream& out, std::ostream&) {
  NeedArgs(c, 1);
  WriteKingTable(ExistingDataDirectory(c.args[0]), out);
  return 0;
}

int Doctor(const Command& c, std::ostream& out, std::ostream&) {
  const std::string folder = std::filesystem::path(c.programPath).parent_path().string();
  return RunDoctor(c.args, folder.empty() ? std::string() : folder + "/velmorathane", out);
}

int Maintenance(const Command& c, std::ostream& out, std::ostream& err) {
  NeedArgs(c, 1);
  return RunMaintenance(c.args[0], out, err);
}

}  // namespace

std::vector<std::string> DefaultQuestionFiles(const std::string& programPath) {
  if (programPath.empty()) return {};
  const std::filesystem::path folder = std::filesystem::path(programPath).parent_path();
  return {(folder / "VQQUEST1.DAT").string(), (folder / "data" / "VQQUEST1.DAT").string(),
          (folder / "../share/velmorathane/VQQUEST1.DAT").lexically_normal().string(),
          (folder / "../data/VQQUEST1.DAT").lexically_normal().string()};
}

int RunAdmin(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
             const std::string& programPath) {
  using Handler = int (*)(const Command&, std::ostream&, std::ostream&);
  static const std::map<std::string, Handler> kCommands = {
      {"questions build", QuestionsBuild}, {"questions export", QuestionsExport},
      {"questions check", QuestionsCheck}, {"questions import", QuestionsImport},
      {"init", Init},
      {"players list", PlayersList},       {"players remove", PlayersRemove},
      {"scores reset", ScoresReset},       {"kings list", KingsList},
      {"doctor", Doctor},                  {"maintenance", Maintenance},
  };
  try {
    if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
      (args.empty() ? err : out) << kHelp.at("");
      return args.empty() ? 2 : 0;
    }
    if (args[0] == "league") return RunLeagueCommand(args, out, err);
    std::size_t words = args[0] == "init" || args[0] == "doctor" || args[0] == "maintenance" ? 1 : 2;
    Command c = ParseCommand(args, words);
    c.programPath = programPath;
    auto it = kCommands.find(c.name);
    if (it == kCommands.end()) {
      if (words == 2 && args.size() >= 2 && (args[1] == "--help" || args[1] == "-h")) {
        out << kHelp.at("");
        return 0;
      }
      throw Usage("unknown command \"" + c.name + "\"");
    }
    if (c.help) {
      out << kHelp.at(c.name);
      return 0;
    }
    return it->second(c, out, err);
  } catch (...) {
    return ReportFailure(std::current_exception(), err, "velmorathane-admin --help");
  }
}

}  // namespace admin
