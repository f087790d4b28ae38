#include "platform/posix/signals.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace platform::posix {
namespace {

volatile std::sig_atomic_t gTerminated = 0;
volatile std::sig_atomic_t gResized = 0;
int gPipe[2] = {-1, -1};
bool gInstalled = false;

struct Slot {
  volatile std::sig_atomic_t used = 0;
  volatile std::sig_atomic_t armed = 0;
  int settingsFd = -1;
  int writeFd = -1;
  bool hasTermios = false;
  termios saved{};
  char leave[48] = {};
  std::size_t leaveLength = 0;
};

constexpr int kSlots = 8;
Slot gSlots[kSlots];

void WriteQuietly(int fd, const char* bytes, std::size_t length) {
  while (length > 0) {
    ssize_t n = ::write(fd, bytes, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes += n;
    length -= static_cast<std::size_t>(n);
  }
}

void OnTermination(int) {
  int saved = errno;
  gTerminated = 1;
  if (gPipe[1] >= 0) {
    char byte = 1;
    [[maybe_unused]] ssize_t n = ::write(gPipe[1], &byte, 1);
  }
  errno = saved;
}

void OnResize(int) {
  int saved = errno;
  gResized = 1;
  if (gPipe[1] >= 0) {
    char byte = 2;
    [[maybe_unused]] ssize_t n = ::write(gPipe[1], &byte, 1);
  }
  errno = saved;
}

void OnFatal(int sig) {
  RestoreAllTerminals();
  // The handler was installed with SA_RESETHAND: the default action follows.
  ::raise(sig);
}

void RestoreAtExit() { RestoreAllTerminals(); }

}  // namespace

void InstallSignalHandlers() {
  if (gInstalled) return;
  gInstalled = true;
  if (::pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0) gPipe[0] = gPipe[1] = -1;

  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGPIPE, &ignore, nullptr);

  // No SA_RESTART: a blocking write is interrupted so a termination is noticed.
  struct sigaction term {};
  term.sa_handler = OnTermination;
  sigemptyset(&term.sa_mask);
  ::sigaction(SIGHUP, &term, nullptr);
  ::sigaction(SIGTERM, &term, nullptr);

  struct sigaction resize {};
  resize.sa_handler = OnResize;
  sigemptyset(&resize.sa_mask);
  ::sigaction(SIGWINCH, &resize, nullptr);

  struct sigaction fatal {};
  fatal.sa_handler = OnFatal;
  sigemptyset(&fatal.sa_mask);
  fatal.sa_flags = SA_RESETHAND;
  for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGINT, SIGQUIT}) ::sigaction(sig, &fatal, nullptr);

  std::atexit(RestoreAtExit);
}

bool TerminationRequested() { return gTerminated != 0; }

bool TakeResize() {
  if (gResized == 0) return false;
  gResized = 0;
  return true;
}

int TerminationFd() { return gPipe[0]; }

void DrainTerminationFd() {
  if (gPipe[0] < 0) return;
  char buffer[64];
  while (::read(gPipe[0], buffer, sizeof buffer) > 0) {
  }
}

void ClearTerminationRequest() {
  DrainTerminationFd();
  gTerminated = 0;
}

RestoreSlot::RestoreSlot() {
  for (int i = 0; i < kSlots; ++i) {
    if (gSlots[i].used == 0) {
      gSlots[i].used = 1;
      index_ = i;
      return;
    }
  }
}

RestoreSlot::~RestoreSlot() {
  if (index_ < 0) return;
  Disarm();
  gSlots[index_].used = 0;
}

void RestoreSlot::Arm(int settingsFd, const termios* saved, int writeFd, std::string_view leave) {
  if (index_ < 0) return;
  Slot& slot = gSlots[index_];
  slot.armed = 0;
  slot.settingsFd = settingsFd;
  slot.writeFd = writeFd;
  slot.hasTermios = saved != nullptr;
  if (saved != nullptr) slot.saved = *saved;
  slot.leaveLength = std::min(leave.size(), sizeof slot.leave);
  if (slot.leaveLength > 0) std::memcpy(slot.leave, leave.data(), slot.leaveLength);
  slot.armed = 1;
}

void RestoreSlot::Disarm() {
  if (index_ >= 0) gSlots[index_].armed = 0;
}

void RestoreAllTerminals() {
  for (Slot& slot : gSlots) {
    if (slot.armed == 0) continue;
    slot.armed = 0;
    if (slot.writeFd >= 0) WriteQuietly(slot.writeFd, slot.leave, slot.leaveLength);
    if (slot.hasTermios) ::tcsetattr(slot.settingsFd, TCSANOW, &slot.saved);
  }
}

}  // namespace platform::posix
