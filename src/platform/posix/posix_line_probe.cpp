#include "platform/posix/posix_line_probe.h"

#include <limits>
#include <termios.h>
#include <unistd.h>

#include "platform/posix/socket_backend.h"

namespace platform::posix {

bool PosixLineProbe::IsConnectedStreamSocket(std::intptr_t handle) {
  if (handle < 0 || handle > std::numeric_limits<int>::max()) return false;
  return posix::IsConnectedStreamSocket(static_cast<int>(handle));
}

bool PosixLineProbe::StandardHandlesAreSysopTerminal() {
  if (::isatty(STDIN_FILENO) != 1 || ::isatty(STDOUT_FILENO) != 1) return false;
  const pid_t session = ::tcgetsid(STDIN_FILENO);
  return session != -1 && session != ::getpid();
}

}  // namespace platform::posix
