// The process's signal handling, set up once. SIGHUP and SIGTERM never kill
// the door: they set the termination flag and write to a self-pipe that the
// waiter polls, and the door treats them as a lost carrier. SIGPIPE is ignored
// (a dead line shows as EPIPE instead). A crash (SIGSEGV, SIGABRT, SIGBUS,
// SIGFPE) or SIGINT/SIGQUIT first puts every terminal back as it was found,
// then takes its default course; so does a normal exit (atexit). SIGWINCH
// marks a resize and wakes the waiter, so the mirror can redraw.
#pragma once

#include <string_view>
#include <termios.h>

namespace platform::posix {

// Idempotent.
void InstallSignalHandlers();

bool TerminationRequested();
// The read end of the self-pipe; readable once a termination signal arrived.
int TerminationFd();
// Empties the self-pipe (the flag stays set).
void DrainTerminationFd();
// Forgets a termination request; for a request that has been handled.
void ClearTerminationRequest();

// True once after the sysop's terminal changed size (SIGWINCH); clears the mark.
bool TakeResize();

// Terminals to put back on every way out. A slot holds a terminal's saved
// settings and the bytes that undo what was written to it (leaving the
// alternate screen, showing the cursor). Restoring uses only async-signal-safe
// calls, so it runs from the crash handlers too.
class RestoreSlot {
 public:
  RestoreSlot();
  ~RestoreSlot();
  RestoreSlot(const RestoreSlot&) = delete;
  RestoreSlot& operator=(const RestoreSlot&) = delete;

  // Arms the slot: on the way out, write leave to writeFd, then set saved (when
  // given) on settingsFd.
  void Arm(int settingsFd, const termios* saved, int writeFd = -1, std::string_view leave = {});
  void Disarm();
  bool valid() const { return index_ >= 0; }

 private:
  int index_ = -1;
};

// Restores every armed slot once and disarms it.
void RestoreAllTerminals();

}  // namespace platform::posix
