// The doctor: the door's own start-up pieces (command line, installation,
// configuration, drop file) run on a platform with no caller, then the game's
// files checked as the game opens them.
#include "doctor.h"

#include <filesystem>
#include <fstream>

#include "doorkit/caller_line.h"
#include "doorkit/door.h"
#include "doorkit/door_startup.h"
#include "doorkit/dropfile/drop_files.h"
#include "doorkit/installation_folder.h"
#include "doorkit/session_over.h"
#include "doorkit/sysop_log.h"
#include "doorkit/text_utils.h"
#include "game/game_settings.h"
#include "game/king_record.h"
#include "game/player_record.h"
#include "game/question_record.h"
#include "failure_text.h"
#include "installation.h"
#include "league_commands.h"
#include "platform/files.h"
#include "platform/null/null_platform.h"

namespace admin {
namespace {
namespace fs = std::filesystem;

struct Problem {
  std::string what;
  std::string fix;
  bool stopsTheDoor = true;
};

// The door opens its files through the data path joined to their names.
bool FolderWritable(const std::string& folder, std::string& why) {
  std::error_code ec;
  const fs::perms perms = fs::status(folder, ec).permissions();
  if (!ec && (perms & (fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write)) == fs::perms::none) {
    why = "the folder is read-only for every user";
    return false;
  }
  const fs::path probe = fs::path(folder) / ".velmorathane-doctor-probe";
  {
    std::ofstream out(probe);
    if (!out) {
      why = "a file cannot be created in it";
      return false;
    }
  }
  fs::remove(probe, ec);
  return true;
}

class Doctor {
 public:
  Doctor(const std::vector<std::string>& args, const std::string& doorProgram, std::ostream& out)
      : nobody_(Join(args), doorProgram), out_(out) {}

  int Run() {
    FolderKeeper keeper;
    if (ReadDoorSide()) CheckGameFiles();
    return Report();
  }

 private:
  static std::string Join(const std::vector<std::string>& args) {
    std::string tail;
    for (const std::string& a : args) tail += (tail.empty() ? "" : " ") + a;
    return tail;
  }

  void Show(const std::string& label, const std::string& value) {
    out_ << label << std::string(label.size() < 16 ? 16 - label.size() : 1, ' ') << value << "\n";
  }
  void Stop(const std::string& what, const std::string& fix) { problems_.push_back({what, fix, true}); }
  void Warn(const std::string& what, const std::string& fix) { problems_.push_back({what, fix, false}); }

  // Command line, installation, configuration and drop file, as the start-up
  // reads them. False when what follows cannot be checked.
  bool ReadDoorSide() {
    lintrove::DoorSession& s = door_.session;
    lintrove::SplitCommandLine split = lintrove::TakeCommandLineOptions(nobody_.environment().CommandTail());
    door_.options = split.options;
    lintrove::ReadCommandLineSwitches(door_, split.rest);
    const bool local = lintrove::HasCommandLineSwitch(split.rest, "LOCAL");
    const std::string configWord = local ? "" : lintrove::Trim(split.rest.substr(0, split.rest.find(' ')));

    std::string config;
    try {
      config = lintrove::EnterInstallation(door_, configWord);
    } catch (...) {
      Stop("the installation folder cannot be entered: " + FailureText(std::current_exception()),
           "name an existing folder with /HOME=DIR");
      return false;
    }
    Show("installation", door_.run.installation + " (" + door_.run.installationReason + ")");
    if (!platform::FileExists(lintrove::kInstallationMarker)) {
      Stop("no SETUP.DAT in " + door_.run.installation,
           "run velmorathane-admin init DIR, keep DOOR.CFG in that folder, or name it with /HOME=DIR");
    }

    if (local) {
      lintrove::ApplyLocalSessionValues(door_);
      Show("session", "local (LOCAL on the command line): no drop file, no caller line");
    } else {
      if (configWord.empty()) {
        Stop("no configuration file is named", "give DOOR.CFG's path first, as the BBS's door entry does");
        return false;
      }
      Show("configuration", config);
      std::optional<lintrove::DropFileKind> kind;
      try {
        kind = lintrove::ReadConfigurationFile(door_, config);
      } catch (...) {
        Stop("the configuration file cannot be read: " + FailureText(std::current_exception()),
             "write DOOR.CFG's four lines: drop-file path, BBS name, sysop's first and last name");
        return false;
      }
      Show("drop file", s.dropFilePath + (door_.options.dropPath.empty() ? " (DOOR.CFG line 1)" : " (/DROP=)"));
      if (!kind) {
        Stop("\"" + s.dropFilePath + "\" names no drop file the door reads",
             "make line 1 (or /DROP=) end in DOOR.SYS, DORINFOx.DEF, CALLINFO.BBS, PCBOARD.SYS, USERS.SYS, "
             "SFDOORS.DAT, USERINFO.DAT, GTUSER.BBS or TRIBBS.SYS");
        return true;
      }
      s.dropFileKind = *kind;
      Show("kind", std::string(lintrove::DropFileKindName(*kind)));
      if (!platform::FileExists(s.dropFilePath)) {
        if (s.dropFilePath == kExampleDropFilePath && door_.options.dropPath.empty()) {
          Stop("DOOR.CFG line 1 is still the example path " + s.dropFilePath,
               "put the path of the drop file your BBS writes for the node, or pass /DROP=PATH (and /NODE=n for "
               "%NODE%) from the BBS's door entry");
        } else {
          Stop("the drop file " + s.dropFilePath + " does not exist",
               "check DOOR.CFG line 1 or /DROP=; the BBS writes the file when a caller opens the door, so run the "
               "doctor with the path of one it has written");
        }
        return true;
      }
      // USERINFO.DAT is read with the DOOR.SYS beside it.
      if (*kind == lintrove::DropFileKind::UserinfoDat) {
        const std::string doorSys = s.dropFilePath.substr(0, s.dropFilePath.size() - 12) + "DOOR.SYS";
        if (!platform::FileExists(doorSys)) {
          Stop("the DOOR.SYS beside USERINFO.DAT (" + doorSys + ") does not exist",
               "have the BBS write both files into the same folder");
          return true;
        }
      }
      try {
        lintrove::ReadDropFileUntrapped(door_, *kind);
      } catch (...) {
        Stop("the drop file cannot be read: " + FailureText(std::current_exception()),
             "check that the BBS writes a complete file and the door may read it");
        return true;
      }
    }
    ShowCaller(split.rest);
    return true;
  }

  void ShowCaller(const std::string& commandLine) {
    lintrove::DoorSession& s = door_.session;
    // Names are shown as the game shows them: a control byte never reaches the terminal.
    const std::string alias = lintrove::CleanName(lintrove::Trim(s.userAlias));
    const std::string name = lintrove::CleanName(s.userFullName);
    if (door_.options.alias && !alias.empty()) {
      Show("caller", alias + " (alias, /ALIAS; real name " + name + ")");
    } else if (door_.options.alias) {
      Show("caller", name + " (real name: /ALIAS, but the drop file has no alias)");
    } else {
      Show("caller", name + " (real name)");
    }
    Show("minutes left", std::to_string(s.minutesLeftAtStart));
    Show("ANSI", std::string("the drop file says ") + (lintrove::IsOn(s.ansiMode) ? "yes" : "no") +
                     "; the door asks the caller's terminal when it starts, and needs ANSI");
    Show("node", std::to_string(s.nodeNumber));
    const lintrove::LineChoice choice = lintrove::ChooseCallerLine(door_, commandLine);
    s.localMode = choice.local ? 1 : 0;
    door_.serial.lineHow = choice.how;
    Show("line", lintrove::CallerLineText(door_));
    if (!choice.refusal.empty()) {
      Stop("the caller's line cannot be used: " + choice.refusal,
           "pass the line the BBS gives: /FD for standard input/output, /SOCKET=n for a socket it leaves open");
    }
  }

  void CheckGameFiles() {
    if (!platform::FileExists(lintrove::kInstallationMarker)) return;
    velmorathane::GameSettings settings;
    try {
      settings = velmorathane::ParseSettings(platform::ReadFile(platform::ResolveFileName("SETUP.DAT")));
    } catch (...) {
      Stop("SETUP.DAT cannot be read: " + FailureText(std::current_exception()),
           "write its five lines (velmorathane-admin init shows them)");
      return;
    }
    const std::string data = lintrove::Trim(settings.dataPath);
    Show("data folder", data.empty() ? "(the installation folder)" : data);
    const std::string folder = data.empty() ? "." : data;
    if (!platform::DirectoryExists(folder)) {
      Stop("the data folder " + data + " does not exist", "create it, or correct SETUP.DAT line 1 (it ends in /)");
      return;
    }
    if (!data.empty() && data.back() != '/') {
      Stop("SETUP.DAT line 1 does not end in /", "add the / : the file names are joined to it directly");
    }
    CheckRecords(data, "VQQUEST1.DAT", velmorathane::kQuestionRecordLength, true);
    CheckRecords(data, "PLAYERS.DAT", velmorathane::kPlayerRecordLength, false);
    CheckRecords(data, "KINGSLST.DAT", velmorathane::KingRecord::kSize, false);
    std::string why;
    const bool writable = FolderWritable(folder, why);
    Show("  writable", writable ? "yes" : "no: " + why);
    if (!writable) Stop("the data folder is not writable (" + why + ")", "let the user the BBS runs doors as write to " + data);
    ShowBulletin("ANSI bulletin", settings.ansiBulletinPath, 3);
    ShowBulletin("text bulletin", settings.asciiBulletinPath, 4);
    // The league is the exchange's, not the door's: its problems are notes.
    for (const LeagueFinding& f : CheckLeague(".")) {
      if (!f.label.empty()) Show(f.label, f.value);
      if (!f.problem.empty()) Warn(f.problem, f.fix);
    }
  }

  void CheckRecords(const std::string& data, const std::string& name, std::size_t length, bool required) {
    const std::string path = platform::ResolveFileName(data + name);
    if (!platform::FileExists(path)) {
      Show("  " + name, required ? "missing" : "absent (the game creates it)");
      if (required) Stop(path + " is missing", "run velmorathane-admin questions build SOURCE " + data + name);
      return;
    }
    const std::int64_t size = platform::FileSize(path);
    const std::int64_t records = size / static_cast<std::int64_t>(length);
    const std::int64_t rest = size % static_cast<std::int64_t>(length);
    Show("  " + name, std::to_string(size) + " bytes, " + std::to_string(records) + " records of " +
                          std::to_string(length) + (rest == 0 ? "" : " and " + std::to_string(rest) + " bytes over"));
    if (rest != 0) {
      Stop(path + " is not a whole number of " + std::to_string(length) + "-byte records",
           "restore it from a backup (or remove it: the game starts a new one)");
    }
  }

  void ShowBulletin(const std::string& label, const std::string& line, int number) {
    const std::string destination = lintrove::Trim(line);
    if (destination.empty()) {
      Show(label, "not copied (SETUP.DAT line " + std::to_string(number) + " is blank)");
      return;
    }
    Show(label, "copied to " + destination);
    const std::string folder = platform::DirectoryExists(destination)
                                   ? destination
                                   : fs::path(destination).parent_path().string();
    if (!folder.empty() && !platform::DirectoryExists(folder)) {
      Warn("the bulletin destination's folder " + folder + " does not exist",
           "create it or correct SETUP.DAT line " + std::to_string(number));
    }
  }

  int Report() {
    int stopping = 0;
    if (!problems_.empty()) out_ << "\nproblems:\n";
    for (const Problem& p : problems_) {
      out_ << "  " << (p.stopsTheDoor ? "ERROR " : "note  ") << p.what << "\n        fix: " << p.fix << "\n";
      if (p.stopsTheDoor) ++stopping;
    }
    out_ << "\n" << (stopping == 0 ? "The door would start." : "The door would not start.") << "\n";
    return stopping == 0 ? 0 : 1;
  }

  platform::null::NullPlatform nobody_;
  lintrove::Door door_{nobody_.platform()};
  std::ostream& out_;
  std::vector<Problem> problems_;
};

}  // namespace

int RunDoctor(const std::vector<std::string>& args, const std::string& doorProgram, std::ostream& out) {
  return Doctor(args, doorProgram, out).Run();
}

}  // namespace admin
