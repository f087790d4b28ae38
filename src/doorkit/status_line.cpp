// The sysop's two status rows (24-25 of the local screen) and the help line
// that can take their place. Drawn on the local screen only.
#include <string>

#include "doorkit/input_field.h"
#include "doorkit/sysop_console.h"
#include "doorkit/text_utils.h"

namespace lintrove {
namespace {

constexpr std::uint8_t kBarAttribute = TextAttribute(0, 7);
constexpr std::uint8_t kNodeAttribute = TextAttribute(14, 4);
constexpr std::uint8_t kSysopNextAttribute = TextAttribute(0, 7) | 0x80;  // blinking black on white
constexpr std::uint8_t kTextAttribute = TextAttribute(15, 0);
const std::string kBlankRow(80, ' ');

// Writes left to right along one row, keeping the column after the last text.
class RowWriter {
 public:
  RowWriter(platform::LocalConsole& console, int row) : console_(console), row_(row) {}
  void At(int col) { col_ = col; }
  int col() const { return col_; }
  void Put(const std::string& text, std::uint8_t attribute) {
    console_.PutText(row_, col_, text, attribute);
    col_ += static_cast<int>(text.size());
  }

 private:
  platform::LocalConsole& console_;
  int row_;
  int col_ = 1;
};

// Starts drawing on rows 24-25: the whole screen is the text area, cursor hidden,
// both rows blanked in black on white.
void BeginStatusArea(platform::LocalConsole& console) {
  console.SetTextArea(1, 25);
  console.SetCursorVisible(false);
  console.PutText(24, 1, kBlankRow, kBarAttribute);
  console.PutText(25, 1, kBlankRow, kBarAttribute);
}

// Gives the door its rows 1-23 back, with its colour and the visible cursor.
void EndStatusArea(Door& door) {
  platform::LocalConsole& console = door.platform.console;
  console.SetTextArea(1, 23);
  console.SetAttribute(kTextAttribute);
  console.SetCursor(door.session.cursorRow, door.session.cursorCol);
  console.SetCursorVisible(true);
}

// The node number, with a blank after it below 10 so the next text keeps its place.
void PutNodeNumber(RowWriter& row, std::int16_t nodeNumber) {
  std::string node = PlainNumber(nodeNumber);
  if (nodeNumber < 10) node += ' ';
  row.At(1);
  row.Put(node, kNodeAttribute);
}

// Right-aligned so that the last digit always lands in column 73: four columns
// from 70 above 999, three from 71 otherwise.
void PutMinutes(platform::LocalConsole& console, int row, std::int16_t minutes) {
  std::string digits = PlainNumber(minutes);
  const std::size_t width = minutes > 999 ? 4 : 3;
  if (digits.size() < width) digits.insert(0, width - digits.size(), ' ');
  console.PutText(row, 74 - static_cast<int>(digits.size()), digits, kBarAttribute);
}

// With a thousands comma above 999; a single digit gets a blank on each side.
std::string TimesOnText(std::int16_t timesOn) {
  std::string digits = PlainNumber(timesOn);
  if (timesOn > 999) return digits.substr(0, digits.size() - 3) + "," + digits.substr(digits.size() - 3);
  if (timesOn > 9) return digits;
  return " " + digits + " ";
}

void DrawStatusLines(Door& door) {
  DoorSession& s = door.session;
  platform::LocalConsole& console = door.platform.console;
  BeginStatusArea(console);

  RowWriter top(console, 24);
  PutNodeNumber(top, s.nodeNumber);
  std::string line = "(" + s.connectSpeed;
  if (!IsOn(s.localMode, On::NonZero) && IsOn(s.errorCorrecting, On::NonZero)) line += "E";
  line += ") " + s.userFullName;
  top.Put(line, kBarAttribute);

  const std::string doorTitle = s.doorName + s.doorVersion;
  int col = static_cast<int>(RoundHalfEven((79.0 - static_cast<double>(doorTitle.size())) / 2.0));
  if (col < top.col()) col = top.col() + 2;
  top.At(col);
  top.Put(doorTitle, kBarAttribute);

  PutMinutes(console, 24, s.minutesUsed);
  if (IsPcboardKind(s)) console.PutText(24, 74, s.sysopNextFlag, kSysopNextAttribute);
  console.PutText(24, 75, s.logonTimeText, kBarAttribute);

  console.PutText(25, 1, IsOn(s.ansiMode) ? "G" : "A", kBarAttribute);
  console.PutText(25, 3, "(" + s.lastCallDate + ")  ", kBarAttribute);
  // No source gives another number for the bracket; the status line shows 0.
  console.PutText(25, 15, "Sec(0)=" + PlainNumber(s.securityLevel), kBarAttribute);
  RowWriter bottom(console, 25);
  bottom.At(27);
  bottom.Put("Times On=" + TimesOnText(s.timesOn), kBarAttribute);
  bottom.Put("  Up:Dn=" + PlainNumber(s.uploads) + ":" + PlainNumber(s.downloads), kBarAttribute);
  console.PutText(25, 60, "HOME=Help", kBarAttribute);
  PutMinutes(console, 25, s.minutesLeft);
  console.PutText(25, 75, platform::TimeText(door.platform.clock.Now()).substr(0, 5), kBarAttribute);

  EndStatusArea(door);
}

void DrawHelpLine(Door& door) {
  DoorSession& s = door.session;
  platform::LocalConsole& console = door.platform.console;
  BeginStatusArea(console);

  RowWriter top(console, 24);
  PutNodeNumber(top, s.nodeNumber);
  std::string line;
  if (IsPcboardKind(s)) {
    line = "ALT-N = NEXT   ALT-X = DOS    ";
    line += "\x18 = Time+   \x19 = Time-   \x1a = Level+   \x1b = Level-";
  } else {
    line = " ";
    line += "\x18 = Add Time     \x19 = Subtract Time     \x1a = Add Level     \x1b = Subtract Level ";
  }
  top.Put(line, kBarAttribute);

  console.PutText(25, 1, "  F3=Print[ ]  F4=Page[ ]  F5=Shell  F7=Alarm[ ]  F8=Dump  F9=Display  F10=Chat",
                  kBarAttribute);
  auto mark = [](std::int16_t flag) { return IsOn(flag) ? "Y" : "N"; };
  console.PutText(25, 12, mark(s.printerOn), kBarAttribute);
  console.PutText(25, 24, mark(s.pageBell), kBarAttribute);
  console.PutText(25, 47, mark(s.callerAlarm), kBarAttribute);

  EndStatusArea(door);
}

}  // namespace

void UpdateStatusLine(Door& door) {
  AccountTime(door);
  // Every update takes rows 24-25 back from the help line, drawn or not.
  door.console.helpLineShown = false;
  if (!IsOn(door.session.localDisplay)) return;
  DrawStatusLines(door);
}

void ShowHelpLine(Door& door) {
  if (!door.console.helpLineShown) {
    door.console.helpLineShown = true;
    if (IsOn(door.session.localDisplay)) DrawHelpLine(door);
    return;
  }
  door.console.helpLineShown = false;
  if (IsOn(door.session.localDisplay)) UpdateStatusLine(door);
}

}  // namespace lintrove
