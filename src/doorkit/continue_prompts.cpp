// The continue prompts on row 23 and ClearToEndOfLine, which wipes a row on
// both screens.
#include "doorkit/continue_prompts.h"

#include <string>

#include "doorkit/display_text.h"
#include "doorkit/input_field.h"
#include "doorkit/serial_port.h"

namespace lintrove {
namespace {

constexpr std::int16_t kPromptRow = 23;

void ClearPromptRow(Door& door) { ClearToEndOfLine(door, kPromptRow, 1, 0); }

}  // namespace

void PressEnter(Door& door) {
  DoorSession& s = door.session;
  if (s.cursorRow == kPromptRow) NewLines(door, 1);
  std::int16_t savedRow = s.cursorRow;
  std::int16_t savedCol = s.cursorCol;
  if (IsOn(s.ansiMode)) {
    ClearPromptRow(door);
    DisplayText(door, std::string_view(" Press (%}ENTER}) to Continue "), 12, 0, 0, 0, kPromptRow, 1, 0, 1, 0, 1);
  } else {
    if (s.cursorRow < kPromptRow) NewLines(door, 1);
    DisplayText(door, std::string(27, ' ') + " Press (ENTER) to Continue ", 15, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  }
  s.noNewlineAfterInput = 1;
  InputField(door, 80, 0, 0, 0, 0, "", 11, 0, 0, 0, 0);
  if (IsOn(s.ansiMode)) {
    ClearPromptRow(door);
    s.cursorRow = savedRow;
    s.cursorCol = savedCol;
  }
}

void PressEnterOrExit(Door& door) {
  DoorSession& s = door.session;
  if (s.cursorRow == kPromptRow) {
    NewLines(door, 1);
  } else {
    ClearPromptRow(door);
  }
  std::int16_t savedRow = s.cursorRow;
  std::int16_t savedCol = s.cursorCol;
  if (IsOn(s.ansiMode)) {
    DisplayText(door, std::string_view(" Press (%}ENTER}) to Continue or (%}E}) to Exit "), 12, 0, 0, 0, kPromptRow, 1,
                0, 1, 0, 1);
  } else {
    if (s.cursorRow < kPromptRow) NewLines(door, 1);
    DisplayText(door, std::string(20, ' ') + "Press (ENTER) to Continue or (E) to Exit", 15, 0, 0, 0, 0, 0, 1, 0, 0, 0);
  }
  s.noNewlineAfterInput = 1;
  InputField(door, 1, 0, 10, 0, 1, "", 11, 0, 0, 0, 1);
  if (IsOn(s.ansiMode)) {
    ClearPromptRow(door);
    s.cursorRow = savedRow;
    s.cursorCol = savedCol;
  }
}

void ClearToEndOfLine(Door& door, std::int16_t row, std::int16_t column, std::int16_t background) {
  if (row < 1 || row > 23 || column < 1 || column > 80) return;
  DoorSession& s = door.session;
  const std::string sequence = ColourSequence(door, 15, background) + "\x1b[0K";
  ForEachSessionScreen(door, [&](platform::LocalConsole& console) {
    console.SetCursor(row, column);
    WriteLocalAnsi(door, console, sequence);
    // A line end on the text area's last row would scroll the whole area up.
    if (row < console.screen().textBottom()) console.LineEnd();
  });
  // Moving the caller's cursor to the row moves the kit cursor too; both go
  // back to where the kit cursor was, so the callers' output continues there.
  const std::int16_t cursorRow = s.cursorRow;
  const std::int16_t cursorCol = s.cursorCol;
  if (!IsOn(s.localMode, On::NonZero)) {
    DisplayText(door, std::string_view(), 0, 0, 0, 0, row, column, 0, 0, 0, 0);
    SerialSendText(door, sequence);
    ServiceCarrierEvent(door);
  }
  DisplayText(door, std::string_view(), 0, 0, 0, 0, cursorRow, cursorCol, 0, 0, 0, 0);
  door.platform.console.SetCursor(s.cursorRow, s.cursorCol);
}

}  // namespace lintrove
