#include "platform/posix/posix_environment.h"

#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace platform::posix {

namespace {

std::string FindProgramPath(const char* argv0) {
  std::vector<char> buffer(4096);
  const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (n > 0) return std::string(buffer.data(), static_cast<std::size_t>(n));
  if (argv0 == nullptr || std::string(argv0).find('/') == std::string::npos) return {};
  char* real = ::realpath(argv0, nullptr);
  if (real == nullptr) return {};
  std::string path(real);
  std::free(real);
  return path;
}

}  // namespace

PosixEnvironment::PosixEnvironment(int argc, const char* const* argv)
    : programPath_(FindProgramPath(argc > 0 ? argv[0] : nullptr)) {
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
