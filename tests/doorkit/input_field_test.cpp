// InputField against the scripted caller and sysop on the virtual clock: line
// editing, word wrap, the call's time-out and the watchdog of every pass.
#include "doorkit/input_field.h"

#include <gtest/gtest.h>

#include <string>

#include "doorkit/serial_port.h"
#include "doorkit/session_over.h"
#include "support/door_fixture.h"

namespace {

using lintrove::InputField;
using platform::ExtendedKey;
using testsupport::Attr;
using testsupport::DoorFixture;

const std::string E = "\x1b";

std::size_t Count(const std::string& haystack, const std::string& needle) {
  std::size_t n = 0;
  for (std::size_t at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + 1)) ++n;
  return n;
}

struct InputDoor : DoorFixture {
  InputDoor() {
    PresetRemoteAnsi();
    // The session end takes its quiet local path (no drop file to write back).
    session.commandLine = "LOCAL";
    startMs = fake.clock.nowMs();
  }
  void Read(std::int16_t maxLength, std::int16_t autoReturn, std::int32_t timeout = 0, std::int16_t echo = 1) {
    InputField(door, maxLength, timeout, 10, 0, autoReturn, "", 11, 0, 0, 0, echo);
  }
  std::int64_t ElapsedMs() const { return fake.clock.nowMs() - startMs; }
  // Runs a read that is expected to end the session; gives the exit code.
  int ReadUntilSessionEnds() {
    try {
      Read(0, 0);
    } catch (const lintrove::SessionOver& over) {
      return over.exitCode;
    }
    ADD_FAILURE() << "the session did not end";
    return -1;
  }
  std::int64_t startMs = 0;
};

TEST(InputField, EditsTheTypedText) {
  struct Case {
    const char* name;
    std::string typed;
    std::int16_t maxLength, autoReturn;
    std::string result;
  } cases[] = {
      {"one key ends a one-key field", "b", 1, 1, "b"},
      {"ENTER alone gives empty text", "\r", 1, 1, ""},
      {"ENTER ends an open field", "hello\r", 0, 0, "hello"},
      {"text is kept as typed", "MiXeD 42!\r", 0, 0, "MiXeD 42!"},
      {"full field refuses more", "abcdefg\r", 5, 0, "abcde"},
      {"autoReturn at the limit", "abcdefg", 3, 1, "abc"},
      {"backspace removes characters", "ab\b\bc\r", 0, 0, "c"},
      {"backspace on an empty field", "\b\bz\r", 0, 0, "z"},
      {"an escape sequence is not interpreted", "\x1b[A\r", 0, 0, "[A"},
      {"control characters are ignored", "a\x01\t\x1b" "b\r", 0, 0, "ab"},
      {"characters above 127 are refused", "a\xe9\xff" "b\r", 0, 0, "ab"},
      {"character 127 is accepted", "a\x7f\r", 0, 0, "a\x7f"},
      {"a star is text", "a*b\r", 0, 0, "a*b"},
      {"typing after a refused full field", "abc\bd\r", 3, 0, "abd"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    InputDoor f;
    f.fake.script.Caller(c.typed);
    f.Read(c.maxLength, c.autoReturn);
    EXPECT_EQ(f.session.inputText, c.result);
  }
}

TEST(InputField, FossilLineDropsStars) {
  InputDoor f;
  f.session.useFossil = 1;
  f.fake.script.Caller("a*b\r");
  f.Read(0, 0);
  EXPECT_EQ(f.session.inputText, "ab");
}

TEST(InputField, EchoesAndEndsWithOneLineEnd) {
  InputDoor f;
  f.session.cursorRow = 4;
  f.session.cursorCol = 7;
  f.fake.script.Caller("hi\r");
  f.Read(0, 0);
  EXPECT_EQ(f.Sent(), E + "[4;7f" + E + "[1;36;40m" + E + "[0m" + E + "[4;7f" + E + "[1;32;40mh" + E + "[0m" + E +
                          "[4;8f" + E + "[1;32;40mi" + E + "[0m\r\n");
  EXPECT_EQ(f.session.cursorRow, 5);
  EXPECT_EQ(f.session.cursorCol, 1);
  EXPECT_EQ(f.LocalScreen().Text(4, 7, 2), "hi");
  EXPECT_EQ(f.LocalScreen().At(4, 7).attr, Attr(10));
}

TEST(InputField, WithoutEchoNothingOfTheTextIsShown) {
  InputDoor f;
  f.fake.script.Caller("secret\b\r");
  f.Read(0, 0, 0, 0);
  EXPECT_EQ(f.session.inputText, "secre");
  EXPECT_EQ(f.Sent().find("secre"), std::string::npos);
  EXPECT_EQ(f.Sent().find('\b'), std::string::npos);
  EXPECT_EQ(f.session.cursorRow, 2);
}

TEST(InputField, NoNewlineAfterInputIsOneShot) {
  InputDoor f;
  f.session.noNewlineAfterInput = 1;
  f.fake.script.Caller("a\r");
  f.Read(0, 0);
  EXPECT_EQ(f.Sent().find("\r\n"), std::string::npos);
  EXPECT_EQ(f.session.noNewlineAfterInput, 0);
  f.fake.script.Caller("b\r");
  f.Read(0, 0);
  EXPECT_EQ(Count(f.Sent(), "\r\n"), 1u);
}

TEST(InputField, FullFieldRingsTheCallersBell) {
  InputDoor f;
  f.fake.script.Caller("abcdefg\r");
  f.Read(5, 0);
  EXPECT_EQ(f.session.inputText, "abcde");
  platform::ScreenModel caller = f.CallerScreen();
  EXPECT_EQ(caller.bellCount(), 2);
  EXPECT_EQ(caller.Text(1, 1, 6), "abcde ");
  EXPECT_EQ(f.LocalScreen().bellCount(), 0);
}

// The erased cell keeps the field's echo colours on both screens: the blank
// goes out inside the echo's own colour sequence and reset, byte for byte.
TEST(InputField, BackspaceBlanksTheCellInTheFieldsColours) {
  struct Case {
    const char* name;
    std::int16_t foreground, background, colourMode;
    std::string erase;      // what the backspace sends, exactly
    std::uint8_t attribute;  // the erased cell on both screens
  } cases[] = {
      {"bright green on black", 10, 0, lintrove::kTrue, "\b" + E + "[1;32;40m " + E + "[0m\b", 0x0A},
      {"black on a grey field", 0, 7, lintrove::kTrue, "\b" + E + "[0;30;47m " + E + "[0m\b", 0x70},
      {"no colour: a plain blank", 0, 7, lintrove::kFalse, "\b \b", 0x07},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InputDoor f;
    f.session.colourMode = c.colourMode;
    f.session.cursorCol = 10;
    f.fake.script.Caller("ab\b");
    f.fake.script.Caller("\r");
    InputField(f.door, 0, 0, c.foreground, c.background, 0, "", 11, 0, 0, 0, 1);
    const std::string sent = f.Sent();
    const std::size_t echoOfB = sent.find("b" + E + "[0m");
    ASSERT_NE(echoOfB, std::string::npos);
    EXPECT_EQ(sent.substr(echoOfB + 1 + 4, c.erase.size()), c.erase);
    EXPECT_EQ(f.session.inputText, "a");
    for (const platform::ScreenModel& screen : {f.CallerScreen(), f.LocalScreen()}) {
      EXPECT_EQ(screen.Text(1, 10, 2), "a ");
      EXPECT_EQ(screen.At(1, 11), (platform::Cell{' ', c.attribute}));
    }
  }
}

TEST(InputField, BackspaceOnAnEmptyFieldSendsNothing) {
  InputDoor f;
  f.fake.script.Caller("\b\b\b\r");
  f.Read(0, 0);
  EXPECT_EQ(f.session.inputText, "");
  EXPECT_EQ(f.Sent().find('\b'), std::string::npos);
}

TEST(InputField, PromptIsShownWithColourCodesAndTypingFollowsIt) {
  InputDoor f;
  f.fake.script.Caller("Al\r");
  InputField(f.door, 0, 0, 10, 0, 0, "{Name{: ", 11, 0, 5, 3, 1);
  platform::ScreenModel caller = f.CallerScreen();
  EXPECT_EQ(caller.Text(5, 3, 8), "Name: Al");
  EXPECT_EQ(caller.At(5, 3).attr, Attr(14));
  EXPECT_EQ(caller.At(5, 7).attr, Attr(11));
  EXPECT_EQ(caller.At(5, 9).attr, Attr(10));
  EXPECT_EQ(f.session.inputText, "Al");
}

TEST(InputField, WordWrapMovesTheLastWordAndKeepsEveryCharacter) {
  InputDoor f;
  const std::string typed = std::string(70, 'a') + " bcdefghijk end";
  f.fake.script.Caller(typed + "\r");
  f.Read(0, 0);
  EXPECT_EQ(f.session.inputText, typed);
  const platform::ScreenModel caller = f.CallerScreen();
  const platform::ScreenModel& local = f.LocalScreen();
  for (const platform::ScreenModel* screen : {&caller, &local}) {
    SCOPED_TRACE(screen == &caller ? "caller" : "local");
    EXPECT_EQ(screen->RowText(1), std::string(70, 'a') + std::string(10, ' '));
    EXPECT_EQ(screen->Text(2, 1, 15), "bcdefghijk end ");
  }
}

TEST(InputField, AWordWithoutSpacesStaysOnItsLine) {
  InputDoor f;
  std::string typed;
  for (int i = 0; i < 85; ++i) typed += static_cast<char>('A' + i % 26);
  f.fake.script.Caller(typed + "\r");
  f.Read(0, 0);
  EXPECT_EQ(f.session.inputText, typed);
  platform::ScreenModel caller = f.CallerScreen();
  EXPECT_EQ(caller.Text(1, 1, 79), typed.substr(0, 79));
  EXPECT_EQ(caller.Text(1, 80, 1), typed.substr(84, 1));
  EXPECT_EQ(caller.Text(2, 1, 5), "     ");
}

TEST(InputField, BackspaceReturnsAcrossAWrappedLine) {
  InputDoor f;
  f.session.cursorCol = 5;
  // 66 + 1 + 8 characters from column 5: the eighth letter lands in column 79.
  const std::string line = std::string(66, 'a') + " ";
  f.fake.script.Caller(line + "bcdefghi");
  f.fake.script.Caller(std::string(8, '\b'));
  f.fake.script.Caller("\b");  // back onto the wrapped line
  f.fake.script.Caller("\b");  // its trailing space
  f.fake.script.Caller("Z\r");
  f.Read(0, 0);
  EXPECT_EQ(f.session.inputText, std::string(66, 'a') + "Z");
  platform::ScreenModel caller = f.CallerScreen();
  EXPECT_EQ(caller.Text(1, 5, 68), std::string(66, 'a') + "Z ");
  EXPECT_EQ(caller.Text(2, 1, 10), std::string(10, ' '));
  EXPECT_EQ(f.LocalScreen().Text(1, 5, 68), std::string(66, 'a') + "Z ");
  EXPECT_EQ(f.session.cursorRow, 2);
}

TEST(InputField, BackspaceOntoTheWrappedLinePlacesTheCursorAfterIt) {
  InputDoor f;
  f.session.cursorCol = 5;
  f.fake.script.Caller(std::string(66, 'a') + " bcdefghi" + std::string(9, '\b'));
  f.Read(1000, 0, 1);
  EXPECT_EQ(f.session.inputText, "-1");
  EXPECT_EQ(f.session.cursorRow, 1);
  EXPECT_EQ(f.session.cursorCol, 5 + 67);
}

// A character echoed in column 80 (the cursor does not move past it) begins the
// tail there: the wrap blanks from column 80, not from 79.
TEST(InputField, WrapAfterAnEchoInColumn80BlanksTheTailWhereItStands) {
  struct Case {
    const char* name;
    std::string firstLine;  // ends with the space that wraps it
    std::string row1;
  } cases[] = {
      // 78 letters and a space in column 79: the line is 79 long, and back on
      // it the cursor stands in column 80.
      {"line ending in column 79", std::string(78, 'a') + " ", std::string(78, 'a') + "  "},
      // 79 letters and a space in column 80, which the next echo overwrites.
      {"line ending in column 80", std::string(79, 'a') + " ", std::string(79, 'a') + " "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    InputDoor f;
    f.fake.script.Caller(c.firstLine);
    f.fake.script.Caller("\b");  // back onto the wrapped line
    f.fake.script.Caller("x\r");
    f.Read(0, 0);
    EXPECT_EQ(f.session.inputText, c.firstLine + "x");
    const platform::ScreenModel caller = f.CallerScreen();
    const platform::ScreenModel& local = f.LocalScreen();
    for (const platform::ScreenModel* screen : {&caller, &local}) {
      SCOPED_TRACE(screen == &caller ? "caller" : "local");
      EXPECT_EQ(screen->RowText(1), c.row1);
      EXPECT_EQ(screen->Text(2, 1, 2), "x ");
    }
  }
}

TEST(InputField, MoreThanTwentyWrappedLinesStayInTheList) {
  InputDoor f;
  std::string typed;
  while (typed.size() < 30 * 80) typed += "abcdefghi ";
  f.fake.script.Caller(typed + "\r");
  f.Read(0, 0);
  EXPECT_EQ(f.session.inputText, typed);
  // Twenty wraps from row 1 reach row 21; after them the text stays on that
  // row, and only ENTER ends the line once more.
  EXPECT_EQ(Count(f.Sent(), "\r\n"), 21u);
  EXPECT_EQ(f.session.cursorRow, 22);
}

TEST(InputField, BackspaceThroughManyWrappedLines) {
  InputDoor f;
  std::string typed;
  while (typed.size() < 24 * 80) typed += "abcdefghi ";
  f.fake.script.Caller(typed);
  f.fake.script.Caller(std::string(typed.size() + 40, '\b'));
  f.fake.script.Caller("ok\r");
  f.Read(0, 0);
  EXPECT_EQ(f.session.inputText, "ok");
}

TEST(InputField, TimesOutWithMinusOneAndNoLineEnd) {
  for (std::int32_t timeout : {10, -10}) {
    SCOPED_TRACE(timeout);
    InputDoor f;
    f.Read(0, 0, timeout);
    EXPECT_EQ(f.session.inputText, "-1");
    // More than ten seconds: the first second of the day past entry + 10.
    EXPECT_EQ(f.ElapsedMs(), 11000);
    EXPECT_EQ(f.Sent().find("\r\n"), std::string::npos);
    // Nothing else falls due in those eleven seconds: one wait reaches it.
    EXPECT_EQ(f.fake.waiter.waitCount(), 1);
  }
}

// The waits end on the second the time-out is reached, wherever in its second
// the call began: the last wait is cut short instead of overshooting.
TEST(InputField, TimeOutEndsOnTheDueSecondFromAnyStartWithinASecond) {
  for (int startMs : {0, 50, 950, 999}) {
    SCOPED_TRACE(startMs);
    DoorFixture f;
    f.fake.clock.Set({2026, 12, 23, 10, 15, 1, startMs});
    f.PresetRemoteAnsi();
    const std::int64_t start = f.fake.clock.nowMs();
    InputField(f.door, 0, 3, 10, 0, 0, "", 11, 0, 0, 0, 1);
    EXPECT_EQ(f.session.inputText, "-1");
    // Entry in second 1: the time-out is passed at the start of second 5.
    EXPECT_EQ(f.fake.clock.nowMs() - start, 4000 - startMs);
  }
}

TEST(InputField, TimeOutCountsFromEntryNotFromTheLastKey) {
  InputDoor f;
  f.fake.script.Caller("a", 4000).Caller("b", 4000);
  f.Read(0, 0, 5);
  EXPECT_EQ(f.session.inputText, "-1");
  EXPECT_EQ(f.ElapsedMs(), 6000);
}

TEST(InputField, RedrawsTheStatusLineAtTheHalfMinute) {
  struct Case {
    platform::LocalTime start;
    std::int32_t timeout;
    bool redrawn;
  } cases[] = {
      {{2026, 12, 23, 10, 15, 29, 500}, 1, true},
      {{2026, 12, 23, 10, 15, 59, 900}, 1, true},
      {{2026, 12, 23, 10, 15, 1, 0}, 27, false},
      {{2026, 12, 23, 10, 15, 31, 0}, 27, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start.second << "." << c.start.millisecond << " + " << c.timeout);
    DoorFixture f;
    f.fake.clock.Set(c.start);
    f.PresetRemoteAnsi();
    f.session.minutesLeft = 30;  // the time accounting of a redraw gives 59 or 60
    f.fake.console.PutText(25, 1, "marker", 0x07);
    InputField(f.door, 0, c.timeout, 10, 0, 0, "", 11, 0, 0, 0, 1);
    EXPECT_EQ(f.session.minutesLeft != 30, c.redrawn);
    EXPECT_EQ(f.LocalScreen().Text(25, 1, 6) == "marker", !c.redrawn);
  }
}

TEST(InputField, EscapeInChatReturnsAtOnce) {
  InputDoor f;
  f.session.chatActive = 1;
  f.fake.script.Caller("ab").Sysop("\x1b");
  f.Read(0, 0);
  EXPECT_EQ(f.session.inputText, "\x1b");
  EXPECT_EQ(f.Sent().find("\r\n"), std::string::npos);
}

TEST(InputField, EscapeOutsideChatDoesNothing) {
  InputDoor f;
  f.fake.script.Sysop("\x1b").Caller("x\r");
  f.Read(0, 0);
  EXPECT_EQ(f.session.inputText, "x");
}

TEST(InputField, SysopTypesIntoTheSameFieldAndFunctionKeysGoToTheConsole) {
  InputDoor f;
  f.fake.script.Caller("a").Sysop("b").Sysop(ExtendedKey(platform::scan::kUp)).Caller("c").Sysop("\r");
  f.Read(0, 0);
  EXPECT_EQ(f.session.inputText, "abc");
  EXPECT_EQ(f.session.timeAdjustment, -5);
  EXPECT_EQ(f.session.lastKeyCode, 0x4800);
}

TEST(InputField, KeysFromBothSidesInOnePassAreAllKept) {
  InputDoor f;
  f.fake.line.Deliver("a");
  f.fake.keyboard.Deliver("b");
  f.fake.script.Caller("\r");
  f.Read(0, 0);
  EXPECT_EQ(f.session.inputText, "ba");
}

TEST(InputField, LocalSessionReadsOnlyTheKeyboard) {
  DoorFixture f;
  f.PresetLocal();
  f.fake.script.Sysop("o").Sysop("k").Sysop("\r");
  InputField(f.door, 0, 0, 10, 0, 0, "", 11, 0, 0, 0, 1);
  EXPECT_EQ(f.session.inputText, "ok");
  EXPECT_EQ(f.LocalScreen().Text(1, 1, 2), "ok");
  EXPECT_EQ(f.Sent(), "");
}

TEST(InputField, EndsTheSessionAfterFiveIdleMinutes) {
  struct Case {
    const char* name;
    std::int64_t keyAtMs;
    bool isText;
    bool fromSysop;
    std::int64_t endsAfterMs;  // the idle limit is passed, then the 3-second wait
  } cases[] = {
      {"nothing typed", -1, false, false, 301000},
      {"a caller's backspace does not count", 200000, false, false, 301000},
      {"a caller's letter restarts the count", 200000, true, false, 501000},
      {"a sysop key restarts the count", 200000, false, true, 501000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    InputDoor f;
    if (c.keyAtMs >= 0) {
      if (c.fromSysop) {
        f.fake.script.Sysop(ExtendedKey(platform::scan::kRight), c.keyAtMs);
      } else {
        f.fake.script.Caller(c.isText ? "x" : "\b", c.keyAtMs);
      }
    }
    EXPECT_EQ(f.ReadUntilSessionEnds(), 0);
    EXPECT_EQ(f.ElapsedMs(), c.endsAfterMs + platform::TicksToMs(3 * 18));
    EXPECT_NE(f.Sent().find("Keyboard timeout after 5.0 minutes . . ."), std::string::npos);
  }
}

// An idle caller's prompt wakes only for what falls due: each :00 and :30
// status refresh, the two idle windows' line refreshes, and the inactivity limit.
TEST(InputField, AnIdlePromptWakesOnlyWhenSomethingIsDue) {
  InputDoor f;
  EXPECT_EQ(f.ReadUntilSessionEnds(), 0);
  // Waits end at idle seconds 30, 50, 60, 90, 110, 120, 150 ... 300 and 301.
  EXPECT_EQ(f.fake.waiter.waitCount(), 13);
  EXPECT_EQ(f.fake.line.refreshCount(), 2);
  EXPECT_EQ(f.ElapsedMs(), 301000 + platform::TicksToMs(3 * 18));
}

TEST(InputField, InactivityMessageShowsTheLimitInHundredthsOfAMinute) {
  struct Case {
    std::int16_t keyboardTimeout;
    std::string text;
  } cases[] = {
      {0, "5.0"}, {59, "5.0"}, {60, "1.0"}, {61, "1.1"}, {90, "1.50"}, {125, "2.8"}, {600, "10.0"}, {659, "10.98"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keyboardTimeout);
    InputDoor f;
    f.session.keyboardTimeout = c.keyboardTimeout;
    f.session.minutesLeftAtStart = 999;
    f.session.minutesLeft = 999;
    f.session.cursorRow = 10;
    f.ReadUntilSessionEnds();
    const std::string text = "Keyboard timeout after " + c.text + " minutes . . .";
    const int column = (80 - static_cast<int>(text.size())) / 2;
    // Two new lines from row 10, then the centred text with a bell and a line end.
    EXPECT_NE(f.Sent().find(E + "[12;" + std::to_string(column) + "f" + E + "[1;31;40m" + text + E + "[0m\a\r\n"),
              std::string::npos);
  }
}

TEST(InputField, EndsTheSessionWhenTheTimeIsUsedUp) {
  InputDoor f;
  f.session.minutesLeft = 1;
  f.session.cursorRow = 5;
  f.fake.script.Caller("never read\r");
  EXPECT_EQ(f.ReadUntilSessionEnds(), 0);
  const std::string text = "Sorry, but your time has expired!";
  EXPECT_NE(f.Sent().find(E + "[6;23f" + E + "[1;31;40m" + text + E + "[0m\a\r\n"), std::string::npos);
  EXPECT_EQ(f.session.inputText, "");
}

TEST(InputField, TimeRunsOutAtTheStatusRefresh) {
  InputDoor f;
  f.session.minutesLeftAtStart = 3;
  f.session.minutesLeft = 3;
  EXPECT_EQ(f.ReadUntilSessionEnds(), 0);
  // 10:15:00 + 2 minutes: the refresh at 10:17:00 finds 1 minute left, and
  // the same pass ends the session.
  EXPECT_EQ(f.ElapsedMs(), 120000);
  EXPECT_NE(f.Sent().find("Sorry, but your time has expired!"), std::string::npos);
}

TEST(InputField, LostCarrierOrTerminationEndsTheSession) {
  for (bool terminate : {false, true}) {
    SCOPED_TRACE(terminate ? "terminated" : "carrier dropped");
    InputDoor f;
    f.fake.script.Caller("ab");
    if (terminate) {
      f.fake.script.Terminate(5000);
    } else {
      f.fake.script.DropCarrier(5000);
    }
    EXPECT_EQ(f.ReadUntilSessionEnds(), 0);
    EXPECT_EQ(f.ElapsedMs(), 5000);
    EXPECT_EQ(f.LocalScreen().Text(10, 20, 16), "Carrier lost ...");
  }
}

TEST(InputField, LocalSessionIgnoresTheLineButNotTermination) {
  DoorFixture f;
  f.PresetLocal();
  f.session.commandLine = "LOCAL";
  f.fake.script.DropCarrier(1000);
  InputField(f.door, 0, 3, 10, 0, 0, "", 11, 0, 0, 0, 1);
  EXPECT_EQ(f.session.inputText, "-1");

  f.fake.script.Terminate(1000);
  EXPECT_THROW(InputField(f.door, 0, 0, 10, 0, 0, "", 11, 0, 0, 0, 1), lintrove::SessionOver);
}

TEST(InputField, RefreshesTheLineOncePerIdleWindowWithoutHangingUp) {
  struct Case {
    std::int32_t timeout;
    int refreshes;
  } cases[] = {{48, 0}, {49, 1}, {60, 1}, {108, 1}, {109, 2}, {130, 2}};
  for (const auto& c : cases) {
    // A time-out of t seconds returns in the pass at t + 1 idle seconds.
    SCOPED_TRACE(c.timeout);
    InputDoor f;
    f.door.serial.carrierWatch = true;
    f.Read(0, 0, c.timeout);
    EXPECT_EQ(f.fake.line.refreshCount(), c.refreshes);
    EXPECT_EQ(f.fake.line.closeCount(), 0);
    EXPECT_EQ(f.fake.line.openCount(), 1);
    EXPECT_TRUE(f.fake.line.IsOpen());
    EXPECT_TRUE(f.door.serial.carrierWatch);
  }
}

TEST(InputField, RefreshStartsAgainAfterAKey) {
  InputDoor f;
  f.fake.script.Caller("x", 52000);
  f.Read(0, 0, 105);
  EXPECT_EQ(f.fake.line.refreshCount(), 2);
}

TEST(InputField, NoLineRefreshInALocalSession) {
  DoorFixture f;
  f.PresetLocal();
  InputField(f.door, 0, 60, 10, 0, 0, "", 11, 0, 0, 0, 1);
  EXPECT_EQ(f.fake.line.refreshCount(), 0);
}

TEST(InputField, FossilRefreshWarnsWhenTheLineIsNotUsable) {
  InputDoor f;
  f.session.useFossil = 1;
  f.fake.line.Close();
  f.Read(0, 0, 52);
  EXPECT_NE(f.session.fossilStatus, lintrove::kFossilPresent);
  const std::string warning = "Fossil driver not initialized!";
  EXPECT_EQ(f.LocalScreen().Text(10, (80 - static_cast<int>(warning.size())) / 2, static_cast<int>(warning.size())),
            warning);
  // 50 idle seconds, the 5-second wait, then the rest of the 52-second time-out.
  EXPECT_EQ(f.ElapsedMs(), 50000 + platform::TicksToMs(5 * 18));
}

TEST(InputField, FossilRefreshOnAUsableLineIsQuiet) {
  InputDoor f;
  f.session.useFossil = 1;
  f.Read(0, 0, 52);
  EXPECT_EQ(f.session.fossilStatus, lintrove::kFossilPresent);
  EXPECT_EQ(f.ElapsedMs(), 53000);
}

TEST(KeyCode, ReadsTwoCharactersAsALittleEndianWord) {
  struct Case {
    std::string key;
    std::int16_t code;
  } cases[] = {
      {"", 0},
      {"a", 97},
      {std::string(1, '\0'), 0},
      {"\x1b", 27},
      {"ab", static_cast<std::int16_t>('a' + 'b' * 256)},
      {ExtendedKey(platform::scan::kF10), 0x4400},
      {ExtendedKey(platform::scan::kAltN), 0x3100},
      {"\xff", 255},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.key));
    DoorFixture f;
    lintrove::KeyCode(f.door, c.key);
    EXPECT_EQ(f.session.lastKeyCode, c.code);
  }
}

TEST(ClearInput, DiscardsTheChosenSide) {
  struct Case {
    std::int16_t which;
    bool lineKept, keyboardKept;
  } cases[] = {{1, false, true}, {2, true, false}, {0, false, false}, {7, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.which);
    DoorFixture f;
    f.PresetRemoteAnsi();
    f.fake.line.Deliver("abc");
    f.fake.keyboard.Deliver("k");
    lintrove::ClearInput(f.door, c.which);
    EXPECT_EQ(f.fake.line.CharsWaiting(), c.lineKept);
    EXPECT_EQ(f.fake.keyboard.HasKeys(), c.keyboardKept);
  }
}

TEST(SecondsOfDay, CountsFromMidnight) {
  DoorFixture f;
  f.fake.clock.Set({2026, 12, 23, 23, 59, 59, 999});
  EXPECT_EQ(lintrove::SecondsOfDay(f.door), 86399);
  f.fake.clock.Advance(1);
  EXPECT_EQ(lintrove::SecondsOfDay(f.door), 0);
}

TEST(DoorWaits, WaitSecondsCountsEighteenTicksASecond) {
  DoorFixture f;
  const std::int64_t start = f.fake.clock.nowMs();
  lintrove::WaitSeconds(f.door, 3);
  EXPECT_EQ(f.fake.clock.nowMs() - start, platform::TicksToMs(54));
  EXPECT_GT(f.fake.clock.nowMs() - start, 2950);
  EXPECT_LT(f.fake.clock.nowMs() - start, 3000);
}

TEST(DoorWaits, WaitSecondsOrKeyEndsOnALocalKeyOnly) {
  DoorFixture f;
  f.PresetRemoteAnsi();
  std::int64_t start = f.fake.clock.nowMs();
  f.fake.script.Caller("caller keys do not count", 500);
  lintrove::WaitSecondsOrKey(f.door, 2);
  EXPECT_EQ(f.fake.clock.nowMs() - start, platform::TicksToMs(36));

  f.fake.line.PurgeInput();
  start = f.fake.clock.nowMs();
  f.fake.script.Sysop("k", 700);
  lintrove::WaitSecondsOrKey(f.door, 2);
  EXPECT_EQ(f.fake.clock.nowMs() - start, 700);
  EXPECT_FALSE(f.fake.keyboard.HasKeys());
}

}  // namespace

namespace {

TEST(AccountTime, CountsMinutesAcrossMidnight) {
  struct Case {
    int hour, minute;
    std::int16_t doorStart, logon, nowMinute, inDoor, used, left;
  } cases[] = {
      {10, 15, 600, 590, 615, 15, 25, 45},
      {0, 10, 1430, 1420, 1450, 20, 30, 40},   // after midnight: 1440 added
      {0, 10, 1430, 5, 1450, 20, 1445, 40},     // logon after the door's start minute
      {11, 30, 600, 600, 690, 90, 90, 0},       // never below 0
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hour << ":" << c.minute);
    DoorFixture f;
    f.fake.clock.Set({2026, 12, 23, c.hour, c.minute, 0, 0});
    f.session.minutesLeftAtStart = 60;
    f.session.doorStartMinute = c.doorStart;
    f.session.logonMinute = c.logon;
    lintrove::AccountTime(f.door);
    EXPECT_EQ(f.session.nowMinute, c.nowMinute);
    EXPECT_EQ(f.session.minutesInDoor, c.inDoor);
    EXPECT_EQ(f.session.minutesUsed, c.used);
    EXPECT_EQ(f.session.minutesLeft, c.left);
  }
}

// The door's start as the start-up takes it (wall minute and monotonic
// reading), then time passes and the wall clock is set.
TEST(AccountTime, ASetClockCountsTheMinutesReallyPassed) {
  struct Case {
    const char* name;
    platform::LocalTime start;
    std::int64_t passedMs, stepMs;
    std::int16_t inDoor, left;
  } cases[] = {
      {"set back an hour", {2026, 10, 25, 2, 50, 0, 0}, 10 * 60000, -3600000, 10, 50},
      {"set back a minute across the start minute", {2026, 12, 23, 10, 15, 30, 0}, 20000, -60000, 0, 60},
      {"set forward an hour", {2026, 3, 29, 1, 50, 0, 0}, 10 * 60000, 3600000, 10, 50},
      {"not set, past midnight", {2026, 12, 23, 23, 55, 0, 0}, 20 * 60000, 0, 20, 40},
      {"not set, the start late in its minute", {2026, 12, 23, 10, 15, 59, 0}, 2000, 0, 1, 59},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DoorFixture f;
    f.fake.clock.Set(c.start);
    f.session.minutesLeftAtStart = 60;
    f.session.doorStartMinute = static_cast<std::int16_t>(c.start.hour * 60 + c.start.minute);
    f.session.logonMinute = f.session.doorStartMinute;
    f.session.doorStartMs = f.fake.clock.MonotonicMs();
    f.fake.clock.Advance(c.passedMs);
    f.fake.clock.StepWallClock(c.stepMs);
    lintrove::AccountTime(f.door);
    EXPECT_EQ(f.session.minutesInDoor, c.inDoor);
    EXPECT_EQ(f.session.nowMinute, f.session.doorStartMinute + c.inDoor);
    EXPECT_EQ(f.session.minutesUsed, c.inDoor);
    EXPECT_EQ(f.session.minutesLeft, c.left);
  }
}

// A caller at a prompt when the clock goes back an hour keeps his time.
TEST(InputField, AClockSetBackDoesNotEndTheCall) {
  InputDoor f;
  f.session.doorStartMs = f.fake.clock.MonotonicMs();
  f.fake.clock.Advance(10 * 60000);
  f.fake.clock.StepWallClock(-3600000);
  f.Read(0, 0, 40);
  EXPECT_EQ(f.session.inputText, "-1");
  EXPECT_EQ(f.Sent().find("Sorry, but your time has expired!"), std::string::npos);
  EXPECT_EQ(f.session.minutesInDoor, 10);
  EXPECT_EQ(f.session.minutesLeft, 50);
}

TEST(CheckTimeLimits, IdleTimeIsSecondsOfDayAsTheyAre) {
  // No correction at midnight: an activity just before it counts as a negative
  // idle time just after it, so no limit is reached.
  InputDoor f;
  f.fake.clock.Set({2026, 12, 24, 0, 0, 5, 0});
  std::int32_t lastActivity = 86390;
  lintrove::CheckTimeLimits(f.door, lastActivity);
  EXPECT_EQ(lastActivity, 86390);
  EXPECT_EQ(f.session.keyboardTimeout, 300);
  EXPECT_EQ(f.Sent(), "");
}

TEST(CheckTimeLimits, MissingActivityStartsTheCountNow) {
  InputDoor f;
  std::int32_t lastActivity = 0;
  lintrove::CheckTimeLimits(f.door, lastActivity);
  EXPECT_EQ(lastActivity, lintrove::SecondsOfDay(f.door));
  EXPECT_EQ(f.LocalScreen().cursorRow(), f.session.cursorRow);
}

}  // namespace
