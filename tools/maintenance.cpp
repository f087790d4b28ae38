// The maintenance steps, each reported on a line of its own.
#include "maintenance.h"

#include <filesystem>
#include <stdexcept>
#include <vector>

#include "doorkit/door.h"
#include "doorkit/installation_folder.h"
#include "doorkit/sysop_log.h"
#include "failure_text.h"
#include "game/bulletins.h"
#include "game/game.h"
#include "game/game_main.h"
#include "game/league/league_config.h"
#include "league_commands.h"
#include "platform/files.h"
#include "platform/null/null_platform.h"

namespace admin {
namespace {
namespace fs = std::filesystem;

// The game's own bulletin writer, on a platform with nobody on it.
void WriteBulletinsAnew(std::ostream& out) {
  platform::null::NullPlatform nobody("", "");
  lintrove::Door door(nobody.platform());
  velmorathane::Game game{door, {}};
  velmorathane::CreateTables(game.state);
  velmorathane::ReadSettingsAndPaths(game);
  velmorathane::WriteBulletins(game);
  if (game.state.haveScores) {
    out << "bulletins written anew in " << game.state.settings.dataPath << "\n";
  } else {
    out << "no player is ranked yet: no bulletins to write\n";
  }
}

void RemoveTemporaries(const std::string& installation, std::ostream& out) {
  platform::null::NullPlatform nobody("", "");
  lintrove::Door door(nobody.platform());
  velmorathane::Game game{door, {}};
  velmorathane::ReadSettingsAndPaths(game);
  // Each call clears the temporaries of the file's whole folder.
  platform::RemoveStaleTemporaries(game.state.playersFilePath);
  platform::RemoveStaleTemporaries((fs::path(installation) / lintrove::kInstallationMarker).string());
  out << "stale temporary files removed (older than " << platform::kStaleTemporarySeconds << " seconds)\n";
}

// The door appends to the log for every session and error; the rotation is the
// one it makes at the size limit, made now.
void RotateLog(std::ostream& out) {
  const std::string log = platform::ResolveFileName(lintrove::kSysopLogName);
  if (!platform::FileExists(log) || platform::FileSize(log) == 0) {
    out << "the log is empty: nothing to rotate\n";
    return;
  }
  platform::RenameFile(log, log + ".1");
  out << "log rotated to " << lintrove::kSysopLogName << ".1\n";
}

}  // namespace

int RunMaintenance(const std::string& dir, std::ostream& out, std::ostream& err) {
  const std::string installation = fs::absolute(dir).lexically_normal().string();
  if (!platform::FileExists((fs::path(installation) / lintrove::kInstallationMarker).string())) {
    throw std::runtime_error(dir + ": no SETUP.DAT: not an installation");
  }
  FolderKeeper keeper;
  platform::ChangeDirectory(installation);
  int status = 0;
  const auto step = [&](const char* name, auto&& run) {
    try {
      run();
    } catch (...) {
      err << "velmorathane-admin: maintenance: " << name << ": " << FailureText(std::current_exception()) << "\n";
      status = 1;
    }
  };
  step("bulletins", [&] { WriteBulletinsAnew(out); });
  step("temporary files", [&] { RemoveTemporaries(installation, out); });
  step("log", [&] { RotateLog(out); });
  // The league exchange, exactly as `league exchange DIR` runs it.
  step("league", [&] {
    if (!platform::FileExists((fs::path(installation) / velmorathane::league::kConfigName).string())) {
      out << "no league configured\n";
      return;
    }
    if (RunLeagueCommand({"league", "exchange", installation}, out, err) != 0) status = 1;
  });
  return status;
}

}  // namespace admin
