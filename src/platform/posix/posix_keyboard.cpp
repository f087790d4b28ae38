#include "platform/posix/posix_keyboard.h"

#include "platform/posix/fd_io.h"

namespace platform::posix {

PosixKeyboard::PosixKeyboard(SysopTerminal* terminal, Clock& clock)
    : terminal_(terminal), clock_(clock), lastFeedMs_(clock.MonotonicMs()) {}

bool PosixKeyboard::Usable() const { return terminal_ != nullptr && !closed_ && terminal_->entered(); }

void PosixKeyboard::Pump() {
  std::string bytes;
  if (Usable()) {
    for (;;) {
      ReadResult r = ReadAvailable(terminal_->inputFd(), bytes, 256);
      if (r == ReadResult::Closed) closed_ = true;
      if (r != ReadResult::Data) break;
    }
  }
  std::int64_t now = clock_.MonotonicMs();
  decoder_.Feed(bytes, now - lastFeedMs_);
  lastFeedMs_ = now;
}

std::string PosixKeyboard::ReadKey() {
  if (!decoder_.HasKey()) Pump();
  return decoder_.NextKey();
}

void PosixKeyboard::Drain() {
  Pump();
  decoder_.Clear();
}

void PosixKeyboard::AddPollFds(std::vector<pollfd>& fds) {
  if (Usable()) fds.push_back(pollfd{terminal_->inputFd(), POLLIN, 0});
}

int PosixKeyboard::MaxWaitMs() {
  // A lone ESC settles after a short wait; wake up to let it become a key.
  std::int64_t ms = decoder_.MsUntilSettled();
  return ms < 0 ? -1 : static_cast<int>(ms) + 1;
}

}  // namespace platform::posix
