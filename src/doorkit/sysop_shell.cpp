// F5: the sysop leaves for a shell of his own while the caller waits, and the
// caller gets the screen back as it was. A caller who hangs up meanwhile has
// the drop file written back at once, and the session ends with the shell.
#include <string>

#include "doorkit/display_text.h"
#include "doorkit/door_startup.h"
#include "doorkit/dropfile/drop_files.h"
#include "doorkit/input_field.h"
#include "doorkit/serial_port.h"
#include "doorkit/sysop_console.h"

namespace lintrove {
namespace {

// The caller is gone: the carrier dropped, or the BBS asked the door to end.
bool CallerGone(Door& door) {
  return door.platform.waiter.TerminationRequested() ||
         (!IsOn(door.session.localMode, On::NonZero) && SerialCarrierGone(door) != 0);
}

}  // namespace

void RunSysopShell(Door& door) {
  DoorSession& s = door.session;
  platform::LocalConsole& console = door.platform.console;

  const InterruptedField field = SaveInterruptedField(door);

  NewLines(door, 1);
  DisplayText(door, std::string_view("Sysop has exited to DOS ..."), 12, 0, 0, 0, 0, 0, 1, 0, 0, 0);
  NewLines(door, 1);

  // The caller sees the message before the shell, which may run for minutes.
  door.platform.line.Flush();
  console.SetTextArea(1, 25);
  console.SetAttribute(TextAttribute(7, 0));
  console.ClearAll();
  bool callerGone = false;
  door.platform.shell.RunInteractive([&] {
    if (callerGone || !CallerGone(door)) return;
    callerGone = true;
    // A BBS that sees the caller gone may end the door a few seconds later,
    // long before the sysop leaves the shell: the drop file goes back now.
    // Should this fail, the session's end writes it again and reports it.
    if (!HasCommandLineSwitch(s.commandLine, "LOCAL")) {
      try {
        WriteDropFile(door);
      } catch (...) {
      }
    }
  });
  console.SetAttribute(TextAttribute(7, 0));
  console.ClearAll();
  // With the display on the door writes rows 1-23 again; with it off the
  // whole screen stays the blank text area F9 made it.
  if (IsOn(s.localDisplay)) console.SetTextArea(1, 23);
  if (callerGone) HandleCarrierLoss(door);

  s.lastActivity = SecondsOfDay(door);
  ClearScreen(door);
  NewLines(door, 2);
  DisplayText(door, std::string_view("I'm back. Thanks for waiting!"), 11, 0, 0, 0, 0, 0, 1, 1, 0, 0);

  ResumeInterruptedField(door, field);
}

}  // namespace lintrove
