#include "platform/posix/posix_environment.h"

#include <cstdlib>

#include "platform/program_path.h"

namespace platform::posix {

PosixEnvironment::PosixEnvironment(int argc, const char* const* argv)
    : programPath_(RunningProgramPath(argc > 0 ? argv[0] : nullptr)) {
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandTail_ += ' ';
    commandTail_ += argv[i];
  }
}

std::optional<std::string> PosixEnvironment::Get(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

}  // namespace platform::posix
