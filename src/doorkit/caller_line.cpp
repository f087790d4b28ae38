#include "doorkit/caller_line.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "doorkit/door_startup.h"
#include "doorkit/dropfile/drop_file_formats.h"
#include "doorkit/dropfile/drop_files.h"
#include "doorkit/dropfile/line_file.h"
#include "doorkit/installation_folder.h"
#include "doorkit/serial_port.h"
#include "doorkit/session_end.h"
#include "doorkit/session_over.h"
#include "doorkit/sysop_log.h"
#include "doorkit/text_utils.h"
#include "platform/files.h"

namespace lintrove {
namespace {

constexpr int kExitRefused = 1;
constexpr std::int16_t kDeviceUnavailable = 68;
constexpr std::int16_t kLineLocation = 0;

// A handle as the file gives it; -1 when it is no number.
std::intptr_t HandleFrom(std::string_view text) {
  std::optional<std::int64_t> value = WholeNumber(text);
  return value ? static_cast<std::intptr_t>(*value) : std::intptr_t{-1};
}

// A DOOR.SYS line 1 that names a BBS's own door-kit line: "COM0:STDIO", "COM0:SOCKETn".
lintrove::DropFileFacts DoorSysPortFacts(std::string_view portText, lintrove::DropFileFacts facts) {
  const std::string upper = UpperCase(Trim(portText));
  if (upper == "COM0:STDIO") {
    facts.line = lintrove::DropFileLine::StandardHandles;
  } else if (upper.rfind("COM0:SOCKET", 0) == 0) {
    facts.line = lintrove::DropFileLine::Socket;
    facts.handle = HandleFrom(std::string_view(upper).substr(11));
  }
  return facts;
}

std::string KindName(DropFileKind kind) {
  switch (kind) {
    case DropFileKind::Door32Sys: return "DOOR32.SYS";
    case DropFileKind::DoorSys: return "DOOR.SYS";
    default: return "drop file";
  }
}

std::optional<std::string> ReadSilently(const std::string& path) {
  try {
    return dropfile::ReadDropFileBytes(path);
  } catch (...) {
    return std::nullopt;
  }
}

// What a drop file says about the line, read silently: DOOR32.SYS lines 1, 2
// and 4, DOOR.SYS lines 1 and 2, the kind of any other; nothing when the path
// names no drop file or it cannot be read.
DoorSession LineFactsOf(const std::string& path) {
  DoorSession session;
  const std::optional<DropFileKind> kind = DropFileKindForPath(path);
  std::optional<std::string> bytes = kind ? ReadSilently(path) : std::nullopt;
  if (bytes && *kind == DropFileKind::Door32Sys) {
    std::vector<std::string> fields = dropfile::SplitLines(*bytes, 12);
    if (!dropfile::Door32SysProblem(fields)) {
      for (std::string& field : fields) field = Trim(field);
      session.dropFileKind = *kind;
      dropfile::StoreLines(session, dropfile::LineFile(std::move(fields)), 11, {1, 2, 4});
    }
  } else if (bytes && *kind == DropFileKind::DoorSys) {
    const dropfile::LineFile file(dropfile::SplitLines(*bytes, 2));
    session.dropFileKind = *kind;
    session.comPortText = Trim(file.Line(1));
    session.connectSpeed = Trim(file.Line(2));
    dropfile::ApplyPortRule(session);
  } else if (bytes) {
    // Another kind: only /FD puts its caller on the standard handles.
    session.dropFileKind = *kind;
  }
  return session;
}

}  // namespace

bool WriterSendsRawTelnet(std::string_view bbsId) {
  static constexpr std::string_view kRawTelnetWriters[] = {"WWIV", "Mystic", "EleBBS", "Magicka"};
  return std::any_of(std::begin(kRawTelnetWriters), std::end(kRawTelnetWriters),
                     [&](std::string_view name) { return ContainsIgnoringCase(bbsId, name); });
}

lintrove::DropFileFacts DropFileLineFacts(const DoorSession& session) {
  lintrove::DropFileFacts facts;
  facts.name = KindName(session.dropFileKind);
  if (session.dropFileKind == DropFileKind::None) return facts;
  if (session.dropFileKind == DropFileKind::Door32Sys) {
    facts.line = lintrove::DropFileLine::Door32;
    facts.commType = static_cast<int>(WholeNumber(dropfile::StoredLine(session, 1)).value_or(0));
    const std::intptr_t handle = HandleFrom(dropfile::StoredLine(session, 2));
    if (handle >= 0) facts.handle = handle;
    facts.telnetByDefault = WriterSendsRawTelnet(dropfile::StoredLine(session, 4));
    return facts;
  }
  if (session.comPort >= 1 && session.comPort <= 15 && session.connectSpeed != "LOCAL") {
    facts.line = lintrove::DropFileLine::SerialPort;
    facts.port = session.comPort;
  } else {
    facts.line = lintrove::DropFileLine::NoPort;
  }
  if (session.dropFileKind == DropFileKind::DoorSys) return DoorSysPortFacts(session.comPortText, facts);
  return facts;
}

lintrove::LineChoice ChooseCallerLine(Door& door, std::string_view commandLine) {
  lintrove::LineSwitches switches = ReadLineSwitches(commandLine);
  switches.irq = door.session.irqNumber;
  return lintrove::ChooseLine(switches, DropFileLineFacts(door.session), door.platform.lineProbe);
}

LineChoice PeekCallerLine(platform::Environment& environment, platform::LineProbe& probe) {
  // The same reading of the command line as the start-up's and the same files
  // (LocateDoorFiles), so that /DROP=, /NODE= and /HOME= lead both to the same
  // drop file; a relative path in line 1 counts from the installation the door
  // will run in. Nothing moves and nothing is reported: whatever stops the
  // start-up here is the start-up's to report, and the early look then finds
  // no drop file.
  const SplitCommandLine split = TakeCommandLineOptions(environment.CommandTail());
  const std::string& tail = split.rest;
  const LineSwitches switches = ReadLineSwitches(tail);
  DoorSession session;
  const std::string configWord = Trim(tail.substr(0, tail.find(' ')));
  if (!switches.local && !configWord.empty()) {
    try {
      const DoorFiles files =
          LocateDoorFiles(platform::CurrentDirectory(), split.options, configWord, environment.ProgramPath());
      const std::vector<std::string> lines = dropfile::SplitLines(dropfile::ReadDropFileBytes(files.configPath), 1);
      CommandLineOptions options = split.options;
      options.dropPath = files.dropPath;
      const std::string line1 = lines.empty() ? "" : Trim(lines[0]);
      session = LineFactsOf(AbsoluteFrom(files.installation.folder, DropFilePathFromLine(options, environment, line1)));
    } catch (...) {
      session = DoorSession{};
    }
  }
  return ChooseLine(switches, DropFileLineFacts(session), probe);
}

void RefuseToStart(Door& door, const std::string& message, std::int16_t errorNumber, std::int16_t location) {
  // The line named is not usable, so the caller cannot be told; the sysop's log is.
  door.run.ending = SessionEnding::Error;
  NoteError(door, "", "", message);
  LogError(door, errorNumber);
  platform::LocalConsole& console = door.platform.console;
  console.SetAttribute(0x07);
  console.ClearAll();
  console.Beep();
  console.PutText(10, 1, "Cannot start the door:", 12);
  // Wrapped at blanks into the rows below, so that no word is cut.
  std::string_view rest = message;
  for (int row = 12; row <= 20 && !rest.empty(); ++row) {
    std::size_t cut = rest.size() <= 80 ? rest.size() : rest.substr(0, 81).rfind(' ');
    if (cut == std::string_view::npos || cut == 0) cut = std::min<std::size_t>(80, rest.size());
    console.PutText(row, 1, rest.substr(0, cut), 15);
    rest.remove_prefix(cut);
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  }
  try {
    platform::AppendFile(platform::ResolveFileName(kErrorLogName),
                         ErrorLogLine(errorNumber, location, door.platform.clock.Now()));
  } catch (...) {
    // Nowhere else to report it than the screen that already shows it.
  }
  WaitSecondsOrKey(door, 3);
  throw SessionOver{kExitRefused};
}

void OpenCallerLine(Door& door, const lintrove::LineChoice& choice) {
  DoorSession& session = door.session;
  door.serial.lineHow = choice.how;
  if (choice.request.kind == platform::LineKind::SerialPort) {
    SerialOpen(door, session.comPort, session.irqNumber, 0, 0, 0, 3, 0);
    // Without the line there is no caller to serve: the sysop is told which
    // device failed and why, here and in the error log.
    if (session.comPort != 0 && !door.serial.open) {
      std::string reason = door.platform.line.OpenFailure();
      if (reason.empty()) reason = "serial port " + std::to_string(session.comPort) + " cannot be opened";
      ReportErrorAndAbort(door, kDeviceUnavailable, kLineLocation, reason);
    }
    return;
  }
  door.serial.callerLine = choice.request;
  session.useFossil = 1;
  // The port number means nothing on these lines; 0 would leave the line closed.
  SerialOpen(door, std::max<std::int16_t>(session.comPort, 1), session.fossilStatus, 0, 0, 0, 3, 1);
  if (session.fossilStatus == kFossilPresent) return;
  if (choice.request.kind == platform::LineKind::StandardHandles) {
    ShowFossilMissing(door);
    return;
  }
  std::string why = door.platform.line.OpenFailure();
  RefuseToStart(door, "cannot open the " + std::string(platform::LineKindName(choice.request.kind)) + " (" +
                          choice.how + ")" + (why.empty() ? "" : ": " + why),
                kDeviceUnavailable, kLineLocation);
}

}  // namespace lintrove
