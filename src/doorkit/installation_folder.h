// Where the door runs: the folder that holds its SETUP.DAT. A BBS may start
// the door in any folder (often the program's own), so the door looks for its
// installation instead of taking the current folder on trust.
#pragma once

#include <string>

#include "doorkit/door.h"

namespace lintrove {

inline constexpr const char* kInstallationMarker = "SETUP.DAT";

struct InstallationChoice {
  std::string folder;  // absolute
  std::string reason;  // how it was found, for the sysop's log and the doctor
  bool found = false;  // false: no candidate holds SETUP.DAT; folder is the current one
};

// In this order: home when given (/HOME=DIR, relative to the current folder);
// the current folder when it holds SETUP.DAT; the configuration file's folder;
// the program's folder. configPath and programPath may be empty.
InstallationChoice FindInstallation(const std::string& currentFolder, const std::string& home,
                                    const std::string& configPath, const std::string& programPath);

// path as seen from folder: unchanged when absolute or empty.
std::string AbsoluteFrom(const std::string& folder, const std::string& path);

// The configuration file named on the command line, made absolute: a relative
// path counts from the current folder, and when no file is there, from the
// program's folder when one is there (the installation is looked for in the
// same order). Otherwise the path from the current folder, whose opening
// then fails with that name.
std::string FindConfigurationFile(const std::string& currentFolder, const std::string& configPath,
                                  const std::string& programPath);

// The files a run's command line leads to, found from the folder the door was
// started in before anything moves: the configuration file, the installation
// and /DROP=. Start-up (EnterInstallation) and the program's early look at the
// caller's line (PeekCallerLine) both find them here, and both take the drop
// file's path from the configuration's line 1 by DropFilePathFromLine.
struct DoorFiles {
  std::string configPath;  // absolute (FindConfigurationFile); "" when none is named
  InstallationChoice installation;
  std::string dropPath;    // /DROP= made absolute from the start folder; "" when not given
};
DoorFiles LocateDoorFiles(const std::string& startFolder, const CommandLineOptions& options,
                          const std::string& configPath, const std::string& programPath);

// Finds the installation for this run and makes it the current folder, so that
// every relative path (SETUP.DAT, the data folder, LNTROV.ERR, the sysop's log
// and relative paths in the configuration) counts from it. /DROP= is made
// absolute from the folder the door was started in; so is the configuration
// file's path (empty for a local session), which is returned. Throws
// FileError when the folder cannot be entered.
std::string EnterInstallation(Door& door, const std::string& configPath);

}  // namespace lintrove
