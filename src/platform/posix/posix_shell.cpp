#include "platform/posix/posix_shell.h"

#include <cerrno>
#include <csignal>
#include <optional>
#include <cstdlib>
#include <poll.h>
#include <string>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/posix/signals.h"

namespace platform::posix {
namespace {

// Puts the door's process group back in the terminal's foreground: a shell with
// job control took it over. SIGTTOU is held off, as a background process
// changing the foreground would otherwise be stopped by it.
void TakeForeground(int fd) {
  struct sigaction ignore {};
  struct sigaction old {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGTTOU, &ignore, &old);
  ::tcsetpgrp(fd, ::getpgrp());
  ::sigaction(SIGTTOU, &old, nullptr);
}

// A descriptor that becomes readable when the child ends, so the wait for it
// ends at once; -1 where the system has none (the watch interval then bounds it).
int ChildExitFd(pid_t pid) {
#ifdef SYS_pidfd_open
  return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
  (void)pid;
  return -1;
#endif
}

// Waits for the child, calling watch between waits; the child's status as
// RunInteractive returns it.
int WaitForChild(pid_t pid, const std::function<void()>& watch, int watchMs) {
  const int exitFd = ChildExitFd(pid);
  int result = -1;
  for (;;) {
    int status = 0;
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) {
      if (WIFEXITED(status)) {
        result = WEXITSTATUS(status);
      } else if (WIFSIGNALED(status)) {
        result = 128 + WTERMSIG(status);
      }
      break;
    }
    if (done < 0 && errno != EINTR) break;
    watch();
    std::vector<pollfd> fds;
    if (exitFd >= 0) fds.push_back(pollfd{exitFd, POLLIN, 0});
    if (TerminationFd() >= 0) fds.push_back(pollfd{TerminationFd(), POLLIN, 0});
    ::poll(fds.data(), static_cast<nfds_t>(fds.size()), watchMs);
    // A termination request wakes this wait once; the flag stays set for the watch.
    DrainTerminationFd();
  }
  if (exitFd >= 0) ::close(exitFd);
  return result;
}

}  // namespace

int PosixShell::RunInteractive(const std::function<void()>& watch) {
  if (terminal_ == nullptr) return -1;
  const std::optional<std::string> shellVariable = environment_.Get("SHELL");
  const std::string shell = shellVariable.has_value() && !shellVariable->empty() ? *shellVariable : "/bin/sh";

  terminal_->Leave();
  // Keyboard signals are for the shell while it runs, not for the door.
  struct sigaction ignore {};
  struct sigaction oldInt {};
  struct sigaction oldQuit {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGINT, &ignore, &oldInt);
  ::sigaction(SIGQUIT, &ignore, &oldQuit);

  pid_t pid = ::fork();
  if (pid == 0) {
    for (int sig : {SIGINT, SIGQUIT, SIGHUP, SIGTERM, SIGPIPE, SIGTTOU, SIGSEGV, SIGABRT, SIGBUS, SIGFPE}) {
      ::signal(sig, SIG_DFL);
    }
    // The shell talks to the sysop's terminal only, never to the caller's line.
    int in = terminal_->inputFd();
    int out = terminal_->outputFd();
    if (in != STDIN_FILENO) ::dup2(in, STDIN_FILENO);
    if (out != STDOUT_FILENO) ::dup2(out, STDOUT_FILENO);
    if (out != STDERR_FILENO) ::dup2(out, STDERR_FILENO);
    ::execl(shell.c_str(), shell.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }

  const int result = pid > 0 ? WaitForChild(pid, watch, kWatchMs) : -1;
  ::sigaction(SIGINT, &oldInt, nullptr);
  ::sigaction(SIGQUIT, &oldQuit, nullptr);

  TakeForeground(terminal_->inputFd());
  terminal_->Enter();
  if (mirror_ != nullptr) mirror_->Invalidate();
  console_.Present();
  return result;
}

}  // namespace platform::posix
