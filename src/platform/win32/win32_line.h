// The caller's line on Windows: StreamLine over the backend for the request's
// kind (a socket, inherited or connected back; the standard handles; a serial
// port), waited on through the backend's handle. A close, logoff or shutdown
// event counts as a lost carrier.
#pragma once

#include <memory>
#include <vector>

#include "platform/environment.h"
#include "platform/stream_line.h"
#include "platform/win32/line_backend.h"
#include "platform/win32/wait_source.h"

namespace platform::win32 {

class Win32Line : public StreamLine, public WaitSource {
 public:
  explicit Win32Line(Environment& environment) : environment_(environment) {}
  ~Win32Line() override { Close(); }

  void AddWaitHandles(std::vector<HANDLE>& handles) override;
  bool HasBufferedInput() override { return StreamLine::HasBufferedInput(); }
  int MaxWaitMs() override { return NextWaitCapMs(); }
  void BeforeWait() override { Flush(); }

 protected:
  std::unique_ptr<LineBackend> MakeBackend(const LineOpenRequest& request) override;
  bool TerminationRequested() override;

 private:
  Environment& environment_;
};

}  // namespace platform::win32
