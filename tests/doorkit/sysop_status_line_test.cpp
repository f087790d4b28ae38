// The sysop's status and help lines on rows 24-25 of the local screen.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "doorkit/sysop_console.h"
#include "support/door_fixture.h"

namespace {

using lintrove::DropFileKind;
using testsupport::Attr;
using testsupport::DoorFixture;

// An 80-column row of blanks with the given texts put at their columns.
std::string RowOf(const std::vector<std::pair<int, std::string>>& pieces) {
  std::string row(80, ' ');
  for (const auto& [col, text] : pieces) row.replace(static_cast<std::size_t>(col - 1), text.size(), text);
  return row;
}

// A PCBoard caller at 10:15 (the fake clock's start), logged on at 10:00, in
// the door since 10:05 with an hour to spend.
class StatusLine : public ::testing::Test {
 protected:
  StatusLine() {
    f.PresetRemoteAnsi();
    auto& s = f.session;
    s.nodeNumber = 3;
    s.connectSpeed = "14400";
    s.errorCorrecting = -1;
    s.userFullName = "Ada Lovelace";
    s.doorName = "Velmorathane";
    s.doorVersion = "  Version 3.3";
    s.logonMinute = 600;
    s.doorStartMinute = 605;
    s.minutesLeftAtStart = 60;
    s.logonTimeText = "10:00";
    s.dropFileKind = DropFileKind::PcboardSys;
    s.sysopNextFlag = "X";
    s.lastCallDate = "12-20-26";
    s.securityLevel = 110;
    s.timesOn = 5;
    s.uploads = 3;
    s.downloads = 12;
    s.cursorRow = 7;
    s.cursorCol = 12;
  }
  const platform::ScreenModel& Screen() { return f.LocalScreen(); }

  DoorFixture f;
};

TEST_F(StatusLine, DrawsEveryFieldInItsPlace) {
  lintrove::UpdateStatusLine(f.door);

  EXPECT_EQ(Screen().RowText(24), RowOf({{1, "3 (14400E) Ada Lovelace"},
                                         {27, "Velmorathane  Version 3.3"},
                                         {71, " 15"},
                                         {74, "X10:00"}}));
  EXPECT_EQ(Screen().RowText(25), RowOf({{1, "G"},
                                         {3, "(12-20-26)"},
                                         {15, "Sec(0)=110"},
                                         {27, "Times On= 5   Up:Dn=3:12"},
                                         {60, "HOME=Help"},
                                         {71, " 50"},
                                         {75, "10:15"}}));
  EXPECT_EQ(f.session.minutesUsed, 15);
  EXPECT_EQ(f.session.minutesLeft, 50);
}

TEST_F(StatusLine, UsesItsColoursAndTouchesOnlyTheLocalRows24And25) {
  f.LocalScreen().PutText(5, 1, "game text", Attr(14, 1));
  lintrove::UpdateStatusLine(f.door);

  EXPECT_EQ(Screen().At(24, 1).attr, Attr(14, 4));
  EXPECT_EQ(Screen().At(24, 2).attr, Attr(14, 4));  // the blank after a one-digit node
  EXPECT_EQ(Screen().At(24, 3).attr, Attr(0, 7));
  EXPECT_EQ(Screen().At(24, 74).attr, Attr(0, 7, true));  // sysop-next mark blinks
  for (int col : {30, 73, 75, 80}) {
    SCOPED_TRACE(col);
    EXPECT_EQ(Screen().At(24, col).attr, Attr(0, 7));
    EXPECT_EQ(Screen().At(25, col).attr, Attr(0, 7));
  }
  EXPECT_EQ(Screen().Text(5, 1, 9), "game text");
  EXPECT_EQ(Screen().At(5, 1).attr, Attr(14, 1));
  EXPECT_TRUE(f.Sent().empty());
}

TEST_F(StatusLine, GivesRows1To23BackWithTheCursorWhereTheDoorLeftIt) {
  f.fake.console.SetCursorVisible(false);
  lintrove::UpdateStatusLine(f.door);

  EXPECT_EQ(Screen().textTop(), 1);
  EXPECT_EQ(Screen().textBottom(), 23);
  EXPECT_EQ(Screen().attribute(), Attr(15, 0));
  EXPECT_EQ(Screen().cursorRow(), 7);
  EXPECT_EQ(Screen().cursorCol(), 12);
  EXPECT_TRUE(Screen().cursorVisible());
}

TEST_F(StatusLine, NodeAndSpeedForms) {
  struct Case {
    std::int16_t node;
    std::int16_t localMode;
    std::int16_t errorCorrecting;
    const char* connectSpeed;
    std::string expected;
  };
  const Case cases[] = {
      {3, 0, -1, "14400", "3 (14400E) Ada Lovelace"},
      {3, 0, 1, "2400", "3 (2400E) Ada Lovelace"},  // either true value marks the line
      {3, 0, 0, "2400", "3 (2400) Ada Lovelace"},
      {3, -1, -1, "LOCAL", "3 (LOCAL) Ada Lovelace"},  // a local session has no correction
      {9, 0, 0, "9600", "9 (9600) Ada Lovelace"},
      {10, 0, 0, "9600", "10(9600) Ada Lovelace"},
      {120, 0, 0, "9600", "120(9600) Ada Lovelace"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    f.session.nodeNumber = c.node;
    f.session.localMode = c.localMode;
    f.session.errorCorrecting = c.errorCorrecting;
    f.session.connectSpeed = c.connectSpeed;
    lintrove::UpdateStatusLine(f.door);
    EXPECT_EQ(Screen().Text(24, 1, static_cast<int>(c.expected.size()) + 1), c.expected + " ");
    const int nodeWidth = static_cast<int>(std::to_string(c.node).size()) + (c.node < 10 ? 1 : 0);
    EXPECT_EQ(Screen().At(24, nodeWidth).attr, Attr(14, 4));
    EXPECT_EQ(Screen().At(24, nodeWidth + 1).attr, Attr(0, 7));
  }
}

TEST_F(StatusLine, CentresTheDoorTitleWithHalvesToEven) {
  struct Case {
    std::string version;  // joined with the 12-character name
    int column;
  };
  const Case cases[] = {
      {"  Version 3.3", 27},  // (79 - 25) / 2 = 27
      {" Version 3.3", 28},   // 27.5 goes to 28
      {"   Version 3.3", 26},  // 26.5 goes to 26
      {"Version 3.30", 28},   // 28.5 goes to 28
      {"Version 3.3", 28},    // (79 - 23) / 2 = 28
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    f.session.doorVersion = c.version;
    lintrove::UpdateStatusLine(f.door);
    const std::string title = "Velmorathane" + c.version;
    EXPECT_EQ(Screen().Text(24, c.column - 1, static_cast<int>(title.size()) + 2), " " + title + " ");
  }
}

TEST_F(StatusLine, PutsTheDoorTitleTwoColumnsAfterALongName) {
  f.session.userFullName = "Bartholomew Fitzwilliam Oglethorpe";  // the name ends at column 45
  lintrove::UpdateStatusLine(f.door);
  EXPECT_EQ(Screen().Text(24, 1, 70), "3 (14400E) Bartholomew Fitzwilliam Oglethorpe  Velmorathane  Version 3");
  // The minutes are written after the title and keep their columns.
  EXPECT_EQ(Screen().Text(24, 71, 3), " 15");
}

TEST_F(StatusLine, WritesTimesOnInItsNumberForms) {
  struct Case {
    std::int16_t timesOn;
    std::string shown;
  };
  const Case cases[] = {
      {0, " 0 "},       {5, " 5 "},     {9, " 9 "},       {10, "10"},         {99, "99"},
      {100, "100"},     {999, "999"},   {1000, "1,000"},  {1234, "1,234"},    {9999, "9,999"},
      {10000, "10,000"}, {12345, "12,345"}, {32767, "32,767"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.timesOn);
    f.session.timesOn = c.timesOn;
    lintrove::UpdateStatusLine(f.door);
    const std::string expected = "Times On=" + c.shown + "  Up:Dn=3:12 ";
    EXPECT_EQ(Screen().Text(25, 27, static_cast<int>(expected.size())), expected);
  }
}

TEST_F(StatusLine, RightAlignsMinutesEndingInColumn73) {
  struct Case {
    std::int16_t minutes;
    std::string cells70To74;  // column 74 is the blank (or mark) after the number
  };
  const Case cases[] = {
      {0, "   0 "}, {5, "   5 "}, {42, "  42 "}, {999, " 999 "}, {1000, "1000 "}, {1439, "1439 "},
  };
  f.session.dropFileKind = DropFileKind::DoorSys;  // no mark in column 74
  for (const Case& c : cases) {
    SCOPED_TRACE(c.minutes);
    // In the door since now, so minutes left are the minutes at start; logged
    // on c.minutes ago (across midnight for the large values).
    f.session.doorStartMinute = 615;
    f.session.minutesLeftAtStart = c.minutes;
    f.session.logonMinute = static_cast<std::int16_t>((615 - c.minutes + 1440) % 1440);
    lintrove::UpdateStatusLine(f.door);
    EXPECT_EQ(Screen().Text(24, 70, 5), c.cells70To74);
    EXPECT_EQ(Screen().Text(25, 70, 5), c.cells70To74);
  }
}

TEST_F(StatusLine, ShowsTheSysopNextMarkOnlyForPcboardSessions) {
  struct Case {
    DropFileKind kind;
    char shown;
  };
  const Case cases[] = {
      {DropFileKind::PcboardSys, 'N'}, {DropFileKind::UsersSys, 'N'},   {DropFileKind::None, ' '},
      {DropFileKind::DoorSys, ' '},    {DropFileKind::DorinfoDef, ' '}, {DropFileKind::TribbsSys, ' '},
  };
  f.session.sysopNextFlag = "N";
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    f.session.dropFileKind = c.kind;
    lintrove::UpdateStatusLine(f.door);
    EXPECT_EQ(Screen().At(24, 74).ch, c.shown);
    EXPECT_EQ(Screen().At(24, 74).attr, c.shown == ' ' ? Attr(0, 7) : Attr(0, 7, true));
  }
}

TEST_F(StatusLine, MarksATerminalWithoutAnsi) {
  f.session.ansiMode = 0;
  lintrove::UpdateStatusLine(f.door);
  EXPECT_EQ(Screen().At(25, 1).ch, 'A');
}

TEST_F(StatusLine, AccountsTimeButDrawsNothingWhileTheDisplayIsOff) {
  f.session.localDisplay = 0;
  f.door.console.helpLineShown = true;
  f.fake.clock.Advance(5 * 60 * 1000);  // 10:20
  lintrove::UpdateStatusLine(f.door);

  EXPECT_EQ(f.session.minutesUsed, 20);
  EXPECT_EQ(f.session.minutesLeft, 45);
  EXPECT_FALSE(f.door.console.helpLineShown);
  EXPECT_EQ(Screen().RowText(24), std::string(80, ' '));
  EXPECT_EQ(Screen().At(24, 1).attr, platform::Cell{}.attr);
}

TEST_F(StatusLine, ShowsTheClockAsItIsAtTheUpdate) {
  f.fake.clock.Advance((3 * 3600 + 44 * 60 + 59) * 1000LL);  // 13:59:59
  lintrove::UpdateStatusLine(f.door);
  EXPECT_EQ(Screen().Text(25, 75, 6), "13:59 ");
}

// The help line's two texts and the flag marks.
class HelpLine : public StatusLine {};

TEST_F(HelpLine, PcboardTextsAndMarks) {
  f.session.printerOn = -1;
  f.session.pageBell = 0;
  f.session.callerAlarm = 1;  // only -1 counts as on
  lintrove::ShowHelpLine(f.door);

  EXPECT_TRUE(f.door.console.helpLineShown);
  EXPECT_EQ(Screen().RowText(24),
            "3 ALT-N = NEXT   ALT-X = DOS    \x18 = Time+   \x19 = Time-   \x1a = Level+   \x1b = Level- ");
  EXPECT_EQ(Screen().RowText(25),
            "  F3=Print[Y]  F4=Page[N]  F5=Shell  F7=Alarm[N]  F8=Dump  F9=Display  F10=Chat ");
  EXPECT_EQ(Screen().At(24, 1).attr, Attr(14, 4));
  EXPECT_EQ(Screen().At(24, 3).attr, Attr(0, 7));
  EXPECT_EQ(Screen().At(25, 12).attr, Attr(0, 7));
  EXPECT_EQ(Screen().textBottom(), 23);
  EXPECT_EQ(Screen().cursorRow(), 7);
  EXPECT_EQ(Screen().cursorCol(), 12);
  EXPECT_TRUE(f.Sent().empty());
}

TEST_F(HelpLine, OtherSessionTexts) {
  f.session.dropFileKind = DropFileKind::DoorSys;
  f.session.nodeNumber = 12;
  f.session.pageBell = -1;
  f.session.callerAlarm = -1;
  lintrove::ShowHelpLine(f.door);

  EXPECT_EQ(Screen().RowText(24), std::string("12 \x18 = Add Time     \x19 = Subtract Time     ") +
                                      "\x1a = Add Level     \x1b = Subtract Level  ");
  EXPECT_EQ(Screen().RowText(25),
            "  F3=Print[N]  F4=Page[Y]  F5=Shell  F7=Alarm[Y]  F8=Dump  F9=Display  F10=Chat ");
}

TEST_F(HelpLine, SecondCallGoesBackToTheStatusLine) {
  lintrove::ShowHelpLine(f.door);
  lintrove::ShowHelpLine(f.door);
  EXPECT_FALSE(f.door.console.helpLineShown);
  EXPECT_EQ(Screen().Text(25, 60, 9), "HOME=Help");
}

TEST_F(HelpLine, StatusUpdateClearsTheMark) {
  lintrove::ShowHelpLine(f.door);
  lintrove::UpdateStatusLine(f.door);
  EXPECT_FALSE(f.door.console.helpLineShown);
  EXPECT_EQ(Screen().Text(25, 60, 9), "HOME=Help");
  // The next Home shows the help line again rather than toggling it away.
  lintrove::ShowHelpLine(f.door);
  EXPECT_TRUE(f.door.console.helpLineShown);
  EXPECT_EQ(Screen().Text(25, 1, 5), "  F3=");
}

TEST_F(HelpLine, OnlyTheMarkChangesWhileTheDisplayIsOff) {
  f.session.localDisplay = 0;
  lintrove::ShowHelpLine(f.door);
  EXPECT_TRUE(f.door.console.helpLineShown);
  EXPECT_EQ(Screen().RowText(25), std::string(80, ' '));
  lintrove::ShowHelpLine(f.door);
  EXPECT_FALSE(f.door.console.helpLineShown);
  EXPECT_EQ(Screen().RowText(25), std::string(80, ' '));
}

}  // namespace
