// The process's ways out on Windows, set up once. Closing the console window,
// logging off and shutting down never kill the door at once: they set the
// termination flag and the termination event the waiter waits on, and the
// door treats them as a lost carrier; the handler then holds Windows off (it
// ends the process about 5 seconds later) until the door says it is done.
// Ctrl-C and Ctrl-Break, a crash and a normal exit first run every restore
// action (the console put back as it was found), then take their course.
#pragma once

#include "platform/win32/windows_headers.h"

namespace platform::win32 {

// Idempotent.
void InstallTerminationHandler();

bool TerminationRequested();
// A manual-reset event, signalled once termination was requested.
HANDLE TerminationEvent();
// What the control handler does on a close, logoff or shutdown event.
void RequestTermination();
// The door has finished its way out: a waiting control handler may let Windows end the process.
void TerminationHandled();

// Actions to run on every way out, each once. A slot is armed with an action
// and disarmed when what it restores was put back in the normal way.
class RestoreSlot {
 public:
  using Action = void (*)(void* context);
  RestoreSlot() = default;
  ~RestoreSlot() { Disarm(); }
  RestoreSlot(const RestoreSlot&) = delete;
  RestoreSlot& operator=(const RestoreSlot&) = delete;

  void Arm(Action action, void* context);
  void Disarm();

 private:
  int index_ = -1;
};

// Runs every armed slot once and disarms it.
void RestoreAll();

}  // namespace platform::win32
