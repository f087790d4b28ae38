#include "platform/win32/win32_line_probe.h"

#include "platform/win32/windows_headers.h"

namespace platform::win32 {

bool Win32LineProbe::IsConnectedStreamSocket(std::intptr_t handle) {
  static const bool started = [] {
    WSADATA data{};
    return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  if (!started || handle <= 0) return false;
  const SOCKET s = static_cast<SOCKET>(handle);
  int type = 0;
  int length = sizeof type;
  if (::getsockopt(s, SOL_SOCKET, SO_TYPE, reinterpret_cast<char*>(&type), &length) != 0 || type != SOCK_STREAM) {
    return false;
  }
  BOOL listening = FALSE;
  length = sizeof listening;
  if (::getsockopt(s, SOL_SOCKET, SO_ACCEPTCONN, reinterpret_cast<char*>(&listening), &length) == 0 && listening) {
    return false;
  }
  sockaddr_storage peer{};
  length = sizeof peer;
  return ::getpeername(s, reinterpret_cast<sockaddr*>(&peer), &length) == 0;
}

bool Win32LineProbe::StandardHandlesAreSysopTerminal() {
  DWORD mode = 0;
  return ::GetConsoleMode(::GetStdHandle(STD_INPUT_HANDLE), &mode) &&
         ::GetConsoleMode(::GetStdHandle(STD_OUTPUT_HANDLE), &mode);
}

}  // namespace platform::win32
