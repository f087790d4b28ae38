#include "platform/win32/win32_environment.h"

#include "platform/program_path.h"
#include "platform/win32/windows_headers.h"

namespace platform::win32 {

Win32Environment::Win32Environment(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandTail_ += ' ';
    commandTail_ += argv[i];
  }
}

std::optional<std::string> Win32Environment::Get(const std::string& name) {
  DWORD size = ::GetEnvironmentVariableA(name.c_str(), nullptr, 0);
  if (size == 0) {
    if (::GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
    return std::string();
  }
  std::string value(size, '\0');
  DWORD length = ::GetEnvironmentVariableA(name.c_str(), value.data(), size);
  value.resize(length < size ? length : 0);
  return value;
}

std::string Win32Environment::ProgramPath() { return RunningProgramPath(nullptr); }

}  // namespace platform::win32
