// The one place the door blocks: poll() on the line, the sysop's keyboard and
// the self-pipe that SIGHUP and SIGTERM write to. A waiting door uses no CPU.
#pragma once

#include <functional>
#include <vector>

#include "platform/clock.h"
#include "platform/posix/poll_source.h"
#include "platform/waiter.h"

namespace platform::posix {

class PosixWaiter : public Waiter {
 public:
  // Installs the signal handlers (once per process).
  PosixWaiter(std::vector<PollSource*> sources, Clock& clock);

  void WaitForInput(int timeoutMs) override;
  void Sleep(int ms) override;
  bool TerminationRequested() override;

  // Called from a wait after the sysop's terminal changed size.
  void SetResizeHandler(std::function<void()> handler) { onResize_ = std::move(handler); }

 private:
  // Polls fds (plus the self-pipe) until one is ready or timeoutMs has passed.
  void Block(std::vector<pollfd>& fds, int timeoutMs);

  std::vector<PollSource*> sources_;
  Clock& clock_;
  std::function<void()> onResize_;
};

}  // namespace platform::posix
