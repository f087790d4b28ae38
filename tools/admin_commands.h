// velmorathane-admin: the sysop's tool for the question bank, a ready
// installation, the player file and the King's list.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace admin {

// Runs one command line (without the program name); returns the exit status.
// Normal output goes to out, one-line errors to err. programPath is the tool's
// own file: init looks beside it for the question file, and the doctor takes
// the door to be installed beside it.
int RunAdmin(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
             const std::string& programPath = "");

// Where init finds the question file when --questions names none, in this
// order: beside the program, in data/ beside it (a release archive), in
// ../share/velmorathane (an installation under a prefix) and in ../data (the
// build tree).
std::vector<std::string> DefaultQuestionFiles(const std::string& programPath);

}  // namespace admin
