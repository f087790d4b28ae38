#include "platform/posix/posix_waiter.h"

#include <algorithm>
#include <cerrno>

#include "platform/posix/signals.h"

namespace platform::posix {

PosixWaiter::PosixWaiter(std::vector<PollSource*> sources, Clock& clock)
    : sources_(std::move(sources)), clock_(clock) {
  InstallSignalHandlers();
}

bool PosixWaiter::TerminationRequested() { return posix::TerminationRequested(); }

void PosixWaiter::Block(std::vector<pollfd>& fds, int timeoutMs) {
  if (TerminationFd() >= 0) fds.push_back(pollfd{TerminationFd(), POLLIN, 0});
  std::int64_t deadline = clock_.MonotonicMs() + std::max(timeoutMs, 0);
  for (;;) {
    if (posix::TerminationRequested()) break;
    std::int64_t left = deadline - clock_.MonotonicMs();
    if (left < 0) left = 0;
    int ready = ::poll(fds.data(), static_cast<nfds_t>(fds.size()), static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    break;
  }
  DrainTerminationFd();
  if (TakeResize() && onResize_) onResize_();
}

void PosixWaiter::WaitForInput(int timeoutMs) {
  for (PollSource* source : sources_) source->BeforeWait();
  if (posix::TerminationRequested()) return;
  std::vector<pollfd> fds;
  for (PollSource* source : sources_) {
    if (source->HasBufferedInput()) return;
    int cap = source->MaxWaitMs();
    if (cap >= 0) timeoutMs = std::min(timeoutMs, cap);
    source->AddPollFds(fds);
  }
  Block(fds, timeoutMs);
}

void PosixWaiter::Sleep(int ms) {
  for (PollSource* source : sources_) source->BeforeWait();
  std::vector<pollfd> fds;
  std::int64_t deadline = clock_.MonotonicMs() + std::max(ms, 0);
  // Woken only by a termination request; anything else that wakes poll early
  // (nothing should) just waits again for the rest.
  while (!posix::TerminationRequested()) {
    std::int64_t left = deadline - clock_.MonotonicMs();
    if (left <= 0) break;
    fds.clear();
    Block(fds, static_cast<int>(left));
  }
}

}  // namespace platform::posix
