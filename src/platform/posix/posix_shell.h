// The sysop's shell: the sysop terminal goes back to its normal mode, $SHELL
// (else /bin/sh) runs on it interactively, and afterwards the terminal returns
// to raw mode with the local screen redrawn in full. Without a sysop terminal
// there is nowhere to run a shell, and none is run.
#pragma once

#include "platform/local_console.h"
#include "platform/posix/sysop_terminal.h"
#include "platform/posix/terminal_mirror.h"
#include "platform/shell.h"

namespace platform::posix {

class PosixShell : public Shell {
 public:
  // terminal and mirror may be null (headless).
  PosixShell(SysopTerminal* terminal, TerminalMirror* mirror, LocalConsole& console)
      : terminal_(terminal), mirror_(mirror), console_(console) {}

  // The shell's exit status; 128 + n when a signal n ended it; -1 when no shell could run.
  int RunInteractive() override;

 private:
  SysopTerminal* terminal_;
  TerminalMirror* mirror_;
  LocalConsole& console_;
};

}  // namespace platform::posix
