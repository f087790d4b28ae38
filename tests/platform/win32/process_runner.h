// Runs a Windows program as a child process for the tests, with standard
// handles of the test's choosing, and waits for it with a deadline.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32/windows_headers.h"

namespace win32test {

class ChildProcess {
 public:
  // Starts program with the arguments (each quoted) in directory ("" = the
  // test's). Standard handles given as INVALID_HANDLE_VALUE are the test's own.
  // inherit: the child inherits the test's inheritable handles.
  ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
               const std::string& directory = "", HANDLE input = INVALID_HANDLE_VALUE,
               HANDLE output = INVALID_HANDLE_VALUE, bool inherit = false);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool started() const { return process_ != nullptr; }
  // True when the child ended within timeoutMs.
  bool Wait(int timeoutMs);
  // The exit code once ended; -1 before.
  int exitCode() const;
  void Kill();

 private:
  HANDLE process_ = nullptr;
};

// The directory of the test program, where the helpers are built.
std::string ProgramDirectory();

}  // namespace win32test
