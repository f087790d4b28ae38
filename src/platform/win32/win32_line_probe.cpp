#include "platform/win32/win32_line_probe.h"

#include "platform/win32/line_backend.h"

namespace platform::win32 {

bool Win32LineProbe::IsConnectedStreamSocket(std::intptr_t handle) { return win32::IsConnectedStreamSocket(handle); }

bool Win32LineProbe::StandardHandlesAreSysopTerminal() {
  DWORD mode = 0;
  return ::GetConsoleMode(::GetStdHandle(STD_INPUT_HANDLE), &mode) &&
         ::GetConsoleMode(::GetStdHandle(STD_OUTPUT_HANDLE), &mode);
}

}  // namespace platform::win32
