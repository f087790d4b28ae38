#include "platform/posix/line_backend.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <string>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/line_policy.h"
#include "platform/posix/fd_io.h"

namespace platform::posix {

void FdBackend::Drain(int limitMs) { DrainOutput(writeFd(), limitMs); }
namespace {

bool Readable(int fd) {
  int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0) return false;
  int mode = flags & O_ACCMODE;
  return mode == O_RDONLY || mode == O_RDWR;
}

bool Writable(int fd) {
  int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0) return false;
  int mode = flags & O_ACCMODE;
  return mode == O_WRONLY || mode == O_RDWR;
}

// tcsetattr succeeds when any of the settings was taken, so what the terminal
// holds afterwards is compared with what was asked for.
bool SettingsHeld(const termios& wanted, const termios& held) {
  return wanted.c_iflag == held.c_iflag && wanted.c_oflag == held.c_oflag && wanted.c_cflag == held.c_cflag &&
         wanted.c_lflag == held.c_lflag && wanted.c_cc[VMIN] == held.c_cc[VMIN] &&
         wanted.c_cc[VTIME] == held.c_cc[VTIME];
}

}  // namespace

bool HeldSettings::Save(int fd) {
  if (::tcgetattr(fd, &saved_) != 0) return false;
  fd_ = fd;
  return true;
}

bool HeldSettings::Apply(int fd, const termios& changed) {
  failure_.clear();
  if (fd_ != fd && !Save(fd)) {
    failure_ = std::string("its settings cannot be read: ") + line_policy::Reason(errno);
    return false;
  }
  restore_.Arm(fd_, &saved_);
  applied_ = changed;
  termios held{};
  if (SetAttributes(fd_, applied_) != 0) {
    failure_ = std::string("its settings were refused: ") + line_policy::Reason(errno);
  } else if (::tcgetattr(fd_, &held) != 0) {
    failure_ = std::string("its settings cannot be read back: ") + line_policy::Reason(errno);
  } else if (!SettingsHeld(applied_, held)) {
    failure_ = "it did not take all of its settings";
  }
  if (failure_.empty()) return true;
  // What was taken is put back before giving up.
  SetAttributes(fd_, saved_);
  restore_.Disarm();
  fd_ = -1;
  return false;
}

void HeldSettings::Reapply() {
  if (fd_ >= 0) SetAttributes(fd_, applied_);
}

void HeldSettings::Restore() { RestoreTo(saved_); }

void HeldSettings::RestoreTo(const termios& t) {
  if (fd_ < 0) return;
  restore_.Disarm();
  SetAttributes(fd_, t);
  fd_ = -1;
}

bool FdBackend::Receive(std::string& bytes) {
  if (readFd() < 0) return false;
  return ReadAvailable(readFd(), bytes, kReceiveChunk) != ReadResult::Closed;
}

bool FdBackend::Transmit(std::string_view bytes, std::int64_t stallLimitMs) {
  if (writeFd() < 0) return false;
  return WriteAll(
             writeFd(), bytes,
             [stallLimitMs](std::int64_t stalledMs) { return !TerminationRequested() && stalledMs < stallLimitMs; },
             IsSocket()) == 0;
}

bool FdBackend::HungUp() {
  if (readFd() < 0) return false;
  return posix::HungUp(readFd()) || (writeFd() != readFd() && posix::HungUp(writeFd()));
}

// The standard handles.

bool StandardHandlesBackend::Open(const LineOpenRequest&) {
  if (open_) return true;
  if (!Readable(STDIN_FILENO) || !Writable(STDOUT_FILENO)) return false;
  // BBS packages run doors on a pseudo-terminal in cooked mode (echo, CR to
  // NL, flow control, signal keys, sometimes stripping the eighth bit): none
  // of that belongs on a door's line.
  if (::isatty(STDIN_FILENO) == 1) {
    termios t{};
    if (::tcgetattr(STDIN_FILENO, &t) == 0) {
      // In cooked mode the terminal itself would have erased with this key.
      eraseIsDel_ = t.c_cc[VERASE] == 0x7F;
      MakeRaw(t, true);
      if (!input_.Apply(STDIN_FILENO, t)) {
        failure_ = "standard input: " + input_.failure();
        return false;
      }
    }
  }
  if (::isatty(STDOUT_FILENO) == 1 && !SameDevice(STDIN_FILENO, STDOUT_FILENO)) {
    termios t{};
    if (::tcgetattr(STDOUT_FILENO, &t) == 0) {
      MakeRaw(t, true);
      if (!output_.Apply(STDOUT_FILENO, t)) {
        input_.Restore();
        failure_ = "standard output: " + output_.failure();
        return false;
      }
    }
  }
  struct stat output{};
  outputIsSocket_ = ::fstat(STDOUT_FILENO, &output) == 0 && S_ISSOCK(output.st_mode);
  open_ = true;
  return true;
}

void StandardHandlesBackend::Close() {
  // Standard input and output stay open: they belong to the BBS.
  if (!open_) return;
  open_ = false;
  input_.Restore();
  output_.Restore();
}

void StandardHandlesBackend::Refresh() {
  input_.Reapply();
  output_.Reapply();
}

void StandardHandlesBackend::DiscardInput() {
  if (open_ && ::isatty(STDIN_FILENO) == 1) ::tcflush(STDIN_FILENO, TCIFLUSH);
}

// The serial device.

std::string SerialBackend::DevicePath(int port, Environment& environment) {
  if (auto mapped = environment.Get("VELMORATHANE_PORT" + std::to_string(port)); mapped && !mapped->empty()) {
    return *mapped;
  }
  return "/dev/ttyS" + std::to_string(port - 1);
}

bool SerialBackend::Open(const LineOpenRequest& request) {
  if (fd_ >= 0) return true;
  failure_.clear();
  if (request.kind == LineKind::InheritedSerial) {
    if (request.handle < 0 || request.handle > std::numeric_limits<int>::max() ||
        ::fcntl(static_cast<int>(request.handle), F_GETFD) == -1) {
      failure_ = "handle " + std::to_string(request.handle) + " is not open";
      return false;
    }
    return Take(static_cast<int>(request.handle), "handle " + std::to_string(request.handle), false);
  }
  if (request.port < 1) {
    failure_ = "serial port " + std::to_string(request.port) + ": no such port";
    return false;
  }
  std::string path = DevicePath(request.port, environment_);
  // Non-blocking, so the open does not wait for a carrier.
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    failure_ = line_policy::Failure(path, errno);
    return false;
  }
  return Take(fd, path, true);
}

bool SerialBackend::Take(int fd, const std::string& name, bool owned) {
  const auto refuse = [&](std::string why) {
    failure_ = name + ": " + std::move(why);
    if (owned) ::close(fd);
    return false;
  };
  if (::isatty(fd) != 1) return refuse("not a terminal device");
  if (!held_.Save(fd)) return refuse(std::string("its settings cannot be read: ") + line_policy::Reason(errno));
  termios t = held_.saved();
  // Speed, parity and data bits stay as the BBS set them; INPCK and IGNPAR too.
  MakeRaw(t, false);
  t.c_iflag |= IXON | IXOFF;
  t.c_cflag |= CREAD | CRTSCTS;
  t.c_cflag &= ~static_cast<tcflag_t>(HUPCL);
  if (!held_.Apply(fd, t)) return refuse(held_.failure());
  settings_ = t;
  fd_ = fd;
  owned_ = owned;
  // A program the sysop's shell starts must not hold the caller's line.
  if (!owned) ::fcntl(fd, F_SETFD, ::fcntl(fd, F_GETFD) | FD_CLOEXEC);
  modemLines_ = true;
  dtrWanted_ = true;
  RaiseModemLines();
  return true;
}

void SerialBackend::RaiseModemLines() {
  int bits = TIOCM_RTS | (dtrWanted_ ? TIOCM_DTR : 0);
  if (::ioctl(fd_, TIOCMBIS, &bits) != 0 && (errno == ENOTTY || errno == EINVAL)) modemLines_ = false;
}

void SerialBackend::Close() {
  if (fd_ < 0) return;
  // What the BBS had, except HUPCL: closing must never drop DTR on the caller.
  termios back = held_.saved();
  back.c_cflag &= ~static_cast<tcflag_t>(HUPCL);
  held_.RestoreTo(back);
  // An inherited handle is the BBS's: it stays open.
  if (owned_) ::close(fd_);
  fd_ = -1;
}

void SerialBackend::Refresh() {
  if (fd_ < 0) return;
  held_.Reapply();
  RaiseModemLines();
}

bool SerialBackend::CarrierDetected() {
  if (fd_ < 0) return false;
  if (!modemLines_) return true;
  int bits = 0;
  if (::ioctl(fd_, TIOCMGET, &bits) != 0) {
    if (errno == ENOTTY || errno == EINVAL) {
      modemLines_ = false;
      return true;
    }
    return false;
  }
  return (bits & TIOCM_CAR) != 0;
}

void SerialBackend::SetDtr(bool on) {
  dtrWanted_ = on;
  if (fd_ < 0 || !modemLines_) return;
  int bits = TIOCM_DTR;
  ::ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &bits);
}

void SerialBackend::DiscardInput() {
  if (fd_ >= 0) ::tcflush(fd_, TCIFLUSH);
}

}  // namespace platform::posix
