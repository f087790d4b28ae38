#include "platform/posix/terminal_mirror.h"

namespace platform::posix {

void TerminalMirror::Present(const ScreenModel& screen) {
  if (!terminal_.entered() || !terminal_.alive()) return;
  if (!sized_) {
    diff_.SetTerminalRows(terminal_.Rows());
    sized_ = true;
  }
  std::string bytes = diff_.Render(screen);
  if (!bytes.empty()) terminal_.Write(bytes);
}

void TerminalMirror::Beep() {
  if (terminal_.entered() && terminal_.alive()) terminal_.Write("\a");
}

}  // namespace platform::posix
