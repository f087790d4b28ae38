// Locating an installation's data directory, and writing a ready installation.
#include "installation.h"

#include <filesystem>
#include <stdexcept>
#include <utility>
#include <vector>

#include "doorkit/text_utils.h"
#include "game/game_settings.h"
#include "platform/files.h"
#include "question_bank.h"
#include "question_file.h"
#include "regular_file.h"

namespace admin {
namespace fs = std::filesystem;

namespace {

const char kSysopText[] =
    "Velmorathane - how to hook the door into your BBS\r\n"
    "==================================================\r\n"
    "\r\n"
    "This directory is a ready installation:\r\n"
    "  SETUP.DAT     the game's settings; line 1 is the data directory (it must end\r\n"
    "                in \"/\"), lines 3 and 4 name where the high-score bulletins\r\n"
    "                HIGH15.ANS and HIGH15.ASC are copied at the end of each call\r\n"
    "                (blank: no copy).\r\n"
    "  data/         VQQUEST1.DAT (the questions), PLAYERS.DAT and KINGSLST.DAT\r\n"
    "                (created by the game).\r\n"
    "  DOOR.CFG      an example door configuration for a BBS that writes DOOR.SYS.\r\n"
    "\r\n"
    "The door configuration file has these lines:\r\n"
    "  1  the path of the drop file the BBS writes (DOOR.SYS, DORINFO1.DEF,\r\n"
    "     CALLINFO.BBS, PCBOARD.SYS, USERS.SYS, SFDOORS.DAT, USERINFO.DAT,\r\n"
    "     GTUSER.BBS or TRIBBS.SYS); %NODE% is replaced by /NODE=n, and\r\n"
    "     %PCBNODE%, %PCBDIR%, %PCBDRIVE% and\r\n"
    "     %WCNODEID% are replaced by those environment variables\r\n"
    "  2  the BBS name\r\n"
    "  3  the sysop's first name\r\n"
    "  4  the sysop's last name\r\n"
    "  5, 6  (GTUSER.BBS only) the port and node number\r\n"
    "\r\n"
    "Set the BBS to run the door in this directory, for one caller per node:\r\n"
    "\r\n"
    "  cd /path/to/this/directory && velmorathane DOOR.CFG /FD\r\n"
    "\r\n"
    "\"/FD\" means the BBS hands the caller's line over on standard input and\r\n"
    "output (Synchronet, Mystic, ENiGMA, WWIV and most Linux BBS packages run doors\r\n"
    "that way, on a pseudo-terminal). Without \"/FD\" the door opens the serial port\r\n"
    "the drop file names: COMn is /dev/ttyS<n-1>, or the device named by the\r\n"
    "environment variable VELMORATHANE_PORT<n> (for example\r\n"
    "VELMORATHANE_PORT1=/dev/ttyUSB0).\r\n"
    "\r\n"
    "One configuration serves every node: pass the node's drop file from the BBS's\r\n"
    "door entry with /DROP=PATH, or write line 1 as /bbs/node%NODE%/DOOR.SYS and\r\n"
    "pass /NODE=n. /HOME=DIR names this directory when the BBS starts the door\r\n"
    "elsewhere (without it the door looks in the configuration file's directory,\r\n"
    "then its own). /ALIAS names players by the caller's alias.\r\n"
    "\r\n"
    "Before the first call, run: velmorathane-admin doctor DOOR.CFG /FD\r\n"
    "\r\n"
    "To try the door at the console without a BBS: velmorathane LOCAL\r\n"
    "\r\n"
    "Sysop keys while a caller plays: Up/Down add or take 5 minutes, Left/Right\r\n"
    "change the security level, Home shows the help line, F5 opens a shell, F8\r\n"
    "ends the call, F9 blanks the local screen, F10 chats with the caller.\r\n"
    "\r\n"
    "Every session and every error (with the file and the reason) is logged in\r\n"
    "VELMORATHANE.LOG in this directory; LNTROV.ERR keeps one short line per error.\r\n"
    "velmorathane-admin manages the questions, the players and the King's list.\r\n";

}  // namespace

std::string DataDirectoryOf(const std::string& dir) {
  std::string base = dir.empty() ? std::string(".") : dir;
  fs::path setup = fs::path(base) / std::string(velmorathane::kSettingsFileName);
  std::string resolved = platform::ResolveFileName(setup.string());
  RequireRegularFile(resolved);
  if (platform::FileExists(resolved)) {
    velmorathane::GameSettings settings = velmorathane::ParseSettings(platform::ReadFile(resolved));
    std::string dataPath = lintrove::Trim(settings.dataPath);
    if (dataPath.empty()) return base + "/";
    if (dataPath.front() != '/') dataPath = base + "/" + dataPath;
    return dataPath;
  }
  return base.back() == '/' ? base : base + "/";
}

void InitInstallation(const InitOptions& options) {
  fs::path dir(options.dir);
  std::error_code ec;
  if (fs::exists(dir, ec)) {
    if (!fs::is_directory(dir, ec)) throw std::runtime_error(options.dir + ": not a directory");
    if (!fs::is_empty(dir, ec) && !options.force) {
      throw std::runtime_error(options.dir + ": the directory is not empty (use --force to write into it)");
    }
  }
  // The question file is read and checked before anything is written, so
  // that a refusal leaves nothing behind.
  if (options.questionFile.empty()) throw std::runtime_error("no question file to install (use --questions FILE)");
  const std::string bytes = platform::ReadFile(options.questionFile);
  ParsedBank bank = LooksBuilt(bytes) ? ParseBuiltFile(bytes) : ParseBankSource(bytes);
  CheckBank(bank.questions, bank.problems);
  if (!bank.problems.empty()) throw std::runtime_error(Describe(options.questionFile, bank.problems.front()));

  const fs::path absolute = fs::absolute(dir);
  const std::string dataPath = (absolute.lexically_normal() / "data").string() + "/";
  const std::pair<fs::path, std::string> files[] = {
      {dir / "data" / "VQQUEST1.DAT", BuildQuestionFile(bank.questions)},
      {dir / "SETUP.DAT", dataPath + "\r\n\r\n\r\n\r\n\r\n"},
      {dir / "DOOR.CFG", std::string(kExampleDropFilePath) + "\r\nMy Linux BBS\r\nSysop\r\nName\r\n"},
      {dir / "SYSOP.TXT", kSysopText},
  };

  // Everything this init creates, outermost first; taken away again, innermost
  // first, when a later step fails.
  std::vector<fs::path> made;
  for (fs::path missing = absolute / "data"; !missing.empty() && !fs::exists(missing, ec);
       missing = missing.parent_path()) {
    made.insert(made.begin(), missing);
    if (missing == missing.root_path()) break;
  }
  try {
    fs::create_directories(dir / "data", ec);
    if (ec) throw platform::FileError(ec.value(), "cannot create the data directory", (dir / "data").string());
    for (const auto& [path, text] : files) {
      if (!fs::exists(path, ec)) made.push_back(path);
      platform::ReplaceFile(path.string(), text);
    }
  } catch (...) {
    for (auto it = made.rbegin(); it != made.rend(); ++it) fs::remove(*it, ec);
    throw;
  }
}

}  // namespace admin
