// Screen output: DisplayText with its colour-code language, ClearScreen,
// NewLines and the ANSI colour sequences they are built from.
#include "doorkit/display_text.h"

#include <algorithm>
#include <string>

#include "doorkit/serial_port.h"
#include "doorkit/sysop_console.h"
#include "doorkit/text_utils.h"
#include "doorkit/typing_limits.h"

namespace lintrove {
namespace {

constexpr std::int16_t kLastRow = 23;
constexpr std::int16_t kLastCol = 80;
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kReset = "\x1b[0m";

// PC colour 0-15 to the SGR text after ESC; every other value is bright white.
std::string_view ForegroundEntry(std::int16_t colour) {
  static constexpr std::string_view kTable[16] = {"[0;30;", "[0;34;", "[0;32;", "[0;36;", "[0;31;", "[0;35;",
                                                  "[0;33;", "[0;37;", "[1;30;", "[1;34;", "[1;32;", "[1;36;",
                                                  "[1;31;", "[1;35;", "[1;33;", "[1;37;"};
  return colour >= 0 && colour <= 15 ? kTable[colour] : kTable[15];
}

std::string_view BackgroundEntry(std::int16_t colour) {
  static constexpr std::string_view kTable[8] = {"40m", "44m", "42m", "46m", "41m", "45m", "43m", "47m"};
  return colour >= 1 && colour <= 7 ? kTable[colour] : kTable[0];
}

// The colour of a code character (9-15), or 0 when the character is no code.
std::int16_t CodeColour(char c) {
  switch (c) {
    case '~': return 9;
    case '`': return 10;
    case '@': return 11;
    case '^': return 12;
    case '|': return 13;
    case '{': return 14;
    case '}': return 15;
    default: return 0;
  }
}

bool IsCode(char c) { return CodeColour(c) != 0; }
bool IsOnePrefix(char c) { return c == '*' || c == '%'; }
bool IsTwoPrefix(char a, char b) { return (a == '%' && b == '*') || (a == '*' && b == '%'); }

// Makes a stretch that starts with its colour sequence blink. Normal intensity
// turns the reset digit into 5; a bright colour keeps its bold sequence and a
// second copy of it, with 5 in place of the 1, follows.
void MakeBlink(std::string& stretch, const std::string& sequence, std::int16_t foreground) {
  if (foreground >= 0 && foreground <= 7) {
    if (stretch.size() > 2) stretch[2] = '5';
    return;
  }
  stretch.insert(0, sequence);
  if (stretch.size() > 12) stretch[12] = '5';
}

// Drops every prefixed code character (and its prefix) from the visible text,
// in one pass from left to right.
void RemovePrefixedCodes(std::string& visible) {
  for (std::size_t i = 0; i < visible.size(); ++i) {
    if (i + 2 < visible.size() && IsTwoPrefix(visible[i], visible[i + 1]) && IsCode(visible[i + 2])) {
      visible.erase(i, 3);
    }
    if (i + 1 < visible.size() && IsOnePrefix(visible[i]) && IsCode(visible[i + 1])) {
      visible.erase(i, 2);
    }
  }
}

// Removes the first occurrence of c and then the next one after it.
void RemovePair(std::string& visible, char c) {
  std::size_t first = visible.find(c);
  if (first == std::string::npos) return;
  visible.erase(first, 1);
  std::size_t second = visible.find(c, first);
  if (second != std::string::npos) visible.erase(second, 1);
}

// Replaces every pair of equal code characters in the working text by the
// colour sequences they stand for.
void ProcessCodes(Door& door, std::string& working, std::string& visible, std::int16_t foreground,
                  std::int16_t background, bool blink) {
  std::size_t scan = 0;
  while (scan < working.size()) {
    std::size_t open = scan;
    while (open < working.size() && !IsCode(working[open])) ++open;
    if (open >= working.size()) return;
    const char code = working[open];
    const std::size_t close = working.find(code, open + 1);
    if (close == std::string::npos) {
      scan = open + 1;  // a lone code character is ordinary text
      continue;
    }
    RemovePair(visible, code);

    std::int16_t colour = CodeColour(code);
    bool stretchBlinks = false;
    std::size_t prefix = 0;
    if (open >= 2 && IsTwoPrefix(working[open - 2], working[open - 1])) {
      colour = static_cast<std::int16_t>(colour - 8);
      stretchBlinks = true;
      prefix = 2;
    } else if (open >= 1 && working[open - 1] == '*') {
      colour = static_cast<std::int16_t>(colour - 8);
      prefix = 1;
    } else if (open >= 1 && working[open - 1] == '%') {
      stretchBlinks = true;
      prefix = 1;
    }

    const std::string middleSequence = ColourSequence(door, colour, background);
    std::string middle = middleSequence + working.substr(open + 1, close - open - 1);
    if (stretchBlinks) MakeBlink(middle, middleSequence, colour);

    const std::string tailSequence = ColourSequence(door, foreground, background);
    std::string tail = tailSequence + working.substr(close + 1);
    if (blink) MakeBlink(tail, tailSequence, foreground);

    std::string joined = working.substr(0, open - prefix);
    joined.append(kReset).append(middle).append(kReset).append(tail);
    working = std::move(joined);
    // Just after where the opening character stood: inside the inserted reset,
    // so the scan goes on with the new middle part.
    scan = open + 1;
  }
}

std::string Decimal(int value) { return std::to_string(value); }

}  // namespace

void WriteLocalAnsi(Door& door, std::string_view bytes) { WriteLocalAnsi(door, door.platform.console, bytes); }

void WriteLocalAnsi(Door& door, platform::LocalConsole& console, std::string_view bytes) {
  console.SetAttribute(door.console.ansiAttribute);
  console.Write(bytes);
  door.console.ansiAttribute = console.screen().attribute();
}

void KeepSessionScreen(Door& door) {
  ConsoleState& c = door.console;
  if (c.hiddenScreenKept) return;
  c.hiddenScreen.screen() = door.platform.console.screen();
  c.hiddenScreen.SetTextArea(1, kLastRow);
  c.hiddenScreenKept = true;
}

void ForEachSessionScreen(Door& door, const std::function<void(platform::LocalConsole&)>& write) {
  const bool shown = IsOn(door.session.localDisplay);
  if (!shown) KeepSessionScreen(door);
  const std::uint8_t ansiStart = door.console.ansiAttribute;
  if (shown) write(door.platform.console);
  if (door.console.hiddenScreenKept) {
    door.console.ansiAttribute = ansiStart;
    write(door.console.hiddenScreen);
  }
}

const platform::ScreenModel& SessionScreen(Door& door) {
  return door.console.hiddenScreenKept ? door.console.hiddenScreen.screen() : door.platform.console.screen();
}

void ColourSequence(Door& door, std::int16_t foreground, std::int16_t background, std::string& foregroundPart,
                    std::string& backgroundPart) {
  if (!IsOn(door.session.colourMode, On::NonZero)) {
    foregroundPart = "\x1b[1;37;";
    backgroundPart = "40m";
    return;
  }
  foregroundPart = "\x1b";
  foregroundPart.append(ForegroundEntry(foreground));
  backgroundPart = std::string(BackgroundEntry(background));
}

std::string ColourSequence(Door& door, std::int16_t foreground, std::int16_t background) {
  std::string foregroundPart;
  std::string backgroundPart;
  ColourSequence(door, foreground, background, foregroundPart, backgroundPart);
  return foregroundPart + backgroundPart;
}

void DisplayText(Door& door, std::string& text, std::int16_t foreground, std::int16_t background, std::int16_t blink,
                 std::int16_t beep, std::int16_t row, std::int16_t column, std::int16_t newLine, std::int16_t centre,
                 std::int16_t caseMode, std::int16_t colourCodes) {
  DoorSession& s = door.session;
  if (row != 0) s.cursorRow = row;
  if (column != 0) s.cursorCol = column;

  if (caseMode == 1) text = UpperCase(text);
  if (caseMode == -1) text = LowerCase(text);

  const std::string headSequence = ColourSequence(door, foreground, background);
  std::string working = headSequence + text;
  std::string visible = text;
  if (blink != 0) MakeBlink(working, headSequence, foreground);

  if (colourCodes != 0) {
    RemovePrefixedCodes(visible);
    if (!IsOn(s.rawEcho, On::NonZero)) ProcessCodes(door, working, visible, foreground, background, blink != 0);
  }

  s.cursorRow = std::clamp<std::int16_t>(s.cursorRow, 1, kLastRow);
  s.cursorCol = std::clamp<std::int16_t>(s.cursorCol, 1, kLastCol);

  if (centre == 1 && visible.size() <= 80) {
    const int room = 80 - static_cast<int>(visible.size());
    s.cursorCol = static_cast<std::int16_t>(room < 2 ? 1 : room / 2);
  }

  std::string output;
  if (IsOn(s.ansiMode)) {
    output = "\x1b[" + Decimal(s.cursorRow) + ";" + Decimal(s.cursorCol) + "f";
    output += IsOn(s.colourMode) ? working : visible;
    output.append(kReset);
  } else {
    output = visible;
  }

  ForEachSessionScreen(door, [&](platform::LocalConsole& console) {
    console.SetCursor(s.cursorRow, s.cursorCol);
    if (IsOn(s.ansiMode)) {
      WriteLocalAnsi(door, console, output);
    } else {
      console.Write(output);
    }
  });
  if (!IsOn(s.localMode, On::NonZero)) {
    if (beep != 0 && TakeBell(door)) output += '\a';
    SerialSendText(door, output);
  }

  const std::size_t advanced = static_cast<std::size_t>(s.cursorCol) + visible.size();
  s.cursorCol = static_cast<std::int16_t>(std::min<std::size_t>(advanced, kLastCol));

  if (newLine != 0) NewLines(door, 1);

  door.platform.console.SetAttribute(0x0F);
  if (door.console.hiddenScreenKept) door.console.hiddenScreen.SetAttribute(0x0F);
  s.rawEcho = 0;
  ServiceCarrierEvent(door);
}

void DisplayText(Door& door, std::string_view text, std::int16_t foreground, std::int16_t background,
                 std::int16_t blink, std::int16_t beep, std::int16_t row, std::int16_t column, std::int16_t newLine,
                 std::int16_t centre, std::int16_t caseMode, std::int16_t colourCodes) {
  std::string copy(text);
  DisplayText(door, copy, foreground, background, blink, beep, row, column, newLine, centre, caseMode, colourCodes);
}

void Show(Door& door, std::string_view text, const TextStyle& style) {
  DisplayText(door, text, style.foreground, style.background, style.blink ? kTrue : kFalse,
              style.beep ? kTrue : kFalse, style.row, style.column, style.newLine ? kTrue : kFalse,
              style.centre ? std::int16_t{1} : std::int16_t{0}, style.caseMode, style.colourCodes ? kTrue : kFalse);
}

void ClearScreen(Door& door, std::int16_t& background) {
  DoorSession& s = door.session;
  s.cursorRow = 1;
  s.cursorCol = 1;

  if (background >= 32) {
    background = 0;
  } else if (background >= 24) {
    background = static_cast<std::int16_t>(background - 24);
  } else if (background >= 16) {
    background = static_cast<std::int16_t>(background - 16);
  } else if (background >= 8) {
    background = static_cast<std::int16_t>(background - 8);
  }

  const std::string clearText = ColourSequence(door, 15, background) + "\x1b[2J";
  if (!IsOn(s.localMode, On::NonZero)) {
    SerialSendText(door, IsOn(s.ansiMode) ? std::string_view(clearText) : "\f");
    if (IsOn(s.ansiMode)) door.run.callerScreenDrawn = true;
  }

  ForEachSessionScreen(door, [&](platform::LocalConsole& console) {
    console.SetCursor(1, 1);
    if (IsOn(s.ansiMode)) {
      WriteLocalAnsi(door, console, clearText);
      console.LineEnd();
    } else {
      console.ClearTextArea();
    }
  });
  if (IsOn(s.localDisplay)) {
    // Cleared on both: the local screen shows the whole session again.
    door.console.hiddenScreenKept = false;
    UpdateStatusLine(door);
  }
  ServiceCarrierEvent(door);
}

void ClearScreen(Door& door) {
  std::int16_t background = 0;
  ClearScreen(door, background);
}

void NewLines(Door& door, std::int16_t count) {
  if (count < 1) return;
  DoorSession& s = door.session;
  for (std::int16_t i = 0; i < count; ++i) {
    if (!IsOn(s.localMode, On::NonZero)) SerialSendText(door, kLineEnd);
    ForEachSessionScreen(door, [](platform::LocalConsole& console) { console.LineEnd(); });
    s.cursorRow = static_cast<std::int16_t>(s.cursorRow + 1);
    if (s.cursorRow > kLastRow) {
      // Past the door's last row the caller gets one more line end, except
      // right after a lone ENTER.
      if (s.inputText != "\r") SerialSendText(door, kLineEnd);
      s.cursorRow = kLastRow;
    }
  }
  s.cursorCol = 1;
  ServiceCarrierEvent(door);
}

}  // namespace lintrove
