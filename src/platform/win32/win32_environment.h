// What DOS would tell the door about itself, from the Windows process: DOS
// version 7, the arguments as the command tail, the environment variables,
// the program's own file.
#pragma once

#include <string>

#include "platform/environment.h"

namespace platform::win32 {

class Win32Environment : public Environment {
 public:
  Win32Environment(int argc, const char* const* argv);

  int DosMajorVersion() override { return 7; }
  std::string CommandTail() override { return commandTail_; }
  // Names in any case, as Windows keeps them.
  std::optional<std::string> Get(const std::string& name) override;
  std::string ProgramPath() override;

 private:
  std::string commandTail_;
};

}  // namespace platform::win32
