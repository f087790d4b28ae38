#include "support/pty_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <stdexcept>

#include "support/caller_screen.h"

namespace testsupport {

PtyTerminal::PtyTerminal() {
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) throw std::runtime_error("no pty");
  slaveName_ = ::ptsname(master_);
  slave_ = ::open(slaveName_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slave_ < 0) throw std::runtime_error("no pty slave");
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  ::ioctl(master_, TIOCSWINSZ, &size);
}

PtyTerminal::~PtyTerminal() { Close(); }

void PtyTerminal::Close() {
  if (master_ >= 0) ::close(master_);
  if (slave_ >= 0) ::close(slave_);
  master_ = slave_ = -1;
}

void PtyTerminal::Send(const std::string& bytes) {
  std::size_t done = 0;
  while (master_ >= 0 && done < bytes.size()) {
    ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

termios PtyTerminal::Settings() const {
  termios t{};
  if (master_ < 0 || ::tcgetattr(master_, &t) != 0) throw std::runtime_error("no terminal settings");
  return t;
}

void PtyTerminal::Feed(const char* data, std::size_t size) {
  output_.append(data, size);
  if (caller_) {
    answeredUpTo_ = AnswerCursorRequests(output_, answeredUpTo_, [this] { Send("\x1b[1;1R"); });
    screen_.Write(std::string_view(data, size));
    return;
  }
  pendingUtf8_.append(data, size);
  screen_.Write(TakeUtf8AsCp437(pendingUtf8_));
}

bool PtyTerminal::ReadOnce() {
  char buffer[4096];
  ssize_t n;
  do {
    n = ::read(master_, buffer, sizeof buffer);
  } while (n < 0 && errno == EINTR);
  if (n <= 0) return false;
  Feed(buffer, static_cast<std::size_t>(n));
  return true;
}

bool PtyTerminal::PumpOnce(int timeoutMs) {
  pollfd fds[2] = {{master_, POLLIN, 0}, {-1, POLLIN, 0}};
  if (partner_ != nullptr && partner_->open()) fds[1].fd = partner_->master_;
  int ready = ::poll(fds, 2, timeoutMs);
  if (ready <= 0) return false;
  bool read = false;
  if ((fds[0].revents & POLLIN) != 0) read = ReadOnce();
  if ((fds[1].revents & POLLIN) != 0) read = partner_->ReadOnce() || read;
  return read;
}

void PtyTerminal::Pump(int timeoutMs) { PumpOnce(timeoutMs); }

void PtyTerminal::TakeHeld() {
  // Bounded, should something outlive the program and keep writing.
  constexpr int kMostReads = 4096;
  for (int i = 0; i < kMostReads && master_ >= 0 && PumpOnce(0); ++i) {
  }
}

bool PtyTerminal::ReadFor(int timeoutMs) {
  if (master_ < 0) return false;
  Pump(timeoutMs);
  return true;
}

bool PtyTerminal::WaitForScreen(const std::function<bool(const platform::ScreenModel&)>& done, int timeoutMs) {
  return WaitForScreenThrough(screen_, done, timeoutMs, [this](int ms) { return ReadFor(ms); });
}

bool PtyTerminal::WaitForText(const std::string& text, int timeoutMs) {
  return WaitForScreen([&](const platform::ScreenModel& s) { return ScreenShows(s, text); }, timeoutMs);
}

void PtyTerminal::Drain(int timeoutMs) {
  ReadForTime(timeoutMs, [this](int ms) { return ReadFor(ms); });
}

PtyProcess::PtyProcess(const std::string& program, const std::vector<std::string>& args, const std::string& cwd,
                       const PtyOptions& options)
    : callerLine_(options.callerLine) {
  if (callerLine_ != nullptr) {
    terminal_.SetPartner(callerLine_);
    callerLine_->SetPartner(&terminal_);
  }
  const std::string consoleName = terminal_.slaveName();
  const std::string lineName = callerLine_ != nullptr ? callerLine_->slaveName() : std::string();
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    ::setsid();
    int slave = ::open(consoleName.c_str(), O_RDWR);
    if (slave < 0) ::_exit(126);
    ::ioctl(slave, TIOCSCTTY, 0);
    int line = slave;
    if (!lineName.empty()) {
      line = ::open(lineName.c_str(), O_RDWR | O_NOCTTY);
      if (line < 0) ::_exit(126);
    }
    int error = slave;
    if (!options.errorFile.empty()) {
      error = ::open(options.errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (error < 0) ::_exit(126);
    }
    ::dup2(line, 0);
    ::dup2(line, 1);
    ::dup2(error, 2);
    for (int fd : {slave, line, error}) {
      if (fd > 2) ::close(fd);
    }
    if (::chdir(cwd.c_str()) != 0) ::_exit(126);
    ::setenv("TERM", "xterm", 1);
    for (const std::string& setting : options.environment) ::putenv(const_cast<char*>(setting.c_str()));
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
}

PtyProcess::~PtyProcess() {
  if (pid_ > 0 && status_ < 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  if (callerLine_ != nullptr) callerLine_->SetPartner(nullptr);
}

void PtyProcess::Signal(int signal) {
  if (pid_ > 0 && status_ < 0) ::kill(pid_, signal);
}

int PtyProcess::WaitForExit(int timeoutMs) {
  if (status_ >= 0) return status_;
  long long deadline = NowMs() + timeoutMs;
  while (NowMs() < deadline) {
    int status = 0;
    pid_t r = ::waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      // What the program wrote just before it ended may still be in the
      // terminal, unread: it is taken in now, from the terminals read below.
      if (terminal_.open()) {
        terminal_.TakeHeld();
      } else if (callerLine_ != nullptr && callerLine_->open()) {
        callerLine_->TakeHeld();
      }
      return status_;
    }
    // Keep draining the terminals so the program never blocks writing to them.
    if (terminal_.open()) {
      terminal_.Drain(10);
    } else if (callerLine_ != nullptr && callerLine_->open()) {
      callerLine_->Drain(10);
    } else {
      ::usleep(10000);
    }
  }
  return -1;
}

}  // namespace testsupport
