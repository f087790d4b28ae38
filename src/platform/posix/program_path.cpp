// The running program's file: the system's link to it, else argv[0] resolved.
#include "platform/program_path.h"

#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace platform {

std::string RunningProgramPath(const char* argv0) {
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

}  // namespace platform
