// A built program run on a pseudo-terminal, as a sysop or a caller would run
// it: the test types keys into the terminal and reads back the screen the
// program draws, interpreted into an 80x25 screen model.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/screen_model.h"

namespace testsupport {

class PtyProcess {
 public:
  // Starts program with args in directory cwd, its standard input, output and
  // error on a new 80x25 pseudo-terminal (TERM=xterm).
  PtyProcess(const std::string& program, const std::vector<std::string>& args, const std::string& cwd);
  ~PtyProcess();
  PtyProcess(const PtyProcess&) = delete;
  PtyProcess& operator=(const PtyProcess&) = delete;

  void Send(const std::string& bytes);
  // Sends a signal to the program (SIGHUP, SIGTERM: what a BBS does on hang-up).
  void Signal(int signal);
  // Reads what the program draws until the screen satisfies done or timeoutMs
  // passes; true when it did.
  bool WaitForScreen(const std::function<bool(const platform::ScreenModel&)>& done, int timeoutMs);
  // True when some row of the screen holds text.
  bool WaitForText(const std::string& text, int timeoutMs);
  // Waits for the program to end; its exit status, or -1 when it did not end in time.
  int WaitForExit(int timeoutMs);

  const platform::ScreenModel& screen() const { return screen_; }
  // Everything the program wrote, as raw bytes.
  const std::string& output() const { return output_; }

 private:
  void Feed(const char* data, std::size_t size);

  pid_t pid_ = -1;
  int master_ = -1;
  int status_ = -1;
  platform::ScreenModel screen_;
  std::string output_;
  std::string pendingUtf8_;
};

}  // namespace testsupport
