#include "platform/posix/posix_line.h"

#include "platform/posix/signals.h"
#include "platform/posix/socket_backend.h"

namespace platform::posix {
namespace {

// The kinds of line, tried in order; the first that takes the request is used.
struct BackendKind {
  bool (*takes)(const LineOpenRequest& request);
  std::unique_ptr<FdBackend> (*make)(Environment& environment);
};

const BackendKind kBackendKinds[] = {
    {[](const LineOpenRequest& r) { return r.kind == LineKind::StandardHandles; },
     [](Environment&) -> std::unique_ptr<FdBackend> { return std::make_unique<StandardHandlesBackend>(); }},
    {[](const LineOpenRequest& r) { return r.kind == LineKind::SerialPort || r.kind == LineKind::InheritedSerial; },
     [](Environment& e) -> std::unique_ptr<FdBackend> { return std::make_unique<SerialBackend>(e); }},
    {[](const LineOpenRequest& r) {
       return r.kind == LineKind::InheritedSocket || r.kind == LineKind::ConnectTcp || r.kind == LineKind::ConnectUnix;
     },
     [](Environment&) -> std::unique_ptr<FdBackend> { return std::make_unique<SocketBackend>(); }},
};

}  // namespace

std::unique_ptr<LineBackend> PosixLine::MakeBackend(const LineOpenRequest& request) {
  for (const BackendKind& kind : kBackendKinds) {
    if (kind.takes(request)) return kind.make(environment_);
  }
  return nullptr;
}

bool PosixLine::TerminationRequested() { return posix::TerminationRequested(); }

void PosixLine::AddPollFds(std::vector<pollfd>& fds) {
  // A line known to be gone is not polled: its hang-up would wake the waiter
  // at once, every time.
  if (!WorthWaitingOn()) return;
  fds.push_back(pollfd{backend()->readFd(), POLLIN, 0});
}

}  // namespace platform::posix
