// The sysop's shell on Windows: the console goes back to its normal mode,
// %COMSPEC% (else cmd.exe) runs in it until the sysop types "exit", and then
// the door takes the console back and redraws its screen in full. Without a
// console there is nowhere to run a shell, and none is run. While the shell
// runs the door keeps watching (its watch callback), so a hang-up is not left
// unnoticed.
#pragma once

#include "platform/environment.h"
#include "platform/local_console.h"
#include "platform/shell.h"
#include "platform/win32/console_mirror.h"
#include "platform/win32/win32_console.h"

namespace platform::win32 {

class Win32Shell : public Shell {
 public:
  // console and mirror may be null (headless).
  Win32Shell(Win32Console* console, ConsoleMirror* mirror, LocalConsole& screen, Environment& environment)
      : console_(console), mirror_(mirror), screen_(screen), environment_(environment) {}

  using Shell::RunInteractive;
  // The shell's exit code; -1 when no shell could run. watch runs every
  // kWatchMs and at once when a termination request arrives; the wait ends as
  // soon as the shell does.
  int RunInteractive(const std::function<void()>& watch) override;

  static constexpr int kWatchMs = 500;

 private:
  Win32Console* console_;
  ConsoleMirror* mirror_;
  LocalConsole& screen_;
  Environment& environment_;
};

}  // namespace platform::win32
