// The command line's switches and the values of a session started with "LOCAL".
#include <optional>
#include <vector>

#include "doorkit/caller_line.h"
#include "doorkit/door_startup.h"
#include "doorkit/dropfile/line_file.h"
#include "doorkit/text_utils.h"
#include "platform/clock.h"

namespace lintrove {
namespace {

// The switches that carry their value after "=" and those that stand alone;
// each is a word of its own, matched without regard to case.
struct ValueOption {
  std::string_view prefix;
  std::string CommandLineOptions::*field;
};
constexpr ValueOption kValueOptions[] = {
    {"/DROP=", &CommandLineOptions::dropPath},
    {"/NODE=", &CommandLineOptions::node},
    {"/HOME=", &CommandLineOptions::home},
};

struct FlagOption {
  std::string_view name;
  bool CommandLineOptions::*field;
};
constexpr FlagOption kFlagOptions[] = {
    {"/ALIAS", &CommandLineOptions::alias},
};

// Takes the word when it is one of the options above.
bool TakeOption(std::string_view word, CommandLineOptions& options) {
  for (const ValueOption& option : kValueOptions) {
    if (word.size() >= option.prefix.size() && EqualsIgnoringCase(word.substr(0, option.prefix.size()), option.prefix)) {
      options.*option.field = std::string(word.substr(option.prefix.size()));
      return true;
    }
  }
  for (const FlagOption& option : kFlagOptions) {
    if (EqualsIgnoringCase(word, option.name)) {
      options.*option.field = true;
      return true;
    }
  }
  return false;
}

std::string TwoDigits(int value) {
  std::string text = std::to_string(value % 100);
  return text.size() < 2 ? "0" + text : text;
}

}  // namespace

SplitCommandLine TakeCommandLineOptions(std::string_view commandLine) {
  SplitCommandLine split;
  std::size_t pos = 0;
  while (pos <= commandLine.size()) {
    std::size_t end = commandLine.find(' ', pos);
    if (end == std::string_view::npos) end = commandLine.size();
    const std::string_view word = commandLine.substr(pos, end - pos);
    if (!word.empty() && !TakeOption(word, split.options)) {
      if (!split.rest.empty()) split.rest += ' ';
      split.rest += word;
    }
    pos = end + 1;
  }
  return split;
}

bool HasCommandLineSwitch(std::string_view commandLine, std::string_view name) {
  if (commandLine.find(UpperCase(name)) != std::string_view::npos) return true;
  std::size_t pos = 0;
  while (pos < commandLine.size()) {
    std::size_t end = commandLine.find(' ', pos);
    if (end == std::string_view::npos) end = commandLine.size();
    if (EqualsIgnoringCase(commandLine.substr(pos, end - pos), name)) return true;
    pos = end + 1;
  }
  return false;
}

void ReadCommandLineSwitches(Door& door, const std::string& commandLine) {
  DoorSession& session = door.session;
  session.useFossil = HasCommandLineSwitch(commandLine, "/FD") ? 1 : 0;
  if (commandLine.find('/') == std::string::npos && commandLine.find('*') == std::string::npos) return;
  if (ContainsIgnoringCase(commandLine, "%IRQ%")) {
    // Held inside the field's range, so an absurd IRQ text cannot overflow it.
    session.irqNumber = dropfile::Number16(door.platform.environment.Get("IRQ").value_or(""));
    return;
  }
  // The two characters after the first "/", or the first two of the line when
  // only a "*" is there; "/FD" gives 0, the port's default IRQ.
  const std::size_t slash = commandLine.find('/');
  const std::string digits = slash == std::string::npos ? commandLine.substr(0, 2) : commandLine.substr(slash + 1, 2);
  session.irqNumber = dropfile::Number16(digits);
}

void ApplyLocalSessionValues(Door& door) {
  DoorSession& session = door.session;
  const platform::LocalTime now = door.platform.clock.Now();
  session.userFullName = "SysOp";
  session.userFirstName = "SysOp";
  session.minutesLeftAtStart = 999;
  session.timesOn = 1;
  session.bbsName = "Local";
  session.comPort = 1;
  session.localMode = 1;
  session.nodeNumber = 1;
  session.localDisplay = kTrue;
  session.logonTimeText = platform::TimeText(now).substr(0, 5);
  session.logonMinute = static_cast<std::int16_t>(now.hour * 60 + now.minute);
  session.lastCallDate = TwoDigits(now.month) + TwoDigits(now.day) + TwoDigits(now.year);
  session.connectSpeed = "LOCAL";
  session.portSpeed = "LOCAL";
  session.ansiMode = kTrue;
  session.colourMode = kTrue;
}

// The line switches: a table of words with a value ("/SOCKET=n") and of
// words alone ("/TELNET"), each a word of its own in any case.
namespace {

// A handle as the switch gives it; text that is no number gives -1, which no
// probe takes for a socket, so the start-up is refused by name.
std::intptr_t HandleFrom(std::string_view text) {
  std::optional<std::int64_t> value = WholeNumber(text);
  return value ? static_cast<std::intptr_t>(*value) : std::intptr_t{-1};
}

struct ValueSwitch {
  std::string_view prefix;  // up to and including "=", matched in any case
  void (*apply)(lintrove::LineSwitches& switches, std::string_view value);
};

const ValueSwitch kValueSwitches[] = {
    {"/SOCKET=", [](lintrove::LineSwitches& s, std::string_view v) {
       s.socket = true;
       s.socketHandle = HandleFrom(v);
     }},
    {"/CONNECT=", [](lintrove::LineSwitches& s, std::string_view v) { s.connect = std::string(v); }},
};

struct FlagSwitch {
  std::string_view name;
  bool lintrove::LineSwitches::*flag;
};

const FlagSwitch kFlagSwitches[] = {
    {"/SOCKET", &lintrove::LineSwitches::socket},
    {"/TELNET", &lintrove::LineSwitches::telnet},
    {"/UTF8", &lintrove::LineSwitches::utf8},
};

std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find(' ', pos);
    if (end == std::string_view::npos) end = text.size();
    if (end > pos) words.push_back(text.substr(pos, end - pos));
    pos = end + 1;
  }
  return words;
}

}  // namespace

lintrove::LineSwitches ReadLineSwitches(std::string_view commandLine) {
  lintrove::LineSwitches switches;
  switches.local = HasCommandLineSwitch(commandLine, "LOCAL");
  switches.standardHandles = HasCommandLineSwitch(commandLine, "/FD");
  for (std::string_view word : Words(commandLine)) {
    for (const FlagSwitch& s : kFlagSwitches) {
      if (EqualsIgnoringCase(word, s.name)) switches.*(s.flag) = true;
    }
    for (const ValueSwitch& s : kValueSwitches) {
      if (word.size() > s.prefix.size() && EqualsIgnoringCase(word.substr(0, s.prefix.size()), s.prefix)) {
        s.apply(switches, word.substr(s.prefix.size()));
      }
    }
  }
  return switches;
}

}  // namespace lintrove
