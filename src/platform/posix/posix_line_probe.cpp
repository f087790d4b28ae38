#include "platform/posix/posix_line_probe.h"

#include <fcntl.h>
#include <limits>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

namespace platform::posix {

bool PosixLineProbe::IsConnectedStreamSocket(std::intptr_t handle) {
  if (handle < 0 || handle > std::numeric_limits<int>::max()) return false;
  const int fd = static_cast<int>(handle);
  if (::fcntl(fd, F_GETFD) == -1) return false;
  int type = 0;
  socklen_t length = sizeof type;
  if (::getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &length) != 0 || type != SOCK_STREAM) return false;
  int listening = 0;
  length = sizeof listening;
  if (::getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &length) == 0 && listening != 0) return false;
  sockaddr_storage peer{};
  length = sizeof peer;
  return ::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) == 0;
}

bool PosixLineProbe::StandardHandlesAreSysopTerminal() {
  if (::isatty(STDIN_FILENO) != 1 || ::isatty(STDOUT_FILENO) != 1) return false;
  const pid_t session = ::tcgetsid(STDIN_FILENO);
  return session != -1 && session != ::getpid();
}

}  // namespace platform::posix
