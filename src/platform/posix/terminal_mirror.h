// Shows the local console's 80x25 model on the sysop's terminal: CP437 as the
// matching Unicode characters, PC attributes as SGR colours, the cursor's
// place and visibility (VtRenderer). Each frame sends only the cells that
// changed since the one before, so echoing a key costs a few bytes.
#pragma once

#include "platform/local_console.h"
#include "platform/posix/sysop_terminal.h"
#include "platform/vt_renderer.h"

namespace platform::posix {

class TerminalMirror : public ConsoleMirror {
 public:
  explicit TerminalMirror(SysopTerminal& terminal) : terminal_(terminal) {}

  void Present(const ScreenModel& screen) override;
  void Beep() override;
  // After the terminal was used for something else (a shell): redraw it all.
  void Invalidate() {
    diff_.Invalidate();
    sized_ = false;
  }
  // After the terminal changed size: blank it and redraw it all.
  void Redraw(const ScreenModel& screen) {
    diff_.Invalidate(true);
    sized_ = false;
    Present(screen);
  }

 private:
  SysopTerminal& terminal_;
  VtRenderer diff_;
  bool sized_ = false;  // the terminal's rows were asked since the last change
};

}  // namespace platform::posix
