// Lintrove, the door kit. A Door is the running session: the one DoorSession
// record, the platform it talks through, and the small pieces of kit state that
// several modules share. Every kit routine takes the Door as its first argument
// and otherwise keeps the argument lists callers know.
// WaitSeconds and WaitSecondsOrKey are in door_waits.cpp.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "doorkit/door_session.h"
#include "platform/platform.h"

namespace lintrove {

// The serial driver's state as the kit sees it.
struct SerialState {
  bool open = false;
  bool carrierWatch = false;    // the carrier-loss event is switched on
  bool eventPending = false;    // raised by a check or send that found the carrier gone
  bool handlingEvent = false;   // the handler is running; it is not entered twice
  std::int32_t refreshedWindow = -1;  // first second of the idle window whose line refresh is done
  std::function<void()> carrierLossHandler;
  // The caller's line (fossil 1) this session, as the line choice found it.
  platform::LineOpenRequest callerLine = platform::RequestFor(platform::LineKind::StandardHandles);
  std::string lineHow;  // how the line choice found the caller's line, for the sysop's log
  bool serialLine = false;  // the caller's line is a serial device (opened by port or inherited)
};

// The sysop console's own state.
struct ConsoleState {
  bool helpLineShown = false;  // rows 24-25 show the help line, not the status line
  // The attribute the ANSI text written to the local console last left, so that
  // the next ANSI text starts from the same state as on the caller's terminal.
  std::uint8_t ansiAttribute = 0x07;
  // The session's screen as the caller has it, kept unseen while the local
  // screen does not show it all (display off, or back on but not cleared since),
  // so that a shell or chat can give the caller his screen back.
  platform::LocalConsole hiddenScreen;
  bool hiddenScreenKept = false;
};

// The bounds on the caller's typing (typing_limits.h): the key bucket and the
// bells rung in the current second.
struct TypingLimits {
  bool bucketStarted = false;
  std::int64_t keys = 0;
  std::int64_t refilledAtMs = 0;
  bool floodLogged = false;
  int bellsInSecond = 0;
  std::int64_t bellSecondStartMs = 0;
};

// The switches of the command line that carry a value or a way of running,
// taken off it before the rest is read as the kit always read it.
struct CommandLineOptions {
  std::string dropPath;  // /DROP=PATH: the drop file, in place of the configuration's line 1
  std::string node;      // /NODE=n: replaces %NODE% in the configuration's line 1
  std::string home;      // /HOME=DIR: the installation
  bool alias = false;    // /ALIAS: the player is named by the caller's alias
};

// How a session ended, as the sysop's log says it.
enum class SessionEnding { Normal, CarrierLost, TimeUp, Inactivity, Sysop, Error };

// What the sysop's log and a failed start need to know about the run.
struct RunRecord {
  SessionEnding ending = SessionEnding::Normal;
  std::string installation;        // the folder the door runs in
  std::string installationReason;  // how it was found
  bool started = false;            // the game is under way: start-up is over
  bool callerTold = false;         // the caller has had the failed-start line
  bool callerScreenDrawn = false;  // an ANSI screen was cleared on the caller's line
  std::string endingCause;         // why the session ended as it did, when the door can tell
  // The fault about to be reported, for the sysop's log: the file, what was
  // being done and the system's reason (empty when not known).
  std::string errorFile;
  std::string errorOperation;
  std::string errorReason;
};

struct Door {
  explicit Door(platform::Platform& p) : platform(p) {}
  Door(const Door&) = delete;
  Door& operator=(const Door&) = delete;

  DoorSession session;
  platform::Platform& platform;
  SerialState serial;
  ConsoleState console;
  TypingLimits typing;
  CommandLineOptions options;
  RunRecord run;
};

// Waits n seconds, counted as n * 18 ticks of the PC clock.
void WaitSeconds(Door& door, int seconds);
// Waits up to n seconds (n * 18 ticks); a key on the local keyboard ends the wait early.
void WaitSecondsOrKey(Door& door, int seconds);

}  // namespace lintrove
