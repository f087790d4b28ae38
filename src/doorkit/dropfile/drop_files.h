// The drop files: choosing the reader by the end of the path, reading one
// into the session, and writing the session back through the writer of its kind.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "doorkit/door.h"

namespace lintrove {

namespace dropfile {

// One drop-file format: its kind, the name a BBS gives the file, the test on
// a path's end that chooses it, its reader and its writer. Readers and writers
// throw FileError and DoorFault as they meet them (ReadDropFile and
// WriteDropFile below are the traps).
struct Format {
  DropFileKind kind;
  const char* fileName;  // DORINFO1.DEF stands for DORINFOx.DEF
  bool (*matches)(std::string_view path);
  void (*read)(Door& door, const std::string& path);
  void (*write)(Door& door);  // nullptr: the format is read only
};

// Every format, in the start-up's order: the first test that matches chooses.
std::span<const Format> Formats();

}  // namespace dropfile

// The kind a drop-file path names, tested in the start-up's order (names
// compared without regard to case); nullopt when no reader recognises it.
std::optional<DropFileKind> DropFileKindForPath(std::string_view path);

// Runs the reader (two for USERINFO.DAT) on session.dropFilePath.
void ReadDropFile(Door& door, DropFileKind kind);
// The same without the error trap: a failure is thrown, not reported (for a
// check that runs without a caller). A missing drop file is still reported.
void ReadDropFileUntrapped(Door& door, DropFileKind kind);

enum class WriteOutcome { Written, NothingToWrite, NoWriter };
// Writes the session back through the writer for session.dropFileKind. Kinds 5,
// 9 and 11 write nothing; an unknown kind (0) has no writer.
WriteOutcome WriteDropFile(Door& door);

}  // namespace lintrove
