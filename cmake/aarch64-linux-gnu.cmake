# Cross-compiles the door for 64-bit ARM Linux (a Raspberry Pi with a 64-bit
# system, for one) with Debian's g++-aarch64-linux-gnu. The test programs run
# under qemu-user, which finds the ARM loader and libraries in Debian's
# cross sysroot. Libraries installed for arm64 through Debian's multiarch
# (libsodium-dev:arm64, after dpkg --add-architecture arm64) lie in
# /usr/lib/aarch64-linux-gnu with their headers in /usr/include, where the
# cross compiler looks after its sysroot: the searches look there too.
#   cmake -S . -B build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake -DVELMORATHANE_BENCH=OFF
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(_triple aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${_triple}-gcc)
set(CMAKE_CXX_COMPILER ${_triple}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${_triple} /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The cross sysroot's loader searches /lib/aarch64-linux-gnu too, where qemu
# finds the host's own arm64 libraries once any is installed through multiarch
# (libc6:arm64 comes with libsodium23:arm64): a loader of one glibc build with
# the C library of another hangs the programs. The sysroot's libraries come
# first; libsodium is linked statically.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L /usr/${_triple} -E LD_LIBRARY_PATH=/usr/${_triple}/lib)
