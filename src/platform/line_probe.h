// What the line choice needs to know about the process's handles, asked of the
// operating system. Kept apart so that the choice itself is pure and tested
// against a fake.
#pragma once

#include <cstdint>

namespace platform {

class LineProbe {
 public:
  virtual ~LineProbe() = default;
  // Whether handle is open and a connected stream socket (not a file, not a
  // listening socket, not closed).
  virtual bool IsConnectedStreamSocket(std::intptr_t handle) = 0;
  // Whether standard input and output are the sysop's own terminal (the door
  // started by hand from a shell), rather than a line a BBS handed over.
  virtual bool StandardHandlesAreSysopTerminal() = 0;
};

}  // namespace platform
