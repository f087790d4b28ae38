# platform_win32: the Windows console, line backends, clock, waiter, shell.
# Included from src/platform/CMakeLists.txt when building for Windows.
add_library(platform_win32 STATIC
  win32/console_mirror.cpp
  win32/serial_backend.cpp
  win32/socket_backend.cpp
  win32/standard_handles_backend.cpp
  win32/termination.cpp
  win32/win32_clock.cpp
  win32/win32_console.cpp
  win32/win32_environment.cpp
  win32/win32_keyboard.cpp
  win32/win32_line.cpp
  win32/win32_line_probe.cpp
  win32/win32_shell.cpp
  win32/win32_waiter.cpp)
target_link_libraries(platform_win32 PUBLIC platform_api platform_files ws2_32 ntdll PRIVATE project_warnings)
