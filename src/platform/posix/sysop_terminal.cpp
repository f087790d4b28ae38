#include "platform/posix/sysop_terminal.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/posix/fd_io.h"

namespace platform::posix {
namespace {

constexpr std::string_view kEnterScreen = "\x1b[?1049h\x1b[0m\x1b[2J\x1b[H";

// Whether fd is on the device that /dev/tty (opened as ttyFd) stands for. A
// descriptor opened through /dev/tty reports /dev/tty itself to fstat, so the
// real device is found by asking the terminal: whose controlling terminal it
// is, and (where the system tells) its device number.
bool IsControllingTerminal(int fd, int ttyFd) {
  if (::isatty(fd) != 1) return false;
  pid_t sid = ::tcgetsid(fd);
  if (sid != -1 && sid == ::getsid(0)) return true;
#ifdef TIOCGDEV
  unsigned int device = 0;
  struct stat st {};
  if (::ioctl(ttyFd, TIOCGDEV, &device) == 0 && ::fstat(fd, &st) == 0 && S_ISCHR(st.st_mode)) {
    return static_cast<dev_t>(device) == st.st_rdev;
  }
#endif
  return SameDevice(fd, ttyFd);
}

}  // namespace

SysopTerminal::SysopTerminal(int inputFd, int outputFd, int ownedFd)
    : inputFd_(inputFd), outputFd_(outputFd), ownedFd_(ownedFd) {}

SysopTerminal::~SysopTerminal() {
  Leave();
  if (ownedFd_ >= 0) ::close(ownedFd_);
}

std::unique_ptr<SysopTerminal> SysopTerminal::Find(bool remoteSession) {
  if (!remoteSession) {
    if (::isatty(STDIN_FILENO) == 1 && ::isatty(STDOUT_FILENO) == 1) {
      return std::make_unique<SysopTerminal>(STDIN_FILENO, STDOUT_FILENO);
    }
    return nullptr;
  }
  int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  if (::isatty(fd) != 1 || IsControllingTerminal(STDIN_FILENO, fd) || IsControllingTerminal(STDOUT_FILENO, fd)) {
    // The controlling terminal is the caller's own line: the local copy must never go there.
    ::close(fd);
    return nullptr;
  }
  return std::make_unique<SysopTerminal>(fd, fd, fd);
}

bool SysopTerminal::Enter() {
  if (entered_) return true;
  if (!alive_) return false;
  if (!haveSaved_) {
    if (::tcgetattr(inputFd_, &saved_) != 0) return false;
    haveSaved_ = true;
  }
  termios raw = saved_;
  MakeRaw(raw, true);
  // Armed before anything changes, so a crash in between still restores.
  restore_.Arm(inputFd_, &saved_, outputFd_, kLeaveScreen);
  if (SetAttributes(inputFd_, raw) != 0) {
    restore_.Disarm();
    return false;
  }
  entered_ = true;
  Write(kEnterScreen);
  return true;
}

void SysopTerminal::Leave() {
  if (!entered_) return;
  entered_ = false;
  restore_.Disarm();
  if (alive_) Write(kLeaveScreen);
  if (haveSaved_) SetAttributes(inputFd_, saved_);
}

int SysopTerminal::Rows() const {
  winsize size{};
  if (::ioctl(outputFd_, TIOCGWINSZ, &size) != 0) return 0;
  return size.ws_row;
}

void SysopTerminal::Write(std::string_view bytes) {
  if (!alive_) return;
  // A sysop terminal that stops reading (scroll lock, a stuck ssh session) must
  // not hang the caller's session for long.
  int error = WriteAll(outputFd_, bytes, [](std::int64_t stalledMs) {
    return !TerminationRequested() && stalledMs < 10000;
  });
  if (error != 0 && error != ETIMEDOUT) alive_ = false;
}

}  // namespace platform::posix
