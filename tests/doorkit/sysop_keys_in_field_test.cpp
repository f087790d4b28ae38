// Sysop keys pressed on the local keyboard while an InputField waits for the caller.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "doorkit/input_field.h"
#include "doorkit/sysop_console.h"
#include "support/door_fixture.h"

namespace {

using lintrove::DropFileKind;
using platform::ExtendedKey;
using testsupport::DoorFixture;
namespace scan = platform::scan;

// A caller at 10:15 with an hour, asked for a one-key menu choice.
class KeysInField : public ::testing::Test {
 protected:
  KeysInField() {
    f.PresetRemoteAnsi();
    auto& s = f.session;
    s.nodeNumber = 2;
    s.connectSpeed = "9600";
    s.userFullName = "Ada Lovelace";
    s.minutesLeftAtStart = 60;
    s.doorStartMinute = 615;
    s.logonMinute = 615;
    s.logonTimeText = "10:15";
    s.dropFileKind = DropFileKind::PcboardSys;
    s.sysopNextFlag = " ";
    s.timesOn = 1;
    lintrove::UpdateStatusLine(f.door);
  }
  // The sysop's keys, then the caller's choice "Q" that ends the field.
  void PressWhileWaiting(const std::vector<char>& scans) {
    for (char code : scans) f.fake.script.Sysop(ExtendedKey(code), 200);
    f.fake.script.Caller("Q", 200);
    lintrove::InputField(f.door, 1, 0, 15, 0, 1, "", 11, 0, 0, 0, 1);
    ASSERT_EQ(f.session.inputText, "Q");
  }

  DoorFixture f;
};

TEST_F(KeysInField, ThreeUpPressesShowFifteenMoreMinutes) {
  EXPECT_EQ(f.LocalScreen().Text(25, 71, 3), " 60");
  PressWhileWaiting({scan::kUp, scan::kUp, scan::kUp});
  EXPECT_EQ(f.session.timeAdjustment, -15);
  EXPECT_EQ(f.LocalScreen().Text(25, 71, 3), " 75");
}

TEST_F(KeysInField, SysopNextMarkSequences) {
  struct Case {
    DropFileKind kind;
    std::vector<char> keys;
    std::string flag;
  };
  const std::vector<Case> cases = {
      {DropFileKind::PcboardSys, {scan::kAltX, scan::kAltX}, " "},
      {DropFileKind::PcboardSys, {scan::kAltX, scan::kAltN}, "N"},
      {DropFileKind::UsersSys, {scan::kAltX}, "X"},
      {DropFileKind::DoorSys, {scan::kAltX}, " "},
      {DropFileKind::DoorSys, {scan::kAltN, scan::kAltX}, " "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    SCOPED_TRACE(c.flag);
    f.session.dropFileKind = c.kind;
    f.session.sysopNextFlag = " ";
    PressWhileWaiting(c.keys);
    EXPECT_EQ(f.session.sysopNextFlag, c.flag);
  }
}

TEST_F(KeysInField, F9TwiceComesBackToTheStatusLines) {
  const std::string row24 = f.LocalScreen().RowText(24);
  PressWhileWaiting({scan::kF9, scan::kF9});
  EXPECT_EQ(f.session.localDisplay, -1);
  EXPECT_EQ(f.LocalScreen().RowText(24), row24);
  EXPECT_EQ(f.LocalScreen().Text(25, 60, 9), "HOME=Help");
  EXPECT_EQ(f.LocalScreen().textBottom(), 23);
}

TEST_F(KeysInField, NothingOfTheSessionReachesTheLocalScreenWhileTheDisplayIsOff) {
  PressWhileWaiting({scan::kF9});
  EXPECT_EQ(f.session.localDisplay, 0);
  for (int row = 1; row <= 25; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(f.LocalScreen().RowText(row), std::string(80, ' '));
  }
  // The caller still saw the echo of the choice.
  EXPECT_NE(f.Sent().find('Q'), std::string::npos);
}

}  // namespace
