// The sysop's function keys as the console handles them, and the F9 display switch.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "doorkit/sysop_console.h"
#include "support/door_fixture.h"
#include "sysop_test_caller.h"

namespace {

using lintrove::DropFileKind;
using lintrove::HandleSysopKey;
namespace scan = platform::scan;
constexpr std::int16_t Key(char scanCode) { return lintrove::ExtendedKeyCode(scanCode); }
using testsupport::Attr;
using testsupport::DoorFixture;

// A caller at 10:15 (the fake clock's start) who entered the door at 10:15
// with 60 minutes; the status line has been drawn once.
class SysopKeys : public ::testing::Test {
 protected:
  SysopKeys() {
    f.PresetRemoteAnsi();
    auto& s = f.session;
    sysoptest::PresetCaller(s);
    s.dropFileKind = DropFileKind::PcboardSys;
    s.sysopNextFlag = " ";
    s.securityLevel = 110;
    lintrove::UpdateStatusLine(f.door);
  }
  void Press(const std::vector<std::int16_t>& keys) {
    for (std::int16_t k : keys) HandleSysopKey(f.door, k);
  }
  std::string MinutesLeftShown() { return f.LocalScreen().Text(25, 70, 4); }

  DoorFixture f;
};

TEST_F(SysopKeys, UpAndDownMoveTheCallersTimeByFiveMinutes) {
  struct Case {
    std::vector<std::int16_t> keys;
    std::int16_t adjustment;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {{Key(scan::kUp)}, -5, "  65"},
      {{Key(scan::kUp), Key(scan::kUp), Key(scan::kUp)}, -15, "  75"},
      {{Key(scan::kDown)}, 5, "  55"},
      {{Key(scan::kDown), Key(scan::kUp)}, 0, "  60"},
      {std::vector<std::int16_t>(12, Key(scan::kDown)), 60, "   0"},  // never below 0 minutes
      {std::vector<std::int16_t>(13, Key(scan::kDown)), 65, "   0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    f.session.timeAdjustment = 0;
    Press(c.keys);
    EXPECT_EQ(f.session.timeAdjustment, c.adjustment);
    EXPECT_EQ(MinutesLeftShown(), c.shown);
  }
  EXPECT_TRUE(f.Sent().empty());
}

TEST_F(SysopKeys, ExtraTimeStopsWhereTheMinutesLeftWouldWrap) {
  f.session.minutesLeftAtStart = 999;
  f.session.timeAdjustment = -31765;  // 32764 minutes left
  Press({Key(scan::kUp), Key(scan::kUp)});
  EXPECT_EQ(f.session.timeAdjustment, -31768);
  EXPECT_EQ(f.session.minutesLeft, 32767);
  f.session.timeAdjustment = 32765;
  Press({Key(scan::kDown)});
  EXPECT_EQ(f.session.timeAdjustment, 32767);
  EXPECT_EQ(f.session.minutesLeft, 0);
}

TEST_F(SysopKeys, RightAndLeftChangeTheSecurityLevel) {
  Press({Key(scan::kRight), Key(scan::kRight)});
  EXPECT_EQ(f.session.securityLevel, 112);
  EXPECT_EQ(f.LocalScreen().Text(25, 15, 11), "Sec(0)=112 ");
  Press({Key(scan::kLeft), Key(scan::kLeft), Key(scan::kLeft)});
  EXPECT_EQ(f.session.securityLevel, 109);
  EXPECT_EQ(f.LocalScreen().Text(25, 15, 11), "Sec(0)=109 ");
}

TEST_F(SysopKeys, HomeSwitchesBetweenHelpAndStatusLine) {
  Press({Key(scan::kHome)});
  EXPECT_TRUE(f.door.console.helpLineShown);
  EXPECT_EQ(f.LocalScreen().Text(25, 1, 12), "  F3=Print[N");
  Press({Key(scan::kHome)});
  EXPECT_FALSE(f.door.console.helpLineShown);
  EXPECT_EQ(f.LocalScreen().Text(25, 60, 9), "HOME=Help");
}

TEST_F(SysopKeys, FlagKeysToggleAndShowTheHelpLineWithTheNewMark) {
  struct Case {
    std::int16_t code;
    std::int16_t lintrove::DoorSession::*flag;
    int column;
  };
  const Case cases[] = {
      {Key(scan::kF3), &lintrove::DoorSession::printerOn, 12},
      {Key(scan::kF4), &lintrove::DoorSession::pageBell, 24},
      {Key(scan::kF7), &lintrove::DoorSession::callerAlarm, 47},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    f.session.*c.flag = 1;  // not -1, so the toggle turns it on
    Press({c.code});
    EXPECT_EQ(f.session.*c.flag, -1);
    EXPECT_TRUE(f.door.console.helpLineShown);
    EXPECT_EQ(f.LocalScreen().At(25, c.column).ch, 'Y');
    // Pressed again while the help line is up: the flag goes off and the help
    // line stays, now with N.
    Press({c.code});
    EXPECT_EQ(f.session.*c.flag, 0);
    EXPECT_TRUE(f.door.console.helpLineShown);
    EXPECT_EQ(f.LocalScreen().At(25, c.column).ch, 'N');
  }
}

TEST_F(SysopKeys, SysopNextMarkOnPcboardSessions) {
  struct Case {
    std::vector<std::int16_t> keys;
    std::string flag;
  };
  const std::vector<Case> cases = {
      {{Key(scan::kAltX)}, "X"},
      {{Key(scan::kAltX), Key(scan::kAltX)}, " "},
      {{Key(scan::kAltX), Key(scan::kAltN)}, "N"},
      {{Key(scan::kAltN)}, "N"},
      {{Key(scan::kAltN), Key(scan::kAltN)}, " "},
      {{Key(scan::kAltN), Key(scan::kAltX)}, "X"},
  };
  for (DropFileKind kind : {DropFileKind::PcboardSys, DropFileKind::UsersSys}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(static_cast<int>(kind));
      SCOPED_TRACE(c.flag);
      f.session.dropFileKind = kind;
      f.session.sysopNextFlag = " ";
      Press(c.keys);
      EXPECT_EQ(f.session.sysopNextFlag, c.flag);
      EXPECT_EQ(f.LocalScreen().At(24, 74).ch, static_cast<std::uint8_t>(c.flag[0]));
    }
  }
}

TEST_F(SysopKeys, SysopNextKeysDoNothingForOtherSessions) {
  for (DropFileKind kind : {DropFileKind::None, DropFileKind::DoorSys, DropFileKind::CallinfoBbs,
                            DropFileKind::DorinfoDef, DropFileKind::SfdoorsDat, DropFileKind::UserinfoDat,
                            DropFileKind::GtuserBbs, DropFileKind::TribbsSys}) {
    SCOPED_TRACE(static_cast<int>(kind));
    f.session.dropFileKind = kind;
    f.session.sysopNextFlag = " ";
    const std::string row24 = f.LocalScreen().RowText(24);
    Press({Key(scan::kAltX), Key(scan::kAltN), Key(scan::kAltX)});
    EXPECT_EQ(f.session.sysopNextFlag, " ");
    EXPECT_EQ(f.LocalScreen().RowText(24), row24);
  }
}

TEST_F(SysopKeys, SysopNextMarkChangesWithoutDrawingWhileTheDisplayIsOff) {
  Press({Key(scan::kF9)});
  f.fake.clock.Advance(60 * 1000);
  Press({Key(scan::kAltX)});
  EXPECT_EQ(f.session.sysopNextFlag, "X");
  EXPECT_EQ(f.LocalScreen().RowText(24), std::string(80, ' '));
  EXPECT_EQ(f.session.minutesInDoor, 0);  // not even the time accounting ran
}

TEST_F(SysopKeys, F9SwitchesTheLocalDisplayOff) {
  f.LocalScreen().PutText(3, 1, "game", Attr(14));
  Press({Key(scan::kF9)});

  EXPECT_EQ(f.session.localDisplay, 0);
  for (int row : {1, 3, 23, 24, 25}) {
    SCOPED_TRACE(row);
    EXPECT_EQ(f.LocalScreen().RowText(row), std::string(80, ' '));
    EXPECT_EQ(f.LocalScreen().At(row, 1).attr, Attr(7));
  }
  EXPECT_EQ(f.LocalScreen().textTop(), 1);
  EXPECT_EQ(f.LocalScreen().textBottom(), 25);
  EXPECT_FALSE(f.LocalScreen().cursorVisible());
  EXPECT_EQ(f.LocalScreen().cursorRow(), 1);
  EXPECT_EQ(f.LocalScreen().cursorCol(), 1);
  EXPECT_TRUE(f.Sent().empty());
}

TEST_F(SysopKeys, F9TwiceReturnsToTheNormalScreenWithTheStatusLines) {
  f.session.cursorRow = 9;
  f.session.cursorCol = 4;
  const std::string row24 = f.LocalScreen().RowText(24);
  const std::string row25 = f.LocalScreen().RowText(25);
  Press({Key(scan::kF9), Key(scan::kF9)});

  EXPECT_EQ(f.session.localDisplay, -1);
  EXPECT_EQ(f.LocalScreen().RowText(24), row24);
  EXPECT_EQ(f.LocalScreen().RowText(25), row25);
  EXPECT_EQ(f.LocalScreen().At(24, 3).attr, Attr(0, 7));
  EXPECT_EQ(f.LocalScreen().textTop(), 1);
  EXPECT_EQ(f.LocalScreen().textBottom(), 23);
  EXPECT_TRUE(f.LocalScreen().cursorVisible());
  EXPECT_EQ(f.LocalScreen().cursorRow(), 9);
  EXPECT_EQ(f.LocalScreen().cursorCol(), 4);
  EXPECT_TRUE(f.Sent().empty());
}

TEST_F(SysopKeys, NoChatInsideAChatAndUnknownCodesDoNothing) {
  f.session.chatActive = 1;
  const std::string row24 = f.LocalScreen().RowText(24);
  Press({Key(scan::kF10), 0x1E00 /* Alt-A */, 0x0041, 0x4900 /* PgUp */});
  EXPECT_EQ(f.session.chatActive, 1);
  EXPECT_TRUE(f.Sent().empty());
  EXPECT_EQ(f.LocalScreen().RowText(24), row24);
  EXPECT_EQ(f.fake.shell.runs, 0);
}

// The fourteen sysop keys are the console's, and no other key is: the caller's
// and the sysop's ordinary keys reach the field.
TEST(IsSysopKeyCode, TheFourteenExtendedKeysAndNoOthers) {
  const char sysopKeys[] = {scan::kUp, scan::kDown, scan::kLeft, scan::kRight, scan::kHome, scan::kF3,   scan::kF4,
                            scan::kF5, scan::kF7,   scan::kF8,   scan::kF9,    scan::kF10,  scan::kAltX, scan::kAltN};
  for (int scanCode = 1; scanCode < 256; ++scanCode) {
    const char code = static_cast<char>(scanCode);
    const bool listed = std::find(std::begin(sysopKeys), std::end(sysopKeys), code) != std::end(sysopKeys);
    SCOPED_TRACE(scanCode);
    EXPECT_EQ(lintrove::IsSysopKeyCode(Key(code)), listed);
  }
  for (std::int16_t ordinary : {std::int16_t{'a'}, std::int16_t{'\r'}, std::int16_t{27}, std::int16_t{0x48}}) {
    SCOPED_TRACE(ordinary);
    EXPECT_FALSE(lintrove::IsSysopKeyCode(ordinary));
  }
}

}  // namespace
