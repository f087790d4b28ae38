// F10: the sysop chat. Both sides type into the same screen through InputField
// until the sysop presses ESC; the minutes spent chatting are given back.
#include <string>

#include "doorkit/display_text.h"
#include "doorkit/input_field.h"
#include "doorkit/sysop_console.h"

namespace lintrove {
namespace {

std::string HoursAndMinutes(Door& door) { return platform::TimeText(door.platform.clock.Now()).substr(0, 5); }

int MinuteOfDay(Door& door) {
  const platform::LocalTime now = door.platform.clock.Now();
  return now.hour * 60 + now.minute;
}

}  // namespace

void RunSysopChat(Door& door) {
  DoorSession& s = door.session;
  platform::LocalConsole& console = door.platform.console;

  const std::int16_t savedDisplay = s.localDisplay;
  s.localDisplay = kTrue;
  const InterruptedField field = SaveInterruptedField(door);

  ClearScreen(door);
  DisplayText(door, "Sysop CHAT active at " + HoursAndMinutes(door), 15, 0, 0, 0, 0, 0, 1, 0, 0, 0);
  const int startMinute = MinuteOfDay(door);

  s.chatActive = 1;
  s.cursorRow = 3;
  s.cursorCol = 1;
  // The interrupted field's text is not a chat line; it comes back at the end.
  s.inputText.clear();
  while (true) {
    console.SetCursor(s.cursorRow, s.cursorCol);
    if (s.inputText == s.escChar) break;
    InputField(door, 0, 0, 10, 0, 1, "", 11, 0, 0, 0, 1);
  }

  s.inputText.clear();
  NewLines(door, 2);
  DisplayText(door, "Sysop CHAT ended at " + HoursAndMinutes(door), 15, 0, 0, 0, 0, 0, 1, 0, 0, 0);

  int chatMinutes = MinuteOfDay(door) - startMinute;
  // A chat across midnight still gives the caller its minutes back.
  if (chatMinutes < 0) chatMinutes += 1440;
  AdjustTime(s, -chatMinutes);
  UpdateStatusLine(door);

  s.chatActive = 0;
  s.localDisplay = savedDisplay;
  if (!IsOn(s.localDisplay, On::NonZero)) {
    KeepSessionScreen(door);
    console.SetAttribute(TextAttribute(7, 0));
    console.SetTextArea(1, 25);
    console.ClearAll();
  }

  ResumeInterruptedField(door, field);
}

}  // namespace lintrove
