#include "support/pty_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <stdexcept>

#include "platform/cp437.h"

namespace testsupport {
namespace {

long long NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Length of the UTF-8 sequence a lead byte starts (1 for ASCII and stray bytes).
int SequenceLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

PtyProcess::PtyProcess(const std::string& program, const std::vector<std::string>& args, const std::string& cwd) {
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) throw std::runtime_error("no pty");
  std::string slaveName = ::ptsname(master_);
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  ::ioctl(master_, TIOCSWINSZ, &size);
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    ::setsid();
    int slave = ::open(slaveName.c_str(), O_RDWR);
    if (slave < 0) ::_exit(126);
    ::ioctl(slave, TIOCSCTTY, 0);
    ::dup2(slave, 0);
    ::dup2(slave, 1);
    ::dup2(slave, 2);
    if (slave > 2) ::close(slave);
    if (::chdir(cwd.c_str()) != 0) ::_exit(126);
    ::setenv("TERM", "xterm", 1);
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
  if (master_ >= 0) ::close(master_);
}

void PtyProcess::Send(const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

void PtyProcess::Signal(int signal) {
  if (pid_ > 0 && status_ < 0) ::kill(pid_, signal);
}

void PtyProcess::Feed(const char* data, std::size_t size) {
  output_.append(data, size);
  pendingUtf8_.append(data, size);
  std::string cp437;
  std::size_t i = 0;
  while (i < pendingUtf8_.size()) {
    unsigned char lead = static_cast<unsigned char>(pendingUtf8_[i]);
    int length = SequenceLength(lead);
    if (i + static_cast<std::size_t>(length) > pendingUtf8_.size()) break;
    if (length == 1) {
      cp437.push_back(static_cast<char>(lead));
    } else {
      char32_t ch = lead & (0x7F >> length);
      for (int k = 1; k < length; ++k) ch = (ch << 6) | (static_cast<unsigned char>(pendingUtf8_[i + k]) & 0x3F);
      auto byte = platform::UnicodeToCp437(ch);
      cp437.push_back(static_cast<char>(byte ? *byte : '?'));
    }
    i += static_cast<std::size_t>(length);
  }
  pendingUtf8_.erase(0, i);
  screen_.Write(cp437);
}

bool PtyProcess::WaitForScreen(const std::function<bool(const platform::ScreenModel&)>& done, int timeoutMs) {
  long long deadline = NowMs() + timeoutMs;
  for (;;) {
    if (done(screen_)) return true;
    long long left = deadline - NowMs();
    if (left <= 0) return false;
    pollfd p{master_, POLLIN, 0};
    int ready = ::poll(&p, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return done(screen_);
    char buffer[4096];
    ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return done(screen_);  // the program closed its terminal
    Feed(buffer, static_cast<std::size_t>(n));
  }
}

bool PtyProcess::WaitForText(const std::string& text, int timeoutMs) {
  return WaitForScreen(
      [&](const platform::ScreenModel& s) {
        for (int row = 1; row <= platform::ScreenModel::kRows; ++row) {
          if (s.RowText(row).find(text) != std::string::npos) return true;
        }
        return false;
      },
      timeoutMs);
}

int PtyProcess::WaitForExit(int timeoutMs) {
  long long deadline = NowMs() + timeoutMs;
  while (NowMs() < deadline) {
    int status = 0;
    pid_t r = ::waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      return status_;
    }
    // Keep draining the terminal so the program never blocks writing to it.
    WaitForScreen([](const platform::ScreenModel&) { return false; }, 20);
  }
  return -1;
}

}  // namespace testsupport
