// Input: InputField's polling loop with line editing and word wrap, and the
// watchdog it runs on every pass (time limit, inactivity, line refresh).
#include "doorkit/input_field.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "doorkit/display_text.h"
#include "doorkit/door_startup.h"
#include "doorkit/serial_port.h"
#include "doorkit/session_end.h"
#include "doorkit/sysop_console.h"
#include "doorkit/sysop_log.h"
#include "doorkit/typing_limits.h"

namespace lintrove {
namespace {

constexpr std::size_t kMaxWrappedLines = 20;
// Idle seconds at which the line's settings are applied again, each window
// lasting five seconds.
constexpr std::int32_t kLineRefreshIdleSeconds[] = {50, 110};
constexpr std::int32_t kLineRefreshWindowSeconds = 5;
constexpr char kBackspace = 8;
constexpr char kEnter = 13;
constexpr std::int16_t kEscapeCode = 27;
constexpr const char* kResetSequence = "\x1b[0m";

// The lines word wrap moved out of the edited text during one call.
struct WrappedLines {
  std::vector<std::string> lines;
  std::size_t total = 0;

  void Recount() {
    total = 0;
    for (const std::string& line : lines) total += line.size();
  }
};

// Milliseconds from now until the given second of the day begins; zero or
// less once it has begun.
std::int64_t MsUntilSecond(const platform::LocalTime& now, std::int64_t second) {
  return (second - platform::SecondsOfDay(now)) * 1000 - now.millisecond;
}

// How long the loop may wait for input: until the next thing that is due
// without any input, so an idle prompt sleeps through. That is the next :00 or
// :30 of the clock (the status refresh, which also recounts the time left),
// the call's own time-out, the inactivity limit and, on a remote line, the
// start of each idle window's line refresh. Keys, the carrier and signals
// wake the waiter themselves.
int WaitLimitMs(Door& door, std::int32_t entrySecond, std::int32_t timeoutSeconds) {
  const DoorSession& s = door.session;
  const platform::LocalTime now = door.platform.clock.Now();
  const std::int64_t msIntoHalfMinute = (now.second * 1000 + now.millisecond) % 30000;
  std::int64_t limit = 30000 - msIntoHalfMinute;
  const auto dueAt = [&](std::int64_t second) {
    const std::int64_t ms = MsUntilSecond(now, second);
    if (ms > 0) limit = std::min(limit, ms);
  };
  // Each limit is passed when the second of the day exceeds its start + length.
  if (timeoutSeconds != 0) dueAt(std::int64_t{entrySecond} + std::llabs(timeoutSeconds) + 1);
  dueAt(std::int64_t{s.lastActivity} + s.keyboardTimeout + 1);
  if (!IsOn(s.localMode, On::NonZero)) {
    for (const std::int64_t windowStart : kLineRefreshIdleSeconds) dueAt(s.lastActivity + windowStart);
  }
  return static_cast<int>(std::max<std::int64_t>(limit, 1));
}

// The erased cell takes the field's echo colours, as the echo gave them: on the
// caller's line the blank is sent inside the same colour sequence and reset
// the echo uses, so an erased cell of a coloured field keeps its colour.
void Backspace(Door& door, WrappedLines& wrapped, std::int16_t startCol, std::int16_t echo,
               std::int16_t echoForeground, std::int16_t echoBackground) {
  DoorSession& s = door.session;
  if (!s.inputText.empty()) {
    s.inputText.pop_back();
    // Without echo nothing was shown, so there is nothing to take back.
    if (echo != 1) return;
    if (s.cursorCol <= 1) {
      s.cursorRow = static_cast<std::int16_t>(std::max(s.cursorRow - 1, 1));
      s.cursorCol = 80;
    } else {
      s.cursorCol = static_cast<std::int16_t>(s.cursorCol - 1);
    }
    const bool coloured = IsOn(s.ansiMode) && IsOn(s.colourMode);
    const std::uint8_t attribute =
        coloured ? static_cast<std::uint8_t>(ScreenAttribute(echoForeground, echoBackground)) : std::uint8_t{0x07};
    ForEachSessionScreen(door, [&s, attribute](platform::LocalConsole& console) {
      console.PutText(s.cursorRow, s.cursorCol, " ", attribute);
    });
    if (!IsOn(s.localMode, On::NonZero)) {
      const std::string blank =
          coloured ? ColourSequence(door, echoForeground, echoBackground) + " " + kResetSequence : std::string(" ");
      SerialSendText(door, "\b" + blank + "\b");
      ServiceCarrierEvent(door);
    }
    door.platform.console.SetCursor(s.cursorRow, s.cursorCol);
    return;
  }
  if (wrapped.lines.empty()) return;
  s.inputText = wrapped.lines.back();
  wrapped.lines.pop_back();
  wrapped.Recount();
  const std::size_t lineStart = wrapped.lines.empty() ? static_cast<std::size_t>(startCol) : 1;
  s.cursorRow = static_cast<std::int16_t>(std::max(s.cursorRow - 1, 1));
  s.cursorCol = static_cast<std::int16_t>(std::min<std::size_t>(s.inputText.size() + lineStart, 80));
  DisplayText(door, std::string_view(), 15, 0, 0, 0, s.cursorRow, s.cursorCol, 0, 0, 0, 0);
}

// The echo reached the last column: the last word goes to the start of the next
// line. lastCharCol is where the last character was echoed (79, or 80 when the
// cursor already stood in the last column), so the tail ends there.
void WordWrap(Door& door, WrappedLines& wrapped, std::int16_t echoForeground, std::int16_t echoBackground,
              std::int16_t lastCharCol) {
  DoorSession& s = door.session;
  // Once the list is full the text stays on the current line.
  if (wrapped.lines.size() >= kMaxWrappedLines) return;
  const std::size_t space = s.inputText.rfind(' ');
  if (space == std::string::npos) return;
  std::string tail = s.inputText.substr(space + 1);
  wrapped.lines.push_back(s.inputText.substr(0, space + 1));
  wrapped.total += space + 1;
  s.cursorCol = static_cast<std::int16_t>(std::max<int>(lastCharCol + 1 - static_cast<int>(tail.size()), 1));
  s.rawEcho = 1;
  DisplayText(door, std::string(tail.size(), ' '), echoForeground, echoBackground, 0, 0, 0, 0, 1, 0, 0, 0);
  s.rawEcho = 1;
  DisplayText(door, std::string_view(tail), echoForeground, echoBackground, 0, 0, 0, 0, 0, 0, 0, 0);
  s.inputText = std::move(tail);
}

void Complete(Door& door, const WrappedLines& wrapped) {
  DoorSession& s = door.session;
  if (IsOn(s.noNewlineAfterInput, On::One)) {
    s.noNewlineAfterInput = 0;
  } else {
    NewLines(door, 1);
  }
  if (!wrapped.lines.empty()) {
    std::string joined;
    for (const std::string& line : wrapped.lines) joined += line;
    s.inputText = joined + s.inputText;
  }
}

// Closes nothing: the line's settings are applied again so the caller stays
// connected, then the carrier is checked before the event is armed again.
void RefreshLine(Door& door) {
  DoorSession& s = door.session;
  SetCarrierWatch(door, false);
  SerialRefresh(door);
  if (IsOn(s.useFossil, On::One)) {
    s.fossilStatus = door.serial.open && door.platform.line.IsOpen() ? kFossilPresent : std::int16_t{0};
    if (s.fossilStatus != kFossilPresent) {
      ShowFossilMissing(door);
    }
  }
  if (SerialCarrierGone(door) != 0) HandleCarrierLoss(door);
  if (!door.serial.carrierLossHandler) SetCarrierLossHandler(door, [&door] { HandleCarrierLoss(door); });
  SetCarrierWatch(door, true);
}

}  // namespace

void InputField(Door& door, std::int16_t maxLength, std::int32_t timeoutSeconds, std::int16_t echoForeground,
                std::int16_t echoBackground, std::int16_t autoReturn, const std::string& prompt,
                std::int16_t promptForeground, std::int16_t promptBackground, std::int16_t row, std::int16_t column,
                std::int16_t echo) {
  DoorSession& s = door.session;
  platform::Platform& p = door.platform;

  p.console.SetCursorVisible(true);
  s.inputText = "";
  s.lastActivity = SecondsOfDay(door);
  const std::int32_t entrySecond = s.lastActivity;
  WrappedLines wrapped;

  DisplayText(door, std::string_view(prompt), promptForeground, promptBackground, 0, 0, row, column, 0, 0, 0, 1);
  // Where the typed text begins: after the prompt.
  const std::int16_t startCol = s.cursorCol;
  bool refreshed = false;

  for (;;) {
    CheckTimeLimits(door, s.lastActivity);

    if (SecondsOfDay(door) % 30 == 0) {
      if (!refreshed) {
        UpdateStatusLine(door);
        refreshed = true;
        // The refresh recounted the time left: the watchdog looks at it now.
        continue;
      }
    } else {
      refreshed = false;
    }

    // A BBS that ends the door (SIGHUP, SIGTERM) has dropped the caller too.
    if (p.waiter.TerminationRequested()) HandleCarrierLoss(door);
    if (!IsOn(s.localMode, On::NonZero) && SerialCarrierGone(door) != 0) HandleCarrierLoss(door);
    LogLineNotices(door);

    // One key per pass: the sysop's key first; a character from the caller
    // waits in the line's buffer until a pass without a local key.
    const std::string localKey = p.keyboard.ReadKey();
    std::string remoteKey;
    bool received = false;
    if (localKey.empty() && !IsOn(s.localMode, On::NonZero)) {
      const std::int16_t c = SerialReadChar(door);
      if (c != 0) {
        received = true;
        const bool kept = TakeTypedKey(door);
        if (kept && !(IsOn(s.useFossil, On::One) && c == '*')) remoteKey = std::string(1, static_cast<char>(c));
      }
    }
    const std::string& key = localKey.empty() ? remoteKey : localKey;
    const unsigned char first = key.empty() ? 0 : static_cast<unsigned char>(key[0]);

    if (first == kBackspace) {
      Backspace(door, wrapped, startCol, echo, echoForeground, echoBackground);
    } else if (first == kEnter) {
      Complete(door, wrapped);
      return;
    } else if (first > 31 && first <= 127) {
      s.lastActivity = SecondsOfDay(door);
      s.rawEcho = 1;
      const std::size_t length = s.inputText.size() + wrapped.total;
      const bool full = maxLength > 0 && length >= static_cast<std::size_t>(maxLength);
      if (full && autoReturn == 0) {
        // The refusal is its bell alone: past the bell rate it sends nothing.
        if (IsOn(s.localMode, On::NonZero) || BellsLeft(door)) {
          DisplayText(door, std::string_view(), 15, 0, 0, 1, 0, 0, 0, 0, 0, 0);
        }
      } else {
        const std::int16_t echoCol = std::clamp<std::int16_t>(s.cursorCol, 1, 80);
        if (echo == 1) DisplayText(door, std::string_view(key), echoForeground, echoBackground, 0, 0, 0, 0, 0, 0, 0, 0);
        s.rawEcho = 0;
        s.inputText += key;
        if (echo == 1 && s.cursorCol == 80) WordWrap(door, wrapped, echoForeground, echoBackground, echoCol);
        if (maxLength > 0 && s.inputText.size() + wrapped.total >= static_cast<std::size_t>(maxLength) &&
            autoReturn == 1) {
          Complete(door, wrapped);
          return;
        }
      }
    }

    if (!localKey.empty()) {
      s.lastActivity = SecondsOfDay(door);
      KeyCode(door, localKey);
      if (s.lastKeyCode == kEscapeCode) {
        if (IsOn(s.chatActive, On::One)) {
          s.inputText = s.escChar;
          return;
        }
      } else if (IsSysopKeyCode(s.lastKeyCode)) {
        HandleSysopKey(door, s.lastKeyCode);
      }
    }

    if (timeoutSeconds != 0 && std::int64_t{SecondsOfDay(door)} - entrySecond > std::llabs(timeoutSeconds)) {
      s.inputText = "-1";
      return;
    }

    if (localKey.empty() && !received) p.waiter.WaitForInput(WaitLimitMs(door, entrySecond, timeoutSeconds));
  }
}

void KeyCode(Door& door, const std::string& key) {
  const unsigned low = key.empty() ? 0u : static_cast<unsigned char>(key[0]);
  const unsigned high = key.size() < 2 ? 0u : static_cast<unsigned char>(key[1]);
  door.session.lastKeyCode = static_cast<std::int16_t>(static_cast<std::uint16_t>(low | (high << 8)));
}

void ClearInput(Door& door, std::int16_t which) {
  if (which != 2) SerialPurgeInput(door);
  if (which != 1) door.platform.keyboard.Drain();
}

std::int32_t SecondsOfDay(Door& door) { return platform::SecondsOfDay(door.platform.clock.Now()); }

void CheckTimeLimits(Door& door, std::int32_t& lastActivity) {
  DoorSession& s = door.session;
  if (lastActivity < 1) lastActivity = SecondsOfDay(door);
  const std::int32_t idle = SecondsOfDay(door) - lastActivity;
  if (s.keyboardTimeout < 60) s.keyboardTimeout = 300;

  if (idle > s.keyboardTimeout) {
    NewLines(door, 2);
    const int limit = s.keyboardTimeout;
    const std::string text = "Keyboard timeout after " + std::to_string(limit / 60) + "." +
                             std::to_string(limit % 60 * 100 / 60) + " minutes . . .";
    DisplayText(door, std::string_view(text), 12, 0, 0, 1, 0, 0, 1, 1, 0, 0);
    WaitSeconds(door, 3);
    door.run.ending = SessionEnding::Inactivity;
    EndSession(door, "Y");
  }
  if (s.minutesLeft < 2) {
    door.run.ending = SessionEnding::TimeUp;
    NewLines(door, 1);
    DisplayText(door, std::string_view("Sorry, but your time has expired!"), 12, 0, 0, 1, 0, 0, 1, 1, 0, 0);
    EndSession(door, "Y");
  }

  door.platform.console.SetCursor(s.cursorRow, s.cursorCol);
  if (IsOn(s.localMode, On::NonZero)) return;
  for (const std::int32_t windowIdle : kLineRefreshIdleSeconds) {
    if (idle < windowIdle || idle > windowIdle + kLineRefreshWindowSeconds) continue;
    // Once per window: the refresh does not drop the caller, so repeating it
    // on every pass would only keep re-applying the same settings.
    const std::int32_t windowStart = lastActivity + windowIdle;
    if (door.serial.refreshedWindow != windowStart) {
      door.serial.refreshedWindow = windowStart;
      RefreshLine(door);
    }
  }
}

}  // namespace lintrove
