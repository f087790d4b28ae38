// The sysop's function keys, handed over by InputField's local-key step, and
// the F9 switch of the local display.
#include <algorithm>
#include <iterator>
#include <limits>

#include "doorkit/display_text.h"
#include "doorkit/session_end.h"
#include "doorkit/sysop_console.h"

namespace lintrove {
namespace {

void Toggle(std::int16_t& flag) { flag = !IsOn(flag) ? kTrue : kFalse; }

}  // namespace

void AdjustTime(DoorSession& s, int delta) {
  const int lowest = std::max<int>(std::numeric_limits<std::int16_t>::min(),
                                   s.minutesLeftAtStart - std::numeric_limits<std::int16_t>::max());
  const int highest = std::numeric_limits<std::int16_t>::max();
  int adjustment = s.timeAdjustment + delta;
  // Never moves a value that already lies outside the bounds the wrong way.
  if (delta < 0) adjustment = std::max(adjustment, std::min<int>(lowest, s.timeAdjustment));
  if (adjustment > highest) adjustment = highest;
  s.timeAdjustment = static_cast<std::int16_t>(adjustment);
}

namespace {

void ToggleAndShowHelp(Door& door, std::int16_t& flag) {
  Toggle(flag);
  // Cleared first so that ShowHelpLine draws the help line with the new mark.
  door.console.helpLineShown = false;
  ShowHelpLine(door);
}

// PCBoard's sysop-next mark: set to mark, or back to blank when it already is.
void SetSysopNext(Door& door, const char* mark) {
  DoorSession& s = door.session;
  if (!IsPcboardKind(s)) return;
  s.sysopNextFlag = s.sysopNextFlag == mark ? " " : mark;
  if (IsOn(s.localDisplay)) UpdateStatusLine(door);
}

}  // namespace

bool IsSysopKeyCode(std::int16_t code) {
  const auto& keys = platform::scan::kSysopKeys;
  return std::any_of(std::begin(keys), std::end(keys),
                     [code](char scanCode) { return ExtendedKeyCode(scanCode) == code; });
}

void HandleSysopKey(Door& door, std::int16_t keyCode) {
  DoorSession& s = door.session;
  switch (keyCode) {
    case sysop_key::kUp:
      AdjustTime(s, -5);
      UpdateStatusLine(door);
      break;
    case sysop_key::kDown:
      AdjustTime(s, 5);
      UpdateStatusLine(door);
      break;
    case sysop_key::kRight:
      if (s.securityLevel < std::numeric_limits<std::int32_t>::max()) ++s.securityLevel;
      UpdateStatusLine(door);
      break;
    case sysop_key::kLeft:
      if (s.securityLevel > std::numeric_limits<std::int32_t>::min()) --s.securityLevel;
      UpdateStatusLine(door);
      break;
    case sysop_key::kHome:
      ShowHelpLine(door);
      break;
    case sysop_key::kF3:
      ToggleAndShowHelp(door, s.printerOn);
      break;
    case sysop_key::kF4:
      ToggleAndShowHelp(door, s.pageBell);
      break;
    case sysop_key::kF7:
      ToggleAndShowHelp(door, s.callerAlarm);
      break;
    case sysop_key::kF5:
      RunSysopShell(door);
      break;
    case sysop_key::kF8:
      door.run.ending = SessionEnding::Sysop;
      EndSession(door, "Y");  // never returns: the run ends by throwing SessionOver
    case sysop_key::kF9:
      ToggleLocalDisplay(door);
      break;
    case sysop_key::kF10:
      if (!IsOn(s.chatActive, On::NonZero)) RunSysopChat(door);
      break;
    case sysop_key::kAltX:
      SetSysopNext(door, "X");
      break;
    case sysop_key::kAltN:
      SetSysopNext(door, "N");
      break;
    default:
      break;
  }
}

void ToggleLocalDisplay(Door& door) {
  DoorSession& s = door.session;
  platform::LocalConsole& console = door.platform.console;
  if (IsOn(s.localDisplay, On::NonZero)) {
    KeepSessionScreen(door);  // the caller's screen, for a shell or chat to give back
    s.localDisplay = 0;
    console.SetTextArea(1, 25);
    console.SetAttribute(TextAttribute(7, 0));
    console.SetCursor(1, 1);
    console.SetCursorVisible(false);
    console.ClearAll();
    return;
  }
  s.localDisplay = kTrue;
  const std::string blankRow(80, ' ');
  console.PutText(24, 1, blankRow, TextAttribute(0, 7));
  console.PutText(25, 1, blankRow, TextAttribute(0, 7));
  console.SetTextArea(1, 23);
  console.SetCursor(1, 1);
  console.SetCursorVisible(true);
  UpdateStatusLine(door);
}

}  // namespace lintrove
