// Running the sysop's command interpreter interactively on the sysop terminal.
#pragma once

namespace platform {

class Shell {
 public:
  virtual ~Shell() = default;
  // Gives the sysop terminal back in its normal mode, runs $SHELL (else /bin/sh)
  // until the sysop leaves it, then takes the terminal back. Returns the exit status.
  virtual int RunInteractive() = 0;
};

}  // namespace platform
