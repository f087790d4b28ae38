// F5: the sysop leaves for a shell of his own while the caller waits, and the
// caller gets the screen back as it was.
#include <string>

#include "doorkit/display_text.h"
#include "doorkit/input_field.h"
#include "doorkit/sysop_console.h"

namespace lintrove {

void RunSysopShell(Door& door) {
  DoorSession& s = door.session;
  platform::LocalConsole& console = door.platform.console;

  const InterruptedField field = SaveInterruptedField(door);

  NewLines(door, 1);
  DisplayText(door, std::string_view("Sysop has exited to DOS ..."), 12, 0, 0, 0, 0, 0, 1, 0, 0, 0);
  NewLines(door, 1);

  console.SetTextArea(1, 25);
  console.SetAttribute(TextAttribute(7, 0));
  console.ClearAll();
  door.platform.shell.RunInteractive();
  console.SetAttribute(TextAttribute(7, 0));
  console.ClearAll();
  // With the display on the door writes rows 1-23 again; with it off the
  // whole screen stays the blank text area F9 made it.
  if (IsOn(s.localDisplay)) console.SetTextArea(1, 23);

  s.lastActivity = SecondsOfDay(door);
  ClearScreen(door);
  NewLines(door, 2);
  DisplayText(door, std::string_view("I'm back. Thanks for waiting!"), 11, 0, 0, 0, 0, 0, 1, 1, 0, 0);

  ResumeInterruptedField(door, field);
}

}  // namespace lintrove
