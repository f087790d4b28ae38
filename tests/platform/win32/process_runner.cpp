#include "process_runner.h"

namespace win32test {

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                           const std::string& directory, HANDLE input, HANDLE output, bool inherit) {
  std::string commandLine = "\"" + program + "\"";
  for (const std::string& argument : arguments) commandLine += " \"" + argument + "\"";
  std::vector<char> line(commandLine.begin(), commandLine.end());
  line.push_back('\0');
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  bool redirect = input != INVALID_HANDLE_VALUE || output != INVALID_HANDLE_VALUE;
  if (redirect) {
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input != INVALID_HANDLE_VALUE ? input : ::GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = output != INVALID_HANDLE_VALUE ? output : ::GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
  }
  PROCESS_INFORMATION info{};
  if (::CreateProcessA(program.c_str(), line.data(), nullptr, nullptr, (inherit || redirect) ? TRUE : FALSE,
                       CREATE_NO_WINDOW, nullptr, directory.empty() ? nullptr : directory.c_str(), &startup, &info)) {
    ::CloseHandle(info.hThread);
    process_ = info.hProcess;
  }
}

ChildProcess::~ChildProcess() {
  if (process_ == nullptr) return;
  if (!Wait(0)) Kill();
  ::CloseHandle(process_);
}

bool ChildProcess::Wait(int timeoutMs) {
  return process_ != nullptr && ::WaitForSingleObject(process_, static_cast<DWORD>(timeoutMs)) == WAIT_OBJECT_0;
}

int ChildProcess::exitCode() const {
  DWORD code = 0;
  if (process_ == nullptr || !::GetExitCodeProcess(process_, &code) || code == STILL_ACTIVE) return -1;
  return static_cast<int>(code);
}

void ChildProcess::Kill() {
  if (process_ == nullptr) return;
  ::TerminateProcess(process_, 99);
  ::WaitForSingleObject(process_, 5000);
}

std::string ProgramDirectory() {
  char path[MAX_PATH] = {};
  DWORD length = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string full(path, length);
  std::string::size_type cut = full.find_last_of("\\/");
  return cut == std::string::npos ? "." : full.substr(0, cut);
}

}  // namespace win32test
