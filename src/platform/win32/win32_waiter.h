// The one place the door blocks on Windows: one WaitForMultipleObjects on
// every source's handles (the console's input, the line's event) and the
// termination event, with the timeout. A waiting door uses no CPU.
#pragma once

#include <vector>

#include "platform/waiter.h"
#include "platform/win32/wait_source.h"

namespace platform::win32 {

class Win32Waiter : public Waiter {
 public:
  // Installs the termination handler (once per process).
  explicit Win32Waiter(std::vector<WaitSource*> sources);

  void WaitForInput(int timeoutMs) override;
  void Sleep(int ms) override;
  bool TerminationRequested() override;

 private:
  std::vector<WaitSource*> sources_;
};

}  // namespace platform::win32
