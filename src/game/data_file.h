// Reading one of the game's data files whole.
#pragma once

#include <string>

namespace velmorathane {

// The whole file, read under a shared lock so that no other node's write is
// seen half done; an absent file is created empty.
std::string ReadDataFile(const std::string& path);

}  // namespace velmorathane
