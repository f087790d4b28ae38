// The sysop's shell: the sysop terminal goes back to its normal mode, SHELL
// from the environment (else /bin/sh) runs on it interactively, and afterwards the terminal returns
// to raw mode with the local screen redrawn in full. Without a sysop terminal
// there is nowhere to run a shell, and none is run. While the shell runs the
// door keeps watching (its watch callback), so a hang-up is not left unnoticed.
#pragma once

#include "platform/environment.h"
#include "platform/local_console.h"
#include "platform/posix/sysop_terminal.h"
#include "platform/posix/terminal_mirror.h"
#include "platform/shell.h"

namespace platform::posix {

class PosixShell : public Shell {
 public:
  // terminal and mirror may be null (headless).
  PosixShell(SysopTerminal* terminal, TerminalMirror* mirror, LocalConsole& console, Environment& environment)
      : terminal_(terminal), mirror_(mirror), console_(console), environment_(environment) {}

  using Shell::RunInteractive;
  // The shell's exit status; 128 + n when a signal n ended it; -1 when no shell
  // could run. watch runs every kWatchMs, when SIGHUP or SIGTERM arrives, and
  // the wait ends as soon as the shell does.
  int RunInteractive(const std::function<void()>& watch) override;

  static constexpr int kWatchMs = 500;

 private:
  SysopTerminal* terminal_;
  TerminalMirror* mirror_;
  LocalConsole& console_;
  Environment& environment_;
};

}  // namespace platform::posix
