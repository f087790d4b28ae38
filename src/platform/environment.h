// What DOS told a program about itself: its version, the command tail and the
// environment variables; and where the program's own file is.
#pragma once

#include <optional>
#include <string>

namespace platform {

class Environment {
 public:
  virtual ~Environment() = default;
  virtual int DosMajorVersion() = 0;
  // The arguments after the program name, joined by single blanks, case kept.
  virtual std::string CommandTail() = 0;
  virtual std::optional<std::string> Get(const std::string& name) = 0;
  // The running program's own file as an absolute path; empty when the system
  // cannot tell.
  virtual std::string ProgramPath() { return {}; }
};

}  // namespace platform
