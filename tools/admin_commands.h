// velmorathane-admin: the sysop's tool for the question bank, a ready
// installation, the player file and the King's list.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace admin {

// Runs one command line (without the program name); returns the exit status.
// Normal output goes to out, one-line errors to err.
int RunAdmin(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace admin
