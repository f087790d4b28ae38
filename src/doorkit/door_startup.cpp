// Start-up in its order: DOS version, fixed values, command line, configuration
// file and drop file, the first status line and the serial line with the
// carrier-loss event armed. Beside it the ANSI query and the carrier-loss end.
#include "doorkit/door_startup.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "doorkit/caller_line.h"
#include "doorkit/display_text.h"
#include "doorkit/dropfile/drop_files.h"
#include "doorkit/installation_folder.h"
#include "doorkit/serial_port.h"
#include "doorkit/session_end.h"
#include "doorkit/sysop_console.h"
#include "doorkit/sysop_log.h"
#include "doorkit/text_utils.h"
#include "platform/clock.h"

namespace lintrove {
namespace {

constexpr int kExitRefused = 1;
constexpr std::int16_t kLocation = 0;
constexpr std::int16_t kDeviceUnavailable = 68;

// Start-up messages go to the local screen only: the caller's line is not open yet.
void LocalLine(Door& door, const std::string& text) {
  door.platform.console.Write(text);
  door.platform.console.LineEnd();
}

[[noreturn]] void RequireDos3(Door& door) {
  platform::LocalConsole& console = door.platform.console;
  console.Beep();
  console.ClearAll();
  console.LineEnd();
  LocalLine(door, "This program requires the use of DOS 3.x and above!!");
  console.Beep();
  WaitSeconds(door, 3);
  EndSession(door, "N");
}

// A refusal is an error for the sysop's log, and the caller is told.
[[noreturn]] void Refuse(Door& door, const std::string& file, const std::string& reason) {
  door.run.ending = SessionEnding::Error;
  NoteError(door, file, "", reason);
  LogError(door, 0);
  TellCallerStartFailed(door);
  if (door.serial.open || door.platform.line.IsOpen()) SerialClose(door);
  throw SessionOver{kExitRefused};
}

[[noreturn]] void RefuseMissingConfiguration(Door& door) {
  platform::LocalConsole& console = door.platform.console;
  console.SetAttribute(0x07);
  console.ClearAll();
  console.Beep();
  ShowBanner(door, "ERROR!", "#", 8, 20, ScreenAttribute(31, 4));
  console.SetCursor(20, 20);
  console.SetAttribute(0x07);
  console.Write("No Configuration file has been specified!");
  WaitSeconds(door, 3);
  Refuse(door, "", "no configuration file named on the command line");
}

[[noreturn]] void RefuseUnknownDropFile(Door& door, const std::string& configPath) {
  platform::LocalConsole& console = door.platform.console;
  console.Beep();
  console.LineEnd();
  LocalLine(door, "Configuration error!  You must specify the path to one of the following:");
  LocalLine(door, "USERS.SYS, PCBOARD.SYS, DOOR.SYS, CALLINFO.BBS, USERINFO.DAT,");
  LocalLine(door, "DORINFOx.DEF, SFDOORS.DAT, GTUSER.BBS, or TRIBBS.SYS.");
  WaitSeconds(door, 3);
  Refuse(door, configPath, "line 1's path " + door.session.dropFilePath + " names no drop file the door reads");
}

// With /ALIAS the caller plays under the drop file's alias, when it has one.
// Every reader and the alias meet here, so this is where the name the game
// stores and shows is made safe to show: a control byte in it becomes '?'.
void ChoosePlayerName(Door& door) {
  DoorSession& session = door.session;
  const std::string alias = Trim(session.userAlias);
  session.playerName = CleanName(door.options.alias && !alias.empty() ? alias : session.userFullName);
}

void SetFixedValues(Door& door) {
  DoorSession& session = door.session;
  const platform::LocalTime now = door.platform.clock.Now();
  session.timeAdjustment = 0;
  session.crlf = "\r\n";
  session.escChar = "\x1b";
  session.spaceChar = " ";
  session.doorStartMinute = static_cast<std::int16_t>(now.hour * 60 + now.minute);
  session.doorStartMs = door.platform.clock.MonotonicMs();
  session.lastActivity = platform::SecondsOfDay(now);
  session.cursorRow = 1;
  session.cursorCol = 1;
}

void OpenLine(Door& door, const lintrove::LineChoice& choice) {
  OpenCallerLine(door, choice);
  door.serial.serialLine = choice.request.kind == platform::LineKind::SerialPort ||
                           choice.request.kind == platform::LineKind::InheritedSerial;
  SetCarrierLossHandler(door, [&door] { HandleCarrierLoss(door); });
  SetCarrierWatch(door, true);
}

void StartupSteps(Door& door) {
  DoorSession& session = door.session;
  if (door.platform.environment.DosMajorVersion() < 3) RequireDos3(door);

  SetFixedValues(door);

  // /DROP=, /NODE=, /HOME= and /ALIAS come off first: the rest is read as it
  // always was, and a path given with them cannot pass for another switch.
  SplitCommandLine split = TakeCommandLineOptions(door.platform.environment.CommandTail());
  door.options = std::move(split.options);
  const std::string fullCommandLine = std::move(split.rest);
  session.commandLine = fullCommandLine;
  ReadCommandLineSwitches(door, fullCommandLine);

  // The switch is found anywhere in the whole line, even inside a directory
  // name. A local session keeps the whole line, so that its end still knows it
  // was started with the switch.
  if (HasCommandLineSwitch(fullCommandLine, "LOCAL")) {
    EnterInstallation(door, "");
    ApplyLocalSessionValues(door);
  } else {
    if (std::size_t blank = fullCommandLine.find(' '); blank != std::string::npos) {
      session.commandLine = fullCommandLine.substr(0, blank + 1);
    }
    session.commandLine = Trim(session.commandLine);
    const std::string configPath = EnterInstallation(door, session.commandLine);
    if (session.commandLine.empty()) RefuseMissingConfiguration(door);

    std::optional<DropFileKind> kind = ReadConfigurationFile(door, configPath);
    if (!kind) RefuseUnknownDropFile(door, configPath);
    session.dropFileKind = *kind;
    ReadDropFile(door, *kind);
  }
  ChoosePlayerName(door);

  if (session.userFirstName.empty()) {
    if (std::size_t blank = session.userFullName.find(' '); blank != std::string::npos) {
      session.userFirstName = session.userFullName.substr(0, blank);
    }
  }
  // A session is local only when nothing points at a caller's line: "/FD"
  // serves the caller on standard input even when the drop file says COM0.
  const lintrove::LineChoice choice = ChooseCallerLine(door, fullCommandLine);
  door.serial.lineHow = choice.how;
  if (!choice.refusal.empty()) RefuseToStart(door, choice.refusal, kDeviceUnavailable, kLocation);
  session.localMode = choice.local ? 1 : 0;
  if (choice.local) session.connectSpeed = "LOCAL";

  UpdateStatusLine(door);
  session.cursorRow = static_cast<std::int16_t>(door.platform.console.screen().cursorRow());
  session.cursorCol = static_cast<std::int16_t>(door.platform.console.screen().cursorCol());
  if (IsOn(session.localMode, On::One)) return;
  OpenLine(door, choice);
}

// The start-up module's trap: the error screen starts from a clear screen.
template <typename Steps>
void WithStartupTrap(Door& door, Steps&& steps) {
  try {
    steps();
  } catch (const SessionOver&) {
    throw;
  } catch (...) {
    door.platform.console.ClearAll();
    ReportCurrentException(door, kLocation);
  }
}

enum class CursorReport { None, Begun, Whole };

// Whether what arrived holds a whole cursor-position report (ESC [ row ; col R)
// or ends in the beginning of one.
CursorReport FindCursorReport(const std::string& heard) {
  CursorReport found = CursorReport::None;
  for (std::size_t at = heard.find("\x1b["); at != std::string::npos; at = heard.find("\x1b[", at + 1)) {
    std::size_t i = at + 2;
    while (i < heard.size() && ((heard[i] >= '0' && heard[i] <= '9') || heard[i] == ';')) ++i;
    if (i == heard.size()) found = CursorReport::Begun;
    else if (heard[i] == 'R') return CursorReport::Whole;
  }
  return found;
}

// Listens to the line for up to ms, ending as soon as a whole cursor-position
// report has arrived; true when a bracket came, as in any answer. A report
// still arriving when the time is up is given a little longer, so that its end
// is not left for the first prompt. Only the last bytes are kept to look for
// the report in, so a caller who types a lot costs nothing. The door blocks
// only in the waiter.
bool ListenForCursorReport(Door& door, int ms) {
  constexpr int kReportEndMs = platform::TicksToMs(9);
  constexpr std::size_t kKept = 32;  // longer than any report
  platform::Platform& p = door.platform;
  std::string recent;
  bool bracket = false;
  std::int64_t end = p.clock.MonotonicMs() + ms;
  bool extended = false;
  for (;;) {
    while (SerialCharsWaiting(door) != 0) {
      const char c = static_cast<char>(SerialReadChar(door));
      bracket = bracket || c == '[';
      recent.push_back(c);
      if (recent.size() > 2 * kKept) recent.erase(0, kKept);
      if (FindCursorReport(recent) == CursorReport::Whole) return true;
    }
    if (p.waiter.TerminationRequested()) break;
    std::int64_t left = end - p.clock.MonotonicMs();
    if (left <= 0 && !extended && FindCursorReport(recent) == CursorReport::Begun) {
      extended = true;
      end += kReportEndMs;
      left += kReportEndMs;
    }
    if (left <= 0) break;
    const std::uint64_t arrivedBefore = p.line.BytesArrived();
    p.waiter.WaitForInput(static_cast<int>(left));
    // Woken with nothing for the door: bytes the line's filters took in (a
    // telnet client's answers to the negotiation, sent apart from its report)
    // mean waiting on at once; else a sysop key, which is left for later. It
    // would wake the waiter again at once, so the rest is slept in ticks.
    if (SerialCharsWaiting(door) == 0 && p.line.BytesArrived() == arrivedBefore) {
      const std::int64_t rest = end - p.clock.MonotonicMs();
      if (rest > 0) p.waiter.Sleep(static_cast<int>(std::min<std::int64_t>(rest, platform::TicksToMs(1))));
    }
  }
  return bracket;
}

void AskForAnsi(Door& door) {
  DoorSession& session = door.session;
  if (IsOn(session.localMode, On::NonZero)) {
    session.ansiMode = kTrue;
    return;
  }
  for (int attempt = 0; attempt < 2; ++attempt) {
    SerialPurgeInput(door);
    SerialSendText(door, "\x1b[6n");
    // A terminal that answers ends the wait at once; a silent one gets its
    // whole two seconds. A bracket in whatever came counts as an answer, and
    // the answer is purged with anything typed along with it.
    if (ListenForCursorReport(door, platform::TicksToMs(2 * 18))) {
      session.ansiMode = kTrue;
      SerialPurgeInput(door);
      return;
    }
  }
}

void ShowCarrierLost(Door& door) {
  DoorSession& session = door.session;
  // Nothing more can reach the caller; the event must not run this again.
  if (door.serial.carrierWatch) SetCarrierWatch(door, false);
  if (IsOn(session.localDisplay)) {
    ClearScreen(door);
    platform::LocalConsole& console = door.platform.console;
    console.SetCursor(10, 20);
    console.SetAttribute(static_cast<std::uint8_t>(ScreenAttribute(12, 0)));
    console.Write("Carrier lost ...");
    console.SetAttribute(static_cast<std::uint8_t>(ScreenAttribute(11, 0)));
    console.Write(" Loading " + session.bbsName);
    console.LineEnd();
  }
}

}  // namespace

void ShowFossilMissing(Door& door) {
  ClearScreen(door);
  DisplayText(door, std::string_view("Fossil driver not initialized!"), 12, 0, 1, 0, 10, 0, 1, 1, 0, 0);
  WaitSeconds(door, 5);
}

namespace {

// A serial line without carrier at the start has no caller on it. Most often
// the BBS hands its callers over on standard I/O and its drop file names a
// COM port all the same; waiting would leave the caller a blank screen, so the
// call ends at once as a lost carrier, the likely cause in the log.
void EndWhenNoCarrierAtStart(Door& door) {
  if (!door.serial.serialLine || SerialCarrierGone(door) == kFalse) return;
  door.run.endingCause = "no carrier on " + CallerLineText(door) +
                         " at the start; a BBS that hands the caller over on standard I/O needs /FD";
  HandleCarrierLoss(door);
}

}  // namespace

void DoorStartup(Door& door) {
  WithStartupTrap(door, [&] { StartupSteps(door); });
  LogSessionStart(door);
  EndWhenNoCarrierAtStart(door);
}

void DetectGraphics(Door& door) {
  WithStartupTrap(door, [&] { AskForAnsi(door); });
}

void HandleCarrierLoss(Door& door) {
  door.run.ending = SessionEnding::CarrierLost;
  WithStartupTrap(door, [&] { ShowCarrierLost(door); });
  EndSession(door, "N");
}

}  // namespace lintrove
