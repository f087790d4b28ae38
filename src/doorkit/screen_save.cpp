// Saving the local screen's cells before a shell or chat, and replaying rows
// 1-23 of them afterwards to the caller and the local screen alike.
#include <string>

#include "doorkit/continue_prompts.h"
#include "doorkit/display_text.h"
#include "doorkit/sysop_console.h"

namespace lintrove {
namespace {

struct RunColours {
  std::int16_t foreground = 0;  // 16 added when blinking
  std::int16_t background = 0;
  bool operator==(const RunColours&) const = default;
};

RunColours ColoursOf(std::uint8_t attribute) {
  RunColours c;
  c.foreground = static_cast<std::int16_t>((attribute & 15) + (attribute >= 128 ? 16 : 0));
  c.background = static_cast<std::int16_t>((attribute / 16) & 7);
  return c;
}

void ShowPiece(Door& door, const std::string& text, RunColours colours, bool newLine) {
  const bool blink = colours.foreground >= 16;
  const auto foreground = static_cast<std::int16_t>(blink ? colours.foreground - 16 : colours.foreground);
  DisplayText(door, std::string_view(text), foreground, colours.background, blink ? 1 : 0, 0, 0, 0,
              newLine ? 1 : 0, 0, 0, 0);
}

}  // namespace

// Only page 0 exists on this console, and there is no retrace to wait for, so
// page and fast make no difference here.
void SaveScreen(Door& door, ScreenBuffer& buffer, std::int16_t /*page*/, std::int16_t /*fast*/) {
  // With the display off the local console is blank: the unseen copy holds
  // what the caller has.
  const platform::ScreenModel& screen = SessionScreen(door);
  for (int row = 1; row <= platform::ScreenModel::kRows; ++row) {
    for (int col = 1; col <= platform::ScreenModel::kCols; ++col) {
      const platform::Cell cell = screen.At(row, col);
      buffer[static_cast<std::size_t>((row - 1) * 80 + (col - 1))] =
          static_cast<std::uint16_t>(cell.ch | (cell.attr << 8));
    }
  }
}

void RestoreScreen(Door& door, const ScreenBuffer& buffer) {
  ClearScreen(door);
  RunColours runColours = ColoursOf(static_cast<std::uint8_t>(buffer[0] >> 8));
  std::string run;
  for (int row = 1; row <= 23; ++row) {
    for (int col = 1; col <= 80; ++col) {
      const std::uint16_t cell = buffer[static_cast<std::size_t>((row - 1) * 80 + (col - 1))];
      const std::string ch(1, static_cast<char>(cell & 0xFF));
      const RunColours colours = ColoursOf(static_cast<std::uint8_t>(cell >> 8));
      if (colours == runColours) {
        run += ch;
        continue;
      }
      ShowPiece(door, run, runColours, false);
      ShowPiece(door, ch, colours, false);
      run.clear();
      runColours = colours;
    }
    ShowPiece(door, run, runColours, row < 23);
    run.clear();
  }
}

InterruptedField SaveInterruptedField(Door& door) {
  InterruptedField field;
  SaveScreen(door, field.screen, 0, 1);
  field.cursorRow = door.session.cursorRow;
  field.cursorCol = door.session.cursorCol;
  field.inputText = door.session.inputText;
  return field;
}

void ResumeInterruptedField(Door& door, const InterruptedField& field) {
  PressEnter(door);
  RestoreScreen(door, field.screen);
  door.session.cursorRow = field.cursorRow;
  door.session.cursorCol = field.cursorCol;
  DisplayText(door, std::string_view(""), 15, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  door.session.inputText = field.inputText;
}

}  // namespace lintrove
