// Screen output: every character shown goes to the caller's line and to the
// local screen at once. The kit keeps its own cursor (cursorRow, cursorCol),
// because the remote terminal cannot be asked.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "doorkit/door.h"

namespace lintrove {

// Sets foregroundPart to ESC + the foreground entry and backgroundPart to the
// background entry, so that the two joined are one SGR sequence.
void ColourSequence(Door& door, std::int16_t foreground, std::int16_t background, std::string& foregroundPart,
                    std::string& backgroundPart);
// The two parts joined.
std::string ColourSequence(Door& door, std::int16_t foreground, std::int16_t background);

// Prints text on both screens. When caseMode is 1 or -1 the caller's text is
// converted in place.
void DisplayText(Door& door, std::string& text, std::int16_t foreground, std::int16_t background, std::int16_t blink,
                 std::int16_t beep, std::int16_t row, std::int16_t column, std::int16_t newLine, std::int16_t centre,
                 std::int16_t caseMode, std::int16_t colourCodes);
// The same for a text the caller does not need back (no case conversion is visible).
void DisplayText(Door& door, std::string_view text, std::int16_t foreground, std::int16_t background,
                 std::int16_t blink, std::int16_t beep, std::int16_t row, std::int16_t column, std::int16_t newLine,
                 std::int16_t centre, std::int16_t caseMode, std::int16_t colourCodes);

// A readable form: Show(door, "Hello", {.foreground = 14, .row = 5, .newLine = true}).
struct TextStyle {
  std::int16_t foreground = 15;
  std::int16_t background = 0;
  bool blink = false;
  bool beep = false;
  std::int16_t row = 0;
  std::int16_t column = 0;
  bool newLine = false;
  bool centre = false;
  std::int16_t caseMode = 0;
  bool colourCodes = false;
};
void Show(Door& door, std::string_view text, const TextStyle& style);

// Clears both screens and homes the cursor; the background in the caller's
// variable is normalised (8-15 minus 8, ...).
void ClearScreen(Door& door, std::int16_t& background);
void ClearScreen(Door& door);  // background 0

// Writes ANSI text to the local console, starting from the attribute the last
// ANSI text left (the local text attribute between them is the kit's 15 on 0).
void WriteLocalAnsi(Door& door, std::string_view bytes);
// The same to one of the session's local screens.
void WriteLocalAnsi(Door& door, platform::LocalConsole& console, std::string_view bytes);

// Applies one write of the session's output to each local screen that takes it:
// the local console while localDisplay is -1, and the unseen copy while one is
// kept (one is started whenever the local console does not show the session).
// Every write starts from the same ANSI attribute.
void ForEachSessionScreen(Door& door, const std::function<void(platform::LocalConsole&)>& write);
// Starts the unseen copy from the local console's screen, just before the local
// console stops showing the session; nothing happens when one is kept already.
void KeepSessionScreen(Door& door);
// The session's screen as the caller has it: the unseen copy while one is kept,
// else the local console's screen.
const platform::ScreenModel& SessionScreen(Door& door);

// Moves both cursors down count lines and to column 1.
void NewLines(Door& door, std::int16_t count);

}  // namespace lintrove
