// The caller's line on a POSIX system: StreamLine over the backend for the
// request's kind (the standard handles, a serial device, a socket), picked
// from a table of kinds, and polled by the waiter on the backend's descriptor.
#pragma once

#include <memory>
#include <vector>

#include "platform/environment.h"
#include "platform/posix/line_backend.h"
#include "platform/posix/poll_source.h"
#include "platform/stream_line.h"

namespace platform::posix {

class PosixLine : public StreamLine, public PollSource {
 public:
  explicit PosixLine(Environment& environment) : environment_(environment) {}
  ~PosixLine() override { Close(); }

  void AddPollFds(std::vector<pollfd>& fds) override;
  bool HasBufferedInput() override { return StreamLine::HasBufferedInput(); }
  int MaxWaitMs() override { return NextWaitCapMs(); }
  void BeforeWait() override { Flush(); }

  // The backend in use, for inspection; null while closed.
  FdBackend* backend() const { return static_cast<FdBackend*>(openBackend()); }

 protected:
  std::unique_ptr<LineBackend> MakeBackend(const LineOpenRequest& request) override;
  bool TerminationRequested() override;

 private:
  Environment& environment_;
};

}  // namespace platform::posix
