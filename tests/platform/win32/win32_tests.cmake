# The Windows backend's tests, run under Wine: added to platform_tests, with the
# helper programs they start. Included from tests/CMakeLists.txt on Windows.
target_sources(platform_tests PRIVATE
  platform/win32/built_door_win32_test.cpp
  platform/win32/process_runner.cpp
  platform/win32/remote_caller.cpp
  platform/win32/win32_door_session_test.cpp
  platform/win32/win32_files_test.cpp
  platform/win32/win32_line_system.cpp
  platform/win32/win32_pipe_serial_line_test.cpp)
# The whole door in this process, on the Windows platform.
target_link_libraries(platform_tests PRIVATE app)

# One node of the two-process lock test.
add_executable(file_lock_node platform/win32/file_lock_node.cpp)
target_link_libraries(file_lock_node PRIVATE platform_files project_warnings)
add_dependencies(platform_tests file_lock_node velmorathane)

# A BBS in miniature for a real Windows machine (not run by ctest): accepts a
# telnet caller and hands the door the socket through DOOR32.SYS.
add_executable(bbs_launcher platform/win32/bbs_launcher.cpp)
target_include_directories(bbs_launcher PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(bbs_launcher PRIVATE ws2_32 project_warnings)
