#include "platform/win32/win32_waiter.h"

#include <algorithm>

#include "platform/win32/termination.h"

namespace platform::win32 {

Win32Waiter::Win32Waiter(std::vector<WaitSource*> sources) : sources_(std::move(sources)) {
  InstallTerminationHandler();
}

bool Win32Waiter::TerminationRequested() { return win32::TerminationRequested(); }

void Win32Waiter::WaitForInput(int timeoutMs) {
  for (WaitSource* source : sources_) source->BeforeWait();
  if (win32::TerminationRequested()) return;
  std::vector<HANDLE> handles;
  for (WaitSource* source : sources_) {
    source->AddWaitHandles(handles);
    if (source->HasBufferedInput()) return;
    int cap = source->MaxWaitMs();
    if (cap >= 0) timeoutMs = std::min(timeoutMs, cap);
  }
  handles.push_back(TerminationEvent());
  if (handles.size() > MAXIMUM_WAIT_OBJECTS) handles.resize(MAXIMUM_WAIT_OBJECTS);
  ::WaitForMultipleObjects(static_cast<DWORD>(handles.size()), handles.data(), FALSE,
                           static_cast<DWORD>(std::max(timeoutMs, 0)));
}

void Win32Waiter::Sleep(int ms) {
  for (WaitSource* source : sources_) source->BeforeWait();
  ::WaitForSingleObject(TerminationEvent(), static_cast<DWORD>(std::max(ms, 0)));
}

}  // namespace platform::win32
