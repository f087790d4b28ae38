# platform_win32: the Windows console, line backends, clock, waiter, shell.
# Included from src/platform/CMakeLists.txt when building for Windows.
add_library(platform_win32 STATIC
  win32/win32_errors.cpp)
target_link_libraries(platform_win32 PUBLIC platform_api platform_files ws2_32 PRIVATE project_warnings)
