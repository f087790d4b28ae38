// The one place the door blocks. The real waiter sits in poll() on the line and
// the keyboard; the fake jumps a virtual clock to the next scripted input.
#pragma once

namespace platform {

class Waiter {
 public:
  virtual ~Waiter() = default;
  // Returns when the line or the keyboard has input, a termination request
  // arrives, or timeoutMs has passed.
  virtual void WaitForInput(int timeoutMs) = 0;
  // A timed pause that ignores input; returns early only on a termination request.
  virtual void Sleep(int ms) = 0;
  // True once the process was asked to end (SIGHUP, SIGTERM): the door treats
  // it as a lost carrier.
  virtual bool TerminationRequested() = 0;
};

}  // namespace platform
