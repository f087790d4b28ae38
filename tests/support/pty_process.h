// A built program run on a pseudo-terminal, as a sysop or a caller would run
// it: the test types keys into the terminal and reads back the screen the
// program draws, interpreted into an 80x25 screen model. A second terminal can
// stand for a BBS caller's line, handed to the program as its standard input
// and output while the first stays its controlling terminal (the sysop's).
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/screen_model.h"

namespace testsupport {

// A new 80x25 pseudo-terminal in the settings the system gives a new one
// (cooked: echo, canonical input, CR to NL); the test holds the master side,
// and keeps the slave side open until Close(), so the terminal and its
// settings outlive the program on it.
class PtyTerminal {
 public:
  PtyTerminal();
  ~PtyTerminal();
  PtyTerminal(const PtyTerminal&) = delete;
  PtyTerminal& operator=(const PtyTerminal&) = delete;

  const std::string& slaveName() const { return slaveName_; }
  bool open() const { return master_ >= 0; }

  void Send(const std::string& bytes);
  // The terminal's settings as the program on it has them now.
  termios Settings() const;
  // Hangs up: closes the master side, as a caller's connection going away.
  void Close();
  // Makes this a BBS caller's ANSI terminal: the program's bytes are CP437
  // (not the UTF-8 a sysop's terminal gets), and every cursor-position request
  // (ESC [6n) is answered with a position.
  void ActAsCaller() { caller_ = true; }

  // While this terminal is read, partner is read too: a program on two
  // terminals must never block writing to the one the test is not watching.
  void SetPartner(PtyTerminal* partner) { partner_ = partner; }

  // Reads what the program writes until the screen satisfies done or timeoutMs
  // passes; true when it did.
  bool WaitForScreen(const std::function<bool(const platform::ScreenModel&)>& done, int timeoutMs);
  // True when some row of the screen holds text.
  bool WaitForText(const std::string& text, int timeoutMs);
  // Reads for timeoutMs without waiting for anything.
  void Drain(int timeoutMs);

  const platform::ScreenModel& screen() const { return screen_; }
  // Everything the program wrote, as raw bytes.
  const std::string& output() const { return output_; }
  // Reads what this terminal or its partner has, waiting up to timeoutMs.
  void Pump(int timeoutMs);
  // Reads everything this terminal and its partner hold now, without waiting:
  // once the program on them has ended, all it wrote. (A poll of a
  // pseudo-terminal first takes in what the kernel is still passing across.)
  void TakeHeld();

 private:
  void Feed(const char* data, std::size_t size);
  // One read; true when it brought bytes.
  bool ReadOnce();
  // Pump(timeoutMs); true when it brought bytes.
  bool PumpOnce(int timeoutMs);
  // Pump(timeoutMs) while the terminal is open; false once it is closed.
  bool ReadFor(int timeoutMs);

  int master_ = -1;
  int slave_ = -1;
  PtyTerminal* partner_ = nullptr;
  std::string slaveName_;
  bool caller_ = false;
  std::size_t answeredUpTo_ = 0;
  platform::ScreenModel screen_;
  std::string output_;
  std::string pendingUtf8_;
};

// How a program is started beside its controlling terminal.
struct PtyOptions {
  // When set, the program's standard input and output (a BBS caller's line).
  PtyTerminal* callerLine = nullptr;
  // When set, standard error goes to this file instead of the terminal.
  std::string errorFile;
  // NAME=value settings added to the environment.
  std::vector<std::string> environment;
};

class PtyProcess {
 public:
  // Starts program with args in directory cwd, on a new 80x25 pseudo-terminal
  // (TERM=xterm) as its controlling terminal; standard input, output and error
  // are that terminal too unless options say otherwise.
  PtyProcess(const std::string& program, const std::vector<std::string>& args, const std::string& cwd,
             const PtyOptions& options = {});
  ~PtyProcess();
  PtyProcess(const PtyProcess&) = delete;
  PtyProcess& operator=(const PtyProcess&) = delete;

  void Send(const std::string& bytes) { terminal_.Send(bytes); }
  // Sends a signal to the program (SIGHUP, SIGTERM: what a BBS does on hang-up).
  void Signal(int signal);
  bool WaitForScreen(const std::function<bool(const platform::ScreenModel&)>& done, int timeoutMs) {
    return terminal_.WaitForScreen(done, timeoutMs);
  }
  bool WaitForText(const std::string& text, int timeoutMs) { return terminal_.WaitForText(text, timeoutMs); }
  // Waits for the program to end, reading both terminals meanwhile so it never
  // blocks writing, and once it ended takes in what they still hold of its
  // output; its exit status, or -1 when it did not end in time.
  int WaitForExit(int timeoutMs);

  // The controlling terminal.
  PtyTerminal& terminal() { return terminal_; }
  const platform::ScreenModel& screen() const { return terminal_.screen(); }
  // Everything the program wrote to its controlling terminal, as raw bytes.
  const std::string& output() const { return terminal_.output(); }

 private:
  PtyTerminal terminal_;
  PtyTerminal* callerLine_ = nullptr;
  pid_t pid_ = -1;
  int status_ = -1;
};

}  // namespace testsupport
