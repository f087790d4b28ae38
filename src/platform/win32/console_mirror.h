// Shows the local console's 80x25 model on the Windows console: through
// virtual-terminal sequences (only the cells that changed) where the console
// takes them, else by writing the cells through the console API, where a PC
// attribute is already a console attribute.
#pragma once

#include "platform/local_console.h"
#include "platform/vt_renderer.h"
#include "platform/win32/win32_console.h"

namespace platform::win32 {

class ConsoleMirror : public platform::ConsoleMirror {
 public:
  // The console may show anything when the door starts: the first frame clears it.
  explicit ConsoleMirror(Win32Console& console) : console_(console) { frame_.Invalidate(true); }

  void Present(const ScreenModel& screen) override;
  void Beep() override;
  // After the console was used for something else (a shell): redraw it all.
  void Invalidate() { frame_.Invalidate(true); }

 private:
  void PresentCells(const ScreenModel& screen);

  Win32Console& console_;
  VtRenderer frame_;
};

}  // namespace platform::win32
