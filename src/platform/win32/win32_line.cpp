#include "platform/win32/win32_line.h"

#include "platform/win32/termination.h"

namespace platform::win32 {

std::unique_ptr<LineBackend> Win32Line::MakeBackend(const LineOpenRequest& request) {
  switch (request.kind) {
    case LineKind::InheritedSocket:
    case LineKind::ConnectTcp:
    case LineKind::ConnectUnix:
      return MakeSocketBackend();
    case LineKind::StandardHandles:
      return MakeStandardHandlesBackend();
    case LineKind::SerialPort:
    case LineKind::InheritedSerial:
      return MakeSerialBackend(environment_);
  }
  return nullptr;
}

bool Win32Line::TerminationRequested() { return win32::TerminationRequested(); }

void Win32Line::AddWaitHandles(std::vector<HANDLE>& handles) {
  // A line known to be gone is not waited on: its signal would wake the waiter every time.
  FillIfEmpty();
  if (!WorthWaitingOn()) return;
  HANDLE h = static_cast<Win32Backend*>(openBackend())->WaitHandle();
  if (h != nullptr) handles.push_back(h);
}

}  // namespace platform::win32
