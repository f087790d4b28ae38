// One run of the admin tool in-process, for the tools' tests: its exit status
// and what it printed on each stream.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "admin_commands.h"

namespace admintest {

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

inline Outcome Admin(const std::vector<std::string>& args, const std::string& programPath = "") {
  std::ostringstream out, err;
  const int status = admin::RunAdmin(args, out, err, programPath);
  return {status, out.str(), err.str()};
}

}  // namespace admintest
