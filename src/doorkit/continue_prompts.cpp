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

// What sets the two continue prompts apart; the rest of their way is shared.
struct ContinuePrompt {
  // The prompt row is wiped first for an ANSI caller (PressEnter), or whenever
  // the cursor is not already on it (PressEnterOrExit).
  bool clearOnlyForAnsi;
  std::string_view ansiText;  // at row 23, column 1, centred, with colour codes
  std::string plainText;      // where the cursor stands, on a new line
  std::int16_t plainLineEnd;
  // The InputField that waits for the answer.
  std::int16_t maxLength;
  std::int16_t echoForeground;
  std::int16_t autoReturn;
  std::int16_t echo;
};

void AskToContinue(Door& door, const ContinuePrompt& prompt) {
  DoorSession& s = door.session;
  const bool onPromptRow = s.cursorRow == kPromptRow;
  if (onPromptRow) NewLines(door, 1);
  if (prompt.clearOnlyForAnsi ? IsOn(s.ansiMode) : !onPromptRow) ClearPromptRow(door);
  const std::int16_t savedRow = s.cursorRow;
  const std::int16_t savedCol = s.cursorCol;
  if (IsOn(s.ansiMode)) {
    DisplayText(door, prompt.ansiText, 12, 0, 0, 0, kPromptRow, 1, 0, 1, 0, 1);
  } else {
    if (s.cursorRow < kPromptRow) NewLines(door, 1);
    DisplayText(door, prompt.plainText, 15, 0, 0, 0, 0, 0, prompt.plainLineEnd, 0, 0, 0);
  }
  s.noNewlineAfterInput = 1;
  InputField(door, prompt.maxLength, 0, prompt.echoForeground, 0, prompt.autoReturn, "", 11, 0, 0, 0, prompt.echo);
  if (IsOn(s.ansiMode)) {
    ClearPromptRow(door);
    s.cursorRow = savedRow;
    s.cursorCol = savedCol;
  }
}

}  // namespace

void PressEnter(Door& door) {
  AskToContinue(door, {true, " Press (%}ENTER}) to Continue ", std::string(27, ' ') + " Press (ENTER) to Continue ",
                       0, 80, 0, 0, 0});
}

void PressEnterOrExit(Door& door) {
  AskToContinue(door, {false, " Press (%}ENTER}) to Continue or (%}E}) to Exit ",
                       std::string(20, ' ') + "Press (ENTER) to Continue or (E) to Exit", 1, 1, 10, 1, 1});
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
