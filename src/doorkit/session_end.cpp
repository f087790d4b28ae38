// The two ways out of the door: EndSession (farewell lines, the drop file
// written back, the line closed) and ReportErrorAndAbort (the error screen and
// one line in LNTROV.ERR, the drop file left alone). Both throw SessionOver.
#include "doorkit/session_end.h"

#include <algorithm>

#include "doorkit/caller_line.h"
#include "doorkit/door_startup.h"
#include "doorkit/display_text.h"
#include "doorkit/dropfile/drop_files.h"
#include "doorkit/error_table.h"
#include "doorkit/serial_port.h"
#include "doorkit/sysop_log.h"
#include "doorkit/text_utils.h"
#include "platform/files.h"

namespace lintrove {
namespace {

constexpr int kExitNormal = 0;
constexpr int kExitAbort = 1;
constexpr std::int16_t kAnyOtherFault = 5;

// The banner of the error screens: blinking bright white on red.
std::int16_t BannerAttribute() { return ScreenAttribute(31, 4); }

// The carrier-loss event is off while the line is being closed, so a send that
// fails on the way out cannot start the session's end a second time.
void CloseLine(Door& door) {
  constexpr int kDrainLimitMs = 1000;
  if (door.serial.carrierWatch) SetCarrierWatch(door, false);
  SerialDrain(door, kDrainLimitMs);
  if (door.serial.open || door.platform.line.IsOpen()) SerialClose(door);
}

// One step of the abort path. The abort path has to end the program whatever
// fails on it, so a failure inside a step is dropped and the next step runs.
template <typename Step>
void Attempt(Step&& step) {
  try {
    step();
  } catch (...) {
  }
}

void ShowErrorScreen(Door& door, const std::string& text, const std::string& detail) {
  platform::LocalConsole& console = door.platform.console;
  console.SetAttribute(0x07);
  console.ClearAll();
  console.Beep();
  ShowBanner(door, "ERROR!", "#", 8, 20, BannerAttribute());
  console.SetCursor(20, 20);
  console.SetAttribute(static_cast<std::uint8_t>(ScreenAttribute(12 + 16, 0)));
  console.Write(text);
  console.SetAttribute(static_cast<std::uint8_t>(ScreenAttribute(15, 0)));
  console.Write("  Aborting.......");
  console.LineEnd();
  if (detail.empty()) return;
  console.SetCursor(22, 20);
  console.SetAttribute(static_cast<std::uint8_t>(ScreenAttribute(15, 0)));
  console.Write(detail);
  console.LineEnd();
}

void ShowWriterMissing(Door& door) {
  platform::LocalConsole& console = door.platform.console;
  console.Beep();
  console.SetAttribute(0x07);
  console.ClearAll();
  ShowBanner(door, "ERROR!", "#", 8, 20, BannerAttribute());
  console.SetCursor(20, 20);
  console.SetAttribute(0x07);
  console.Write("Error writing System File!!");
  WaitSeconds(door, 4);
}

void ShowFarewell(Door& door) {
  DoorSession& session = door.session;
  const bool ansi = IsOn(session.ansiMode);

  NewLines(door, 1);
  const std::string thanksPlain = "Thank you for using " + session.doorName;
  std::string thanks = "Thank you for using ^" + session.doorName + "^";
  if (!ansi) thanks.insert(0, static_cast<std::size_t>(FarewellPad(thanksPlain.size())), ' ');
  DisplayText(door, thanks, 14, 0, 0, 0, 0, 0, 1, ansi ? 1 : 0, 0, 1);

  NewLines(door, 1);
  const std::string bbs = Trim(session.bbsName);
  const std::string reloadsPlain = "Please wait while " + bbs + " RELOADS.";
  std::string reloads = "Please wait while |" + bbs + "| reloads.";
  if (!ansi) reloads.insert(0, static_cast<std::size_t>(FarewellPad(reloadsPlain.size())), ' ');
  DisplayText(door, reloads, 11, 0, 0, 0, 0, 0, 0, ansi ? 1 : 0, 0, 1);

  DisplayText(door, std::string(" "), 15, 0, 0, 0, 0, 0, 1, 0, 0, 0);
}

void EndSessionSteps(Door& door, const std::string& mode) {
  DoorSession& session = door.session;
  // A carrier lost while the farewell is sent must not end the session again.
  if (door.serial.carrierWatch) SetCarrierWatch(door, false);

  if (HasCommandLineSwitch(session.commandLine, "LOCAL")) {
    platform::LocalConsole& console = door.platform.console;
    console.LineEnd();
    console.Write("Returning you to DOS");
    console.LineEnd();
  } else {
    if (EqualsIgnoringCase(Trim(mode), "Y")) ShowFarewell(door);
    if (WriteDropFile(door) == WriteOutcome::NoWriter) ShowWriterMissing(door);
  }
  if (!IsOn(session.localMode, On::NonZero)) CloseLine(door);
}

}  // namespace

int FarewellPad(std::size_t plainLength) {
  const std::size_t measured = std::min<std::size_t>(plainLength, 78);
  return static_cast<int>(RoundHalfEven((80.0 - static_cast<double>(measured)) / 2.0));
}

std::string ErrorLogLine(std::int16_t errorNumber, std::int16_t location, const platform::LocalTime& when,
                         const std::string& detail) {
  return "Lintrove: ERROR # " + NumberText(std::int64_t{errorNumber}) + " " + " in Line" +
         NumberText(std::int64_t{location}) + " " + " ON " + platform::DateText(when) + " AT " +
         platform::TimeText(when) + (detail.empty() ? "" : ": " + detail) + "\r\n";
}

void EndSession(Door& door, const std::string& mode) {
  try {
    EndSessionSteps(door, mode);
  } catch (const SessionOver&) {
    throw;  // a writer that failed has already reported and ended the run
  } catch (...) {
    ReportCurrentException(door, 0);
  }
  throw SessionOver{kExitNormal};
}

void TellCallerStartFailed(Door& door) {
  if (door.run.started || door.run.callerTold) return;
  door.run.callerTold = true;
  if (!door.serial.open) {
    // Not open yet: a line the command line (or what was read of the drop
    // file) names outright can be opened for the one line; a serial port
    // waits for settings the start-up never reached.
    const lintrove::LineChoice choice =
        ChooseCallerLine(door, TakeCommandLineOptions(door.platform.environment.CommandTail()).rest);
    if (choice.local || !choice.refusal.empty() || choice.request.kind == platform::LineKind::SerialPort) return;
    door.serial.callerLine = choice.request;
    std::int16_t status = 0;
    // The port number means nothing on these lines; 0 would leave the line closed.
    SerialOpen(door, 1, status, 0, 0, 0, 3, 1);
  }
  // Over a screen the door has drawn (the title), the line goes on the last
  // row of the door's screen, cleared first, not wherever the cursor stood.
  const std::string place = door.run.callerScreenDrawn ? "\x1b[0m\x1b[23;1H\x1b[K" : "";
  SerialSendText(door, place + kNotSetUpText + "\r\n");
}

void ReportErrorAndAbort(Door& door, std::int16_t errorNumber, std::int16_t location) {
  ReportErrorAndAbort(door, errorNumber, location, std::string());
}

void ReportErrorAndAbort(Door& door, std::int16_t errorNumber, std::int16_t location, const std::string& detail) {
  const std::string text = ErrorText(errorNumber);
  door.run.ending = SessionEnding::Error;
  Attempt([&] { LogError(door, errorNumber); });
  Attempt([&] { TellCallerStartFailed(door); });
  Attempt([&] { ShowErrorScreen(door, text, detail); });
  Attempt([&] { WaitSecondsOrKey(door, 2); });
  // When the log cannot be written the run still ends: there is nowhere else
  // to report it than the screen that already shows the error.
  Attempt([&] {
    const std::string line = ErrorLogLine(errorNumber, location, door.platform.clock.Now(), detail);
    platform::AppendFile(platform::ResolveFileName(kErrorLogName), line);
  });
  Attempt([&] { CloseLine(door); });
  throw SessionOver{kExitAbort};
}

void ReportCurrentException(Door& door, std::int16_t location) {
  std::exception_ptr error = std::current_exception();
  if (error) {
    try {
      std::rethrow_exception(error);
    } catch (const SessionOver&) {
      throw;
    } catch (...) {
    }
  }
  NoteException(door, error);
  ReportErrorAndAbort(door, error ? ErrorNumberFor(error) : kAnyOtherFault, location);
}

}  // namespace lintrove
