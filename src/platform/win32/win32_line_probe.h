// The line choice's questions answered from this process's handles on Windows.
#pragma once

#include "platform/line_probe.h"

namespace platform::win32 {

class Win32LineProbe : public LineProbe {
 public:
  // A socket handle (Winsock knows it), SOCK_STREAM, not listening, with a peer.
  bool IsConnectedStreamSocket(std::intptr_t handle) override;
  // Both standard handles are the console: the door was started by hand.
  bool StandardHandlesAreSysopTerminal() override;
};

}  // namespace platform::win32
