// The admin tool reads only regular files: a directory, a FIFO, a device or a
// socket where a data file belongs is refused at once, before anything opens
// it (a FIFO would block the read, a directory would read as an empty file).
#pragma once

#include <string>

namespace admin {

// Throws "PATH: OPERATION: Is a directory" for a directory and "PATH:
// OPERATION: not a regular file (a FIFO)" (a socket, a device) for the rest. An absent path passes: each
// command says what that means for it. A link is judged by what it points to.
void RequireRegularFile(const std::string& path, const std::string& operation = "cannot read");

// The file's bytes, whole, after the check above.
std::string ReadRegularFile(const std::string& path);

}  // namespace admin
