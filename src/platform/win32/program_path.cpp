// The running program's file, as Windows loaded it (argv[0] holds only what
// was typed, often without a folder).
#include "platform/program_path.h"

#include "platform/win32/windows_headers.h"

namespace platform {

std::string RunningProgramPath(const char*) {
  std::string path(MAX_PATH, '\0');
  for (;;) {
    DWORD length = ::GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);  // cut short: a longer buffer
  }
}

}  // namespace platform
