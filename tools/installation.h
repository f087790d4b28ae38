// An installation of the door: SETUP.DAT beside the program's working
// directory and the data directory it names.
#pragma once

#include <string>

#include "sysop_notes.h"

namespace admin {

// The data directory of DIR, joined-ready (ending in "/" unless empty): the
// path SETUP.DAT names when DIR holds one (relative paths taken from DIR), else
// DIR itself.
std::string DataDirectoryOf(const std::string& dir);

// Line 1 of the example DOOR.CFG that init writes, which a sysop must change.
inline constexpr const char* kExampleDropFilePath = "/bbs/node1/DOOR.SYS";

struct InitOptions {
  std::string dir;
  std::string questionFile;  // a built question file or a text bank
  bool force = false;
  NotesFor notes = NotesFor::Linux;  // SYSOP.TXT, or the Windows notes WINDOWS.TXT
};

// Writes a ready installation; throws std::runtime_error with a one-line reason.
void InitInstallation(const InitOptions& options);

}  // namespace admin
