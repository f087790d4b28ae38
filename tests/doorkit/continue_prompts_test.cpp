// The continue prompts on row 23 and ClearToEndOfLine, on both screens.
#include "doorkit/continue_prompts.h"

#include <gtest/gtest.h>

#include <string>

#include "doorkit/display_text.h"
#include "doorkit/sysop_log.h"
#include "ending_helpers.h"
#include "support/door_fixture.h"

namespace {

using lintrove::ClearToEndOfLine;
using lintrove::DisplayText;
using lintrove::PressEnter;
using lintrove::PressEnterOrExit;
using testsupport::Attr;
using testsupport::DoorFixture;

const std::string E = "\x1b";

struct PromptDoor : DoorFixture {
  PromptDoor() {
    PresetRemoteAnsi();
    // A screen to come back to: text on rows 1-10, the cursor after it.
    for (std::int16_t row = 1; row <= 10; ++row) {
      DisplayText(door, "line " + std::to_string(row), 7, 0, 0, 0, row, 1, 0, 0, 0, 0);
    }
  }
  void ExpectRowsUnchanged(const platform::ScreenModel& before, const platform::ScreenModel& after) {
    for (int row = 1; row <= 22; ++row) {
      SCOPED_TRACE(row);
      EXPECT_EQ(after.RowText(row), before.RowText(row));
    }
    EXPECT_EQ(after.RowText(23), std::string(80, ' '));
  }
};

TEST(PressEnter, AnsiPromptLeavesScreenAndCursorAsTheyWere) {
  PromptDoor f;
  const platform::ScreenModel callerBefore = f.CallerScreen();
  const platform::ScreenModel localBefore = f.LocalScreen();
  const std::int16_t row = f.session.cursorRow;
  const std::int16_t col = f.session.cursorCol;
  f.fake.script.Caller("typed but not shown");
  f.fake.script.Caller("\r");
  PressEnter(f.door);
  EXPECT_EQ(f.session.cursorRow, row);
  EXPECT_EQ(f.session.cursorCol, col);
  {
    SCOPED_TRACE("caller");
    f.ExpectRowsUnchanged(callerBefore, f.CallerScreen());
  }
  {
    SCOPED_TRACE("local");
    f.ExpectRowsUnchanged(localBefore, f.LocalScreen());
  }
  EXPECT_EQ(f.Sent().find("typed"), std::string::npos);
  EXPECT_EQ(f.session.noNewlineAfterInput, 0);
}

TEST(PressEnter, AnsiPromptIsCentredOnRow23WithBlinkingEnter) {
  PromptDoor f;
  f.fake.script.Caller("\r");
  PressEnter(f.door);
  const std::string prompt = E + "[23;26f" + E + "[1;31;40m Press (" + E + "[0m" + E + "[1;37;40m" + E +
                             "[5;37;40mENTER" + E + "[0m" + E + "[1;31;40m) to Continue " + E + "[0m";
  const std::size_t at = f.Sent().find(prompt);
  ASSERT_NE(at, std::string::npos);
  // The caller's screen while ENTER was awaited.
  const platform::ScreenModel waiting = testsupport::RenderScreen(f.Sent().substr(0, at + prompt.size()));
  EXPECT_EQ(waiting.RowText(23), std::string(25, ' ') + " Press (ENTER) to Continue " + std::string(28, ' '));
  EXPECT_EQ(waiting.At(23, 26 + 8).attr, Attr(15, 0, true));
  EXPECT_EQ(waiting.At(23, 26).attr, Attr(12));
}

TEST(PressEnter, OnlyEnterEndsTheWaitAndAFullFieldRings) {
  PromptDoor f;
  f.fake.script.Caller(std::string(81, 'x') + "\r");
  PressEnter(f.door);
  EXPECT_EQ(f.session.inputText, std::string(80, 'x'));
  EXPECT_EQ(f.CallerScreen().bellCount(), 1);
}

// The title's prompt under a flood: the field fills, then each key would ring.
// At most three bells a second go out, a refused key past them sends nothing,
// the keys past the type-ahead are dropped (the sysop's log says so once), and
// ENTER still ends the wait.
TEST(PressEnter, AFloodRingsAFewBellsAndSendsLittleElse) {
  endingtest::InTempDirectory cwd;
  PromptDoor f;
  f.fake.script.Caller(std::string(100000, 'x')).Caller(std::string(100000, 'x'), 500).Caller("\r", 1000);
  PressEnter(f.door);
  EXPECT_EQ(f.session.inputText, std::string(80, 'x'));
  EXPECT_EQ(f.CallerScreen().bellCount(), 3);
  EXPECT_LT(f.Sent().size(), 4000U);
  const std::string log = cwd.dir().Read(lintrove::kSysopLogName);
  EXPECT_EQ(log.find(" LIMIT "), log.rfind(" LIMIT ")) << log;
  EXPECT_NE(log.find("what=\"the caller typed far ahead of the door: keys past 4096 and 50 a second are dropped\""),
            std::string::npos)
      << log;
}

TEST(PressEnter, PlainTerminalGetsTheTextPrompt) {
  DoorFixture f;
  f.PresetRemoteAnsi();
  f.session.ansiMode = 0;
  f.session.cursorRow = 5;
  f.fake.script.Caller("\r");
  PressEnter(f.door);
  EXPECT_EQ(f.Sent(), "\r\n" + std::string(27, ' ') + " Press (ENTER) to Continue ");
  EXPECT_EQ(f.session.cursorRow, 6);
}

TEST(PressEnter, FromRow23FirstMovesOn) {
  DoorFixture f;
  f.PresetRemoteAnsi();
  f.session.ansiMode = 0;
  f.session.cursorRow = 23;
  f.fake.script.Caller("\r");
  PressEnter(f.door);
  // One new line at the bottom, with its extra line end; none for "below 23".
  EXPECT_EQ(f.Sent(), "\r\n\r\n" + std::string(27, ' ') + " Press (ENTER) to Continue ");
}

TEST(PressEnterOrExit, ReturnsTheKeyAsTyped) {
  struct Case {
    std::string typed, result;
  } cases[] = {{"e", "e"}, {"E", "E"}, {"\r", ""}, {"q", "q"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    PromptDoor f;
    const platform::ScreenModel before = f.CallerScreen();
    const std::int16_t row = f.session.cursorRow;
    const std::int16_t col = f.session.cursorCol;
    f.fake.script.Caller(c.typed);
    PressEnterOrExit(f.door);
    EXPECT_EQ(f.session.inputText, c.result);
    EXPECT_EQ(f.session.cursorRow, row);
    EXPECT_EQ(f.session.cursorCol, col);
    f.ExpectRowsUnchanged(before, f.CallerScreen());
  }
}

TEST(PressEnterOrExit, PlainTerminalGetsTheTextPromptAndTheEcho) {
  DoorFixture f;
  f.PresetRemoteAnsi();
  f.session.ansiMode = 0;
  f.session.cursorRow = 5;
  f.fake.script.Caller("e");
  PressEnterOrExit(f.door);
  // Row 23 is wiped first in either display mode.
  EXPECT_EQ(f.Sent(), E + "[1;37;40m" + E + "[0K\r\n" + std::string(20, ' ') +
                          "Press (ENTER) to Continue or (E) to Exit\r\ne");
  EXPECT_EQ(f.session.inputText, "e");
}

TEST(ClearToEndOfLine, OutsideRows1To23OrColumns1To80DoesNothing) {
  const std::int16_t cases[][2] = {{24, 1}, {0, 1}, {-1, 5}, {5, 0}, {5, 81}, {25, 80}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c[0] << "," << c[1]);
    DoorFixture f;
    f.PresetRemoteAnsi();
    f.fake.console.PutText(5, 1, "keep", 0x07);
    ClearToEndOfLine(f.door, c[0], c[1], 0);
    EXPECT_EQ(f.Sent(), "");
    EXPECT_EQ(f.LocalScreen().Text(5, 1, 4), "keep");
  }
}

TEST(ClearToEndOfLine, WipesFromTheColumnOnBothScreens) {
  DoorFixture f;
  f.PresetRemoteAnsi();
  DisplayText(f.door, std::string(80, '#'), 7, 0, 0, 0, 5, 1, 0, 0, 0, 0);
  f.session.cursorRow = 8;
  f.session.cursorCol = 3;
  const std::size_t before = f.Sent().size();
  ClearToEndOfLine(f.door, 5, 10, 4);
  EXPECT_EQ(f.Sent().substr(before), E + "[5;10f" + E + "[0;30;40m" + E + "[0m" + E + "[1;37;41m" + E + "[0K" + E +
                                         "[8;3f" + E + "[0;30;40m" + E + "[0m");
  const platform::ScreenModel caller = f.CallerScreen();
  const platform::ScreenModel& local = f.LocalScreen();
  for (const platform::ScreenModel* screen : {&caller, &local}) {
    SCOPED_TRACE(screen == &caller ? "caller" : "local");
    EXPECT_EQ(screen->Text(5, 1, 9), std::string(9, '#'));
    EXPECT_EQ(screen->Text(5, 10, 71), std::string(71, ' '));
    EXPECT_EQ(screen->At(5, 10).attr, Attr(15, 4));
  }
  // Both cursors go back to where the kit cursor was.
  EXPECT_EQ(f.session.cursorRow, 8);
  EXPECT_EQ(f.session.cursorCol, 3);
  EXPECT_EQ(local.cursorRow(), 8);
  EXPECT_EQ(local.cursorCol(), 3);
}

}  // namespace
