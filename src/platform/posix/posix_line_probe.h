// The line choice's questions answered from this process's descriptors.
#pragma once

#include "platform/line_probe.h"

namespace platform::posix {

class PosixLineProbe : public LineProbe {
 public:
  // Open, SOCK_STREAM, not listening, and with a peer (getpeername succeeds).
  bool IsConnectedStreamSocket(std::intptr_t handle) override;
  // Both are terminals, and their terminal is a session this process does not
  // lead: a shell's. A BBS that gives a door a pseudo-terminal makes the door
  // the leader of a new session on it; pipes and sockets are never the sysop's.
  bool StandardHandlesAreSysopTerminal() override;
};

}  // namespace platform::posix
