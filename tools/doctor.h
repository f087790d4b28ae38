// velmorathane-admin doctor: reads a door configuration, its drop file and the
// installation exactly as the door would, without a caller, and says what the
// door will see and do, and what stops it from starting.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace admin {

// args: the door's own command line (DOOR.CFG, /FD, /DROP=, /NODE=, /HOME=,
// /ALIAS, LOCAL). doorProgram: where the door's program is taken to be (its
// folder is the last place the door looks for its installation). 0 when the
// door would start, 1 otherwise. The current folder is the same afterwards.
int RunDoctor(const std::vector<std::string>& args, const std::string& doorProgram, std::ostream& out);

}  // namespace admin
