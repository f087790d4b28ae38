/*
 * Checks which terminal SysopTerminal::Find settles on for remote and local callers. Each case
 * forks a child, which builds its own session from two pseudo-terminals or a pipe, calls Find and
 * reports the outcome as its exit status. The parent only waits and compares that status with the
 * expected value.
 */
#include "platform/posix/sysop_terminal.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "pty_pair.h"

namespace platform::posix {
namespace {

using testsupport::PtyPair;

// Which terminal is the sysop's, decided in a child process that has its own
// session, controlling terminal and standard streams.
TEST(SysopTerminal, FindNeverPicksTheCallersLine) {
  enum Stdio { CallerPty, ControllingPty, Pipe };
  // These double as exit statuses and start at 10 to stay clear of 2, 3 and 4, with which the
  // child reports a failed setup.
  enum Found { None = 10, ControllingTerminal = 11, StandardStreams = 12 };
  struct Case {
    const char* what;
    bool remote;
    bool controllingTerminal;  // the child gets pty A as its controlling terminal
    Stdio stdio;
    Found expected;
  };
  const Case cases[] = {
      {"remote, the caller's pty is the controlling terminal", true, true, ControllingPty, None},
      {"remote, the sysop's console controls, caller on another pty", true, true, CallerPty, ControllingTerminal},
      {"remote, no controlling terminal", true, false, CallerPty, None},
      {"local, standard streams on a terminal", false, false, CallerPty, StandardStreams},
      {"local, standard streams on a pipe", false, true, Pipe, None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PtyPair console;  // A
    PtyPair caller;   // B
    ASSERT_TRUE(console.ok() && caller.ok());
    std::fflush(nullptr);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::setsid();
      if (c.controllingTerminal) {
        // Works only after setsid: a process must lead its session and have no controlling
        // terminal yet before TIOCSCTTY can give it one.
        int a = ::open(console.slavePath().c_str(), O_RDWR);
        if (a < 0 || ::ioctl(a, TIOCSCTTY, 0) != 0) _exit(2);
      }
      int stdio = -1;
      int pipeFds[2] = {-1, -1};
      if (c.stdio == Pipe) {
        if (::pipe(pipeFds) != 0) _exit(3);
        ::dup2(pipeFds[0], STDIN_FILENO);
        ::dup2(pipeFds[1], STDOUT_FILENO);
      } else {
        const std::string& path = c.stdio == ControllingPty ? console.slavePath() : caller.slavePath();
        // O_NOCTTY keeps this open from making the pty the controlling terminal, which would spoil
        // the case that must have none.
        stdio = ::open(path.c_str(), O_RDWR | O_NOCTTY);
        if (stdio < 0) _exit(4);
        ::dup2(stdio, STDIN_FILENO);
        ::dup2(stdio, STDOUT_FILENO);
      }
      auto terminal = SysopTerminal::Find(c.remote);
      if (terminal == nullptr) _exit(None);
      // Both descriptors must be the standard ones; any other terminal found is reported as the
      // controlling one.
      bool onStdio = terminal->inputFd() == STDIN_FILENO && terminal->outputFd() == STDOUT_FILENO;
      // _exit leaves at once, so the child never runs on into the parent's checks or the test
      // runner's exit handlers.
      _exit(onStdio ? StandardStreams : ControllingTerminal);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.expected);
  }
}

}  // namespace
}  // namespace platform::posix
