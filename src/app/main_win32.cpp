// Builds the Windows platform from the process's console and handles, runs the
// door, and puts the console back on the way out. The door keeps the current
// directory the BBS started it in; a relative drop-file path is found there.
#include <cstdio>
#include <memory>
#include <string>

#include "app/run_door.h"
#include "doorkit/caller_line.h"
#include "platform/local_console.h"
#include "platform/platform.h"
#include "platform/win32/console_mirror.h"
#include "platform/win32/termination.h"
#include "platform/win32/win32_clock.h"
#include "platform/win32/win32_console.h"
#include "platform/win32/win32_environment.h"
#include "platform/win32/win32_keyboard.h"
#include "platform/win32/win32_line.h"
#include "platform/win32/win32_line_probe.h"
#include "platform/win32/win32_shell.h"
#include "platform/win32/win32_waiter.h"

int main(int argc, char** argv) {
  namespace win32 = platform::win32;
  win32::InstallTerminationHandler();
  win32::Win32Environment environment(argc, argv);
  win32::Win32LineProbe lineProbe;
  // The kit makes the same choice from the same files, so both always agree
  // on where the caller is.
  const lintrove::LineChoice choice = lintrove::PeekCallerLine(environment, lineProbe);
  const bool remoteOnStandardHandles = !choice.local && choice.request.kind == platform::LineKind::StandardHandles;

  win32::Win32Clock clock;
  std::unique_ptr<win32::Win32Console> terminal = win32::Win32Console::Open();
  if (terminal != nullptr && !terminal->Enter()) terminal.reset();
  std::unique_ptr<win32::ConsoleMirror> mirror;
  if (terminal != nullptr) mirror = std::make_unique<win32::ConsoleMirror>(*terminal);

  platform::LocalConsole console(mirror.get());
  win32::Win32Keyboard keyboard(terminal.get());
  win32::Win32Line line(environment);
  win32::Win32Waiter waiter({&line, &keyboard});
  win32::Win32Shell shell(terminal.get(), mirror.get(), console, environment);
  platform::Platform platform{clock, console, keyboard, line, waiter, shell, environment, lineProbe};

  std::string failure;
  const int exitCode = app::RunDoorCatchingFailure(platform, failure);

  line.Close();
  if (terminal != nullptr) terminal->Leave();
  win32::RestoreAll();
  win32::TerminationHandled();
  // Standard error may be the caller's line: nothing goes there in a remote session.
  if (!failure.empty() && !remoteOnStandardHandles) std::fprintf(stderr, "velmorathane: %s\n", failure.c_str());
  return exitCode;
}
