// What the waiter needs from a thing it waits on: the handles that become
// signalled when it has input, and whether input is already held in memory
// (then waiting would be wrong).
#pragma once

#include <vector>

#include "platform/win32/windows_headers.h"

namespace platform::win32 {

class WaitSource {
 public:
  virtual ~WaitSource() = default;
  // Takes in what is ready without waiting, then adds the handles to wait on.
  virtual void AddWaitHandles(std::vector<HANDLE>& handles) = 0;
  virtual bool HasBufferedInput() = 0;
  // Called before every wait and pause: a line writes out what it gathered.
  virtual void BeforeWait() {}
  // The longest the waiter may block for this source's sake; -1 = no limit.
  virtual int MaxWaitMs() { return -1; }
};

}  // namespace platform::win32
