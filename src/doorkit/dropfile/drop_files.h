// The drop files: choosing the reader by the end of the path, reading one
// into the session, and writing the session back through the writer of its kind.
#pragma once

#include <optional>
#include <string_view>

#include "doorkit/door.h"

namespace lintrove {

// The kind a drop-file path names, tested in the start-up's order (names
// compared without regard to case); nullopt when no reader recognises it.
std::optional<DropFileKind> DropFileKindForPath(std::string_view path);

// Runs the reader (two for USERINFO.DAT) on session.dropFilePath.
void ReadDropFile(Door& door, DropFileKind kind);

enum class WriteOutcome { Written, NothingToWrite, NoWriter };
// Writes the session back through the writer for session.dropFileKind. Kinds 5,
// 9 and 11 write nothing; an unknown kind (0) has no writer.
WriteOutcome WriteDropFile(Door& door);

}  // namespace lintrove
