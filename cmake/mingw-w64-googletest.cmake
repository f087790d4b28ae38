# GoogleTest for the Windows build: built from the sources Debian's googletest
# package installs, with this build's cross compiler, under the names
# find_package(GTest) gives on the host (GoogleTest 1.12 makes them itself). Test programs run under Wine, in a
# Wine prefix of their own inside the build folder, with no display.
set(VELMORATHANE_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources for the Windows build")
if(NOT EXISTS ${VELMORATHANE_GOOGLETEST_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "no GoogleTest sources in ${VELMORATHANE_GOOGLETEST_SOURCE} (Debian: apt-get install googletest)")
endif()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
add_subdirectory(${VELMORATHANE_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
foreach(_gtest_target gtest gtest_main gmock gmock_main)
  if(NOT TARGET GTest::${_gtest_target})
    add_library(GTest::${_gtest_target} ALIAS ${_gtest_target})
  endif()
endforeach()

if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  find_program(VELMORATHANE_WINE64 NAMES wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
  find_program(VELMORATHANE_WINE64 NAMES wine64 wine)
  if(VELMORATHANE_WINE64)
    set(VELMORATHANE_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
    set(CMAKE_CROSSCOMPILING_EMULATOR
      ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
      WINEPREFIX=${VELMORATHANE_WINEPREFIX} WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
      ${VELMORATHANE_WINE64})
  else()
    message(WARNING "wine64 not found: the Windows tests build but cannot run here")
  endif()
endif()
