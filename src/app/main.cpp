// Builds the real platform from the process's terminals and handles, runs the
// door, and puts every terminal back on the way out.
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <string>
#include <unistd.h>

#include "app/run_door.h"
#include "doorkit/caller_line.h"
#include "platform/local_console.h"
#include "platform/platform.h"
#include "platform/posix/posix_environment.h"
#include "platform/posix/posix_keyboard.h"
#include "platform/posix/posix_line.h"
#include "platform/posix/posix_line_probe.h"
#include "platform/posix/posix_shell.h"
#include "platform/posix/posix_waiter.h"
#include "platform/posix/real_clock.h"
#include "platform/posix/signals.h"
#include "platform/posix/sysop_terminal.h"
#include "platform/posix/terminal_mirror.h"

namespace {

// A closed standard descriptor would be taken by the next file opened (the
// sysop's terminal, say), which would then be mistaken for the caller's line.
// Closed ones get /dev/null, as a door started without them reads nothing and
// writes nowhere.
void OccupyClosedStandardDescriptors() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1) continue;
    int null = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (null >= 0 && null != fd) {
      ::dup2(null, fd);
      ::close(null);
    }
  }
}

// Standard error may be the caller's line too; in a remote session nothing may
// reach it, so it goes nowhere.
void SilenceStandardError() {
  int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null < 0) return;
  ::dup2(null, STDERR_FILENO);
  ::close(null);
}

}  // namespace

int main(int argc, char** argv) {
  namespace posix = platform::posix;
  OccupyClosedStandardDescriptors();
  posix::InstallSignalHandlers();
  posix::PosixEnvironment environment(argc, argv);
  posix::PosixLineProbe lineProbe;
  // The kit makes the same choice from the same files, so both always agree
  // on where the caller is; a mismatch would put the local copy of the session
  // onto the caller's line.
  const lintrove::LineChoice choice = lintrove::PeekCallerLine(environment, lineProbe);
  const bool remote = !choice.local && choice.request.kind == platform::LineKind::StandardHandles;
  if (remote) SilenceStandardError();

  posix::RealClock clock;
  std::unique_ptr<posix::SysopTerminal> terminal = posix::SysopTerminal::Find(remote);
  if (terminal != nullptr && !terminal->Enter()) terminal.reset();
  std::unique_ptr<posix::TerminalMirror> mirror;
  if (terminal != nullptr) mirror = std::make_unique<posix::TerminalMirror>(*terminal);

  platform::LocalConsole console(mirror.get());
  posix::PosixKeyboard keyboard(terminal.get(), clock);
  posix::PosixLine line(environment);
  posix::PosixWaiter waiter({&line, &keyboard}, clock);
  if (mirror != nullptr) waiter.SetResizeHandler([&] { mirror->Redraw(console.screen()); });
  posix::PosixShell shell(terminal.get(), mirror.get(), console, environment);
  platform::Platform platform{clock, console, keyboard, line, waiter, shell, environment, lineProbe};

  std::string failure;
  const int exitCode = app::RunDoorCatchingFailure(platform, failure);

  line.Close();
  if (terminal != nullptr) terminal->Leave();
  posix::RestoreAllTerminals();
  if (!failure.empty() && !remote) std::fprintf(stderr, "velmorathane: %s\n", failure.c_str());
  return exitCode;
}
