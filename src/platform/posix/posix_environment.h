// What DOS would tell the door about itself, from the process: DOS version 7,
// the arguments as the command tail, the environment variables.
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

 private:
  std::string commandTail_;
};

}  // namespace platform::posix
