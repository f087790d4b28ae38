// What DOS would tell the door about itself, from the process: DOS version 7,
// the arguments as the command tail, the environment variables, the program's
// file (from /proc/self/exe, else argv[0] made absolute).
#pragma once

#include <string>

#include "platform/environment.h"

namespace platform::posix {

class PosixEnvironment : public Environment {
 public:
  PosixEnvironment(int argc, const char* const* argv);

  int DosMajorVersion() override { return 7; }
  std::string CommandTail() override { return commandTail_; }
  std::optional<std::string> Get(const std::string& name) override;
  std::string ProgramPath() override { return programPath_; }

 private:
  std::string commandTail_;
  std::string programPath_;
};

}  // namespace platform::posix
