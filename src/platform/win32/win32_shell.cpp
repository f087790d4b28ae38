#include "platform/win32/win32_shell.h"

#include "platform/win32/termination.h"

#include <string>
#include <vector>

namespace platform::win32 {

int Win32Shell::RunInteractive(const std::function<void()>& watch) {
  if (console_ == nullptr || !console_->entered()) return -1;
  std::optional<std::string> comspec = environment_.Get("COMSPEC");
  std::string program;
  if (comspec && !comspec->empty()) {
    program = *comspec;
  } else {
    // cmd.exe from the system directory, never one in the door's directory.
    char system[MAX_PATH] = {};
    UINT length = ::GetSystemDirectoryA(system, MAX_PATH);
    program = (length > 0 && length < MAX_PATH ? std::string(system, length) + "\\" : std::string()) + "cmd.exe";
  }
  console_->Leave();
  std::vector<char> commandLine;
  std::string quoted = "\"" + program + "\"";
  commandLine.assign(quoted.begin(), quoted.end());
  commandLine.push_back('\0');
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  int status = -1;
  if (::CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                       &process)) {
    // The termination event stays set once it fired: after it, the shell is
    // waited for without it, still watching at every interval.
    bool terminationSeen = false;
    for (;;) {
      watch();
      HANDLE handles[2] = {process.hProcess, TerminationEvent()};
      DWORD woke = ::WaitForMultipleObjects(terminationSeen ? 1 : 2, handles, FALSE, kWatchMs);
      if (woke == WAIT_OBJECT_0) break;
      if (woke == WAIT_OBJECT_0 + 1) terminationSeen = true;
    }
    DWORD code = 0;
    if (::GetExitCodeProcess(process.hProcess, &code)) status = static_cast<int>(code);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
  }
  console_->Enter();
  if (mirror_ != nullptr) mirror_->Invalidate();
  screen_.Present();
  return status;
}

}  // namespace platform::win32
