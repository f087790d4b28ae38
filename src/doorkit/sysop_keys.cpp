// The sysop's function keys, passed on by InputField's local-key step, and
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

namespace {

namespace scan = platform::scan;

// Every sysop key and what it does: the one list of them.
struct SysopKeyAction {
  char scanCode;
  void (*act)(Door& door);
};
constexpr SysopKeyAction kSysopKeyActions[] = {
    {scan::kUp,
     [](Door& door) {
       AdjustTime(door.session, -5);
       UpdateStatusLine(door);
     }},
    {scan::kDown,
     [](Door& door) {
       AdjustTime(door.session, 5);
       UpdateStatusLine(door);
     }},
    {scan::kRight,
     [](Door& door) {
       DoorSession& s = door.session;
       if (s.securityLevel < std::numeric_limits<std::int32_t>::max()) ++s.securityLevel;
       UpdateStatusLine(door);
     }},
    {scan::kLeft,
     [](Door& door) {
       DoorSession& s = door.session;
       if (s.securityLevel > std::numeric_limits<std::int32_t>::min()) --s.securityLevel;
       UpdateStatusLine(door);
     }},
    {scan::kHome, [](Door& door) { ShowHelpLine(door); }},
    {scan::kF3, [](Door& door) { ToggleAndShowHelp(door, door.session.printerOn); }},
    {scan::kF4, [](Door& door) { ToggleAndShowHelp(door, door.session.pageBell); }},
    {scan::kF7, [](Door& door) { ToggleAndShowHelp(door, door.session.callerAlarm); }},
    {scan::kF5, [](Door& door) { RunSysopShell(door); }},
    {scan::kF8,
     [](Door& door) {
       door.run.ending = SessionEnding::Sysop;
       EndSession(door, "Y");  // never returns: the run ends by throwing SessionOver
     }},
    {scan::kF9, [](Door& door) { ToggleLocalDisplay(door); }},
    {scan::kF10,
     [](Door& door) {
       if (!IsOn(door.session.chatActive, On::NonZero)) RunSysopChat(door);
     }},
    {scan::kAltX, [](Door& door) { SetSysopNext(door, "X"); }},
    {scan::kAltN, [](Door& door) { SetSysopNext(door, "N"); }},
};

const SysopKeyAction* ActionFor(std::int16_t code) {
  const auto* found = std::find_if(std::begin(kSysopKeyActions), std::end(kSysopKeyActions),
                                   [code](const SysopKeyAction& key) { return ExtendedKeyCode(key.scanCode) == code; });
  return found == std::end(kSysopKeyActions) ? nullptr : found;
}

}  // namespace

bool IsSysopKeyCode(std::int16_t code) { return ActionFor(code) != nullptr; }

void HandleSysopKey(Door& door, std::int16_t keyCode) {
  if (const SysopKeyAction* key = ActionFor(keyCode)) key->act(door);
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
