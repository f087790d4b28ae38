// The sysop's terminal: where the local screen is mirrored and the local
// keyboard is read. While the door runs it is in raw mode and on the alternate
// screen; it goes back to its normal state for a shell, at the end, and on
// every way out (a crash included, through the restore slots of signals.h).
#pragma once

#include <memory>
#include <string_view>
#include <termios.h>

#include "platform/posix/signals.h"

namespace platform::posix {

class SysopTerminal {
 public:
  // A terminal read on inputFd and written on outputFd; ownedFd (if not -1) is
  // closed with the object.
  SysopTerminal(int inputFd, int outputFd, int ownedFd = -1);
  ~SysopTerminal();
  SysopTerminal(const SysopTerminal&) = delete;
  SysopTerminal& operator=(const SysopTerminal&) = delete;

  // Which terminal is the sysop's. In a local session, standard input and
  // output when both are terminals. In a remote session (the caller is on
  // standard input and output), the controlling terminal when there is one and
  // it is not the caller's device. Null when there is none: the door runs headless.
  static std::unique_ptr<SysopTerminal> Find(bool remoteSession);

  // Raw mode, alternate screen, cleared. False when the terminal refused.
  bool Enter();
  // Back to how it was found: alternate screen left, colours reset, cursor shown,
  // settings restored. Does nothing when not entered.
  void Leave();
  bool entered() const { return entered_; }
  // False once a write failed for good (the terminal went away).
  bool alive() const { return alive_; }

  int inputFd() const { return inputFd_; }
  int outputFd() const { return outputFd_; }
  // The terminal's number of rows as it reports it; 0 when it does not say.
  int Rows() const;
  // Writes everything; a terminal that cannot take it any more is marked dead.
  void Write(std::string_view bytes);

 private:
  int inputFd_;
  int outputFd_;
  int ownedFd_;
  bool entered_ = false;
  bool alive_ = true;
  bool haveSaved_ = false;
  termios saved_{};
  RestoreSlot restore_;
};

// What undoes Enter(): leave the alternate screen, reset colours, show the cursor.
inline constexpr std::string_view kLeaveScreen = "\x1b[0m\x1b[?25h\x1b[?1049l";

}  // namespace platform::posix
