// Running the sysop's command interpreter interactively on the sysop terminal.
#pragma once

#include <functional>

namespace platform {

class Shell {
 public:
  virtual ~Shell() = default;
  // Gives the sysop terminal back in its normal mode, runs $SHELL (else /bin/sh)
  // until the sysop leaves it, then takes the terminal back. Returns the exit
  // status. While the shell runs, watch is called every so often and at once
  // when a termination request arrives, so the door can keep an eye on the
  // caller's line; it must not throw.
  virtual int RunInteractive(const std::function<void()>& watch) = 0;
  int RunInteractive() {
    return RunInteractive([] {});
  }
};

}  // namespace platform
