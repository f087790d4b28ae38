#include "platform/posix/posix_shell.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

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

}  // namespace

int PosixShell::RunInteractive() {
  if (terminal_ == nullptr) return -1;
  const char* shellEnv = std::getenv("SHELL");
  std::string shell = shellEnv != nullptr && *shellEnv != '\0' ? shellEnv : "/bin/sh";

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

  int result = -1;
  if (pid > 0) {
    int status = 0;
    pid_t done;
    do {
      done = ::waitpid(pid, &status, 0);
    } while (done < 0 && errno == EINTR);
    if (done == pid) {
      if (WIFEXITED(status)) {
        result = WEXITSTATUS(status);
      } else if (WIFSIGNALED(status)) {
        result = 128 + WTERMSIG(status);
      }
    }
  }
  ::sigaction(SIGINT, &oldInt, nullptr);
  ::sigaction(SIGQUIT, &oldQuit, nullptr);

  TakeForeground(terminal_->inputFd());
  terminal_->Enter();
  if (mirror_ != nullptr) mirror_->Invalidate();
  console_.Present();
  return result;
}

}  // namespace platform::posix
