// The admin tool's commands look for a data file before they read it (an
// absent PLAYERS.DAT is an empty list): a directory, a FIFO, a device or a
// socket where the file belongs must fail there, not pass for an absent file.
#pragma once

#include <string>

namespace admin {

// Throws FileError "PATH: OPERATION: Is a directory" for a directory and
// "PATH: OPERATION: not a regular file" for a FIFO, a device or a socket, as
// the platform's reads do. An absent path passes: each command says what that
// means for it. A link is judged by what it points to.
void RequireRegularFile(const std::string& path, const std::string& operation = "cannot read");

}  // namespace admin
