// Where the running program's own file is, so that what ships beside it (the
// question file of a release archive, say) is found wherever it was unpacked.
#pragma once

#include <string>

namespace platform {

// The running program's file as an absolute path, as the system knows it;
// argv0 made absolute where the system cannot tell (when it names a path);
// empty when neither says.
std::string RunningProgramPath(const char* argv0);

}  // namespace platform
