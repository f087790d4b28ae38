// The sysop's shell (F5) and chat (F10): modal inside the InputField they
// interrupt, with the caller's screen, cursor and typed text given back.
#include <gtest/gtest.h>

#include <string>

#include "doorkit/continue_prompts.h"
#include "doorkit/display_text.h"
#include "doorkit/input_field.h"
#include "doorkit/dropfile/drop_files.h"
#include "doorkit/sysop_console.h"
#include "ending_helpers.h"
#include "support/door_fixture.h"
#include "sysop_test_caller.h"

namespace {

using platform::ExtendedKey;
using testsupport::Attr;
using testsupport::DoorFixture;
namespace scan = platform::scan;

constexpr std::int64_t kMinute = 60 * 1000;

bool Contains(const std::string& haystack, const std::string& needle) {
  return haystack.find(needle) != std::string::npos;
}

// The bytes sent with every ESC [ ... sequence taken out: what the caller reads.
std::string PlainText(const std::string& bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\x1b' && i + 1 < bytes.size() && bytes[i + 1] == '[') {
      i += 2;
      while (i < bytes.size() && !(bytes[i] >= 0x40 && bytes[i] <= 0x7E)) ++i;
      continue;
    }
    out += bytes[i];
  }
  return out;
}

// A remote caller at 10:15 (the fake clock's start), in the door since 10:15
// with an hour, a coloured screen on rows 1-3 and the cursor at 5, 10.
class SysopModes : public ::testing::Test {
 protected:
  SysopModes() {
    f.PresetRemoteAnsi();
    auto& s = f.session;
    sysoptest::PresetCaller(s);
    lintrove::UpdateStatusLine(f.door);
    lintrove::DisplayText(f.door, std::string_view("Welcome to Vellingrad"), 14, 1, 0, 0, 1, 1, 0, 0, 0, 0);
    lintrove::DisplayText(f.door, std::string_view("Malvek waits"), 12, 0, 1, 0, 2, 30, 0, 0, 0, 0);
    lintrove::DisplayText(f.door, std::string_view("Your answer:"), 11, 0, 0, 0, 5, 1, 0, 0, 0, 0);
    s.cursorRow = 5;
    s.cursorCol = 10;
  }

  // The number of cells on rows 1-23 where two screens differ.
  static int Differences(const platform::ScreenModel& a, const platform::ScreenModel& b) {
    int n = 0;
    for (int row = 1; row <= 23; ++row) {
      for (int col = 1; col <= 80; ++col) n += a.At(row, col) != b.At(row, col) ? 1 : 0;
    }
    return n;
  }

  // An answer field of up to 20 characters, as the game asks for one.
  void AskAnswer() { lintrove::InputField(f.door, 20, 0, 15, 0, 0, "", 11, 0, 0, 0, 1); }

  DoorFixture f;
};

TEST_F(SysopModes, ShellTellsTheCallerAndGivesTheScreenBack) {
  const platform::ScreenModel before = f.CallerScreen();
  const platform::ScreenModel localBefore = f.LocalScreen();
  f.session.inputText = "half typ";
  bool shellSawClearScreen = false;
  f.fake.shell.onRun = [&] {
    shellSawClearScreen = f.LocalScreen().RowText(1) == std::string(80, ' ') &&
                          f.LocalScreen().RowText(25) == std::string(80, ' ') &&
                          f.LocalScreen().textBottom() == 25;
    f.fake.clock.Advance(2 * kMinute);  // the sysop stays away a while
  };
  f.fake.script.Caller("\r", 5000);  // the caller answers the continue prompt
  lintrove::RunSysopShell(f.door);

  EXPECT_EQ(f.fake.shell.runs, 1);
  EXPECT_TRUE(shellSawClearScreen);
  EXPECT_TRUE(Contains(f.Sent(), "Sysop has exited to DOS ..."));
  EXPECT_TRUE(Contains(f.Sent(), "I'm back. Thanks for waiting!"));
  EXPECT_LT(f.Sent().find("Sysop has exited"), f.Sent().find("I'm back."));
  const platform::ScreenModel after = f.CallerScreen();
  EXPECT_EQ(Differences(before, after), 0);
  EXPECT_EQ(Differences(localBefore, f.LocalScreen()), 0);
  EXPECT_EQ(f.LocalScreen().Text(25, 60, 9), "HOME=Help");
  EXPECT_EQ(f.LocalScreen().textBottom(), 23);
  EXPECT_EQ(f.session.cursorRow, 5);
  EXPECT_EQ(f.session.cursorCol, 10);
  EXPECT_EQ(after.cursorRow(), 5);
  EXPECT_EQ(after.cursorCol(), 10);
  EXPECT_EQ(f.session.inputText, "half typ");
  // Back from the shell counts as activity: 2 minutes away, then 5 seconds.
  EXPECT_EQ(f.session.lastActivity, (10 * 60 + 17) * 60);
}

// The caller hangs up (or the BBS ends the door) while the sysop is in the
// shell: the drop file is back before the shell ends, and the session ends
// with it; a caller who stays gets the screen back as ever.
TEST_F(SysopModes, HangUpDuringTheShellWritesTheDropFileAtOnceAndEndsWithTheShell) {
  enum class Event { None, CarrierDrop, Termination };
  const struct Case {
    const char* name;
    Event event;
  } cases[] = {{"the caller stays", Event::None},
               {"carrier lost", Event::CarrierDrop},
               {"SIGHUP from the BBS", Event::Termination}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    endingtest::InTempDirectory cwd;
    DoorFixture door;
    door.PresetRemoteAnsi();
    sysoptest::PresetCaller(door.session);
    door.session.commandLine = "LNTROV.CFG";
    door.session.dropFilePath = cwd.dir().Write(
        "DORINFO1.DEF", "My BBS\r\nJohn\r\nSysop\r\nCOM1\r\n2400 BAUD,N,8,1\r\n0\r\nJANE\r\nCALLER\r\n"
                        "Springfield\r\n1\r\n50\r\n45\r\n0\r\n");
    lintrove::ReadDropFile(door.door, lintrove::DropFileKind::DorinfoDef);
    door.session.dropFileKind = lintrove::DropFileKind::DorinfoDef;
    // The file comes back only when it is written back.
    std::filesystem::remove(door.session.dropFilePath);

    bool writtenInShell = false;
    door.fake.shell.onRun = [&] {
      if (c.event == Event::CarrierDrop) door.fake.line.LoseCarrier();
      if (c.event == Event::Termination) door.fake.waiter.RequestTermination();
    };
    door.fake.shell.afterWatch = [&] {
      writtenInShell = cwd.Exists("DORINFO1.DEF");
      door.fake.clock.Advance(10 * kMinute);  // the sysop stays on in the shell
    };
    if (c.event == Event::None) {
      door.fake.script.Caller("\r", 1000);  // the continue prompt after the shell
      lintrove::RunSysopShell(door.door);
      EXPECT_FALSE(writtenInShell);
      EXPECT_TRUE(Contains(door.Sent(), "I'm back. Thanks for waiting!"));
      continue;
    }
    const std::int64_t before = door.fake.clock.nowMs();
    EXPECT_EQ(endingtest::ExitCodeOf([&] { lintrove::RunSysopShell(door.door); }), 0);
    EXPECT_TRUE(writtenInShell);
    EXPECT_EQ(door.fake.shell.runs, 1);
    // Nothing more was waited for once the shell ended.
    EXPECT_EQ(door.fake.clock.nowMs() - before, 10 * kMinute);
    EXPECT_FALSE(Contains(door.Sent(), "I'm back."));
    EXPECT_TRUE(cwd.Exists("DORINFO1.DEF"));
  }
}

TEST_F(SysopModes, ShellLeavesNoTraceInTheInterruptedField) {
  f.fake.script.Caller("dra")
      .Sysop(ExtendedKey(scan::kF5), 1000)
      .Caller("xyz\r", 3000)  // typed at the continue prompt: not part of the answer
      .Caller("gon\r", 1000);
  AskAnswer();
  EXPECT_EQ(f.fake.shell.runs, 1);
  EXPECT_EQ(f.session.inputText, "dragon");
}

TEST_F(SysopModes, ChatRunsBothWaysAndLeavesNoTraceInTheField) {
  f.fake.script.Caller("dra")
      .Sysop(ExtendedKey(scan::kF10), 1000)
      .Caller("Hello sysop\r", 2000)
      .Sysop("H")
      .Sysop("i")
      .Sysop("\r")
      .Sysop("\x1b", 1000)
      .Caller("\r", 1000)  // the continue prompt after the chat
      .Caller("gon\r", 1000);
  AskAnswer();

  EXPECT_EQ(f.session.inputText, "dragon");
  EXPECT_EQ(f.session.chatActive, 0);
  const std::string& sent = f.Sent();
  EXPECT_TRUE(Contains(sent, "Sysop CHAT active at 10:15"));
  EXPECT_TRUE(Contains(sent, "Sysop CHAT ended at 10:15"));
  // The sysop's typing reaches the caller, in the chat's colour (10 on 0).
  EXPECT_TRUE(Contains(sent, lintrove::ColourSequence(f.door, 10, 0) + "H"));
  const std::string plain = PlainText(sent);
  EXPECT_LT(plain.find("Hello sysop"), plain.find("Sysop CHAT ended"));
  EXPECT_LT(plain.find("Hi"), plain.find("Sysop CHAT ended"));
  EXPECT_EQ(f.session.timeAdjustment, 0);
}

TEST_F(SysopModes, ChatGivesTheScreenAndCursorBack) {
  const platform::ScreenModel before = f.CallerScreen();
  const platform::ScreenModel localBefore = f.LocalScreen();
  f.session.inputText = "half typ";
  f.fake.script.Caller("lots of chat\r", 1000).Sysop("\x1b", 1000).Caller("\r");
  lintrove::RunSysopChat(f.door);

  const platform::ScreenModel after = f.CallerScreen();
  EXPECT_EQ(Differences(before, after), 0);
  EXPECT_EQ(Differences(localBefore, f.LocalScreen()), 0);
  EXPECT_EQ(after.cursorRow(), 5);
  EXPECT_EQ(after.cursorCol(), 10);
  EXPECT_EQ(f.session.inputText, "half typ");
  EXPECT_EQ(f.session.localDisplay, -1);
  EXPECT_EQ(f.LocalScreen().Text(25, 60, 9), "HOME=Help");
}

TEST_F(SysopModes, ChatMinutesAreGivenBackAtTheNextUpdate) {
  struct Case {
    bool chat;
    std::int16_t minutesLeft;
  };
  for (const Case c : {Case{false, 53}, Case{true, 60}}) {
    SCOPED_TRACE(c.chat);
    DoorFixture g;
    g.PresetRemoteAnsi();
    g.session.minutesLeftAtStart = 60;
    g.session.doorStartMinute = 615;
    g.session.logonMinute = 615;
    if (c.chat) {
      // 10:15:00 to 10:22:00, with a key every few minutes against the inactivity limit.
      g.fake.script.Sysop(ExtendedKey(scan::kF10))
          .Caller("a", 3 * kMinute)
          .Sysop("b", 3 * kMinute)
          .Sysop("\x1b", 1 * kMinute)
          .Caller("\r");
    } else {
      g.fake.script.Caller("a", 3 * kMinute).Caller("b", 3 * kMinute).Caller("c", 1 * kMinute);
    }
    g.fake.script.Caller("\r");
    lintrove::InputField(g.door, 20, 0, 15, 0, 0, "", 11, 0, 0, 0, 1);
    lintrove::UpdateStatusLine(g.door);
    EXPECT_EQ(g.session.minutesLeft, c.minutesLeft);
    EXPECT_EQ(g.LocalScreen().Text(25, 71, 3), " " + std::to_string(c.minutesLeft));
    if (c.chat) {
      EXPECT_EQ(g.session.timeAdjustment, -7);
      EXPECT_TRUE(Contains(g.Sent(), "Sysop CHAT ended at 10:22"));
    }
  }
}

TEST_F(SysopModes, ChatAcrossMidnightStillGivesTheMinutesBack) {
  f.fake.clock.Set(platform::LocalTime{2026, 12, 23, 23, 58, 0, 0});
  f.session.doorStartMinute = 23 * 60 + 50;
  f.fake.script.Caller("a", 3 * kMinute).Sysop("\x1b", 2 * kMinute).Caller("\r");
  lintrove::RunSysopChat(f.door);
  EXPECT_EQ(f.session.timeAdjustment, -5);
  EXPECT_TRUE(Contains(f.Sent(), "Sysop CHAT ended at 00:03"));
}

TEST_F(SysopModes, ChatWithTheDisplayOffSwitchesItOffAgainAfterwards) {
  lintrove::HandleSysopKey(f.door, lintrove::ExtendedKeyCode(platform::scan::kF9));
  f.fake.script.Caller("a", 1000).Sysop("\x1b", 1000).Caller("\r");
  lintrove::RunSysopChat(f.door);

  EXPECT_TRUE(Contains(f.Sent(), "Sysop CHAT active at 10:15"));
  EXPECT_EQ(f.session.localDisplay, 0);
  EXPECT_EQ(f.LocalScreen().RowText(1), std::string(80, ' '));
  EXPECT_EQ(f.LocalScreen().RowText(25), std::string(80, ' '));
  EXPECT_EQ(f.LocalScreen().At(1, 1).attr, Attr(7));
  EXPECT_EQ(f.LocalScreen().textBottom(), 25);
}


// The caller's screen survives a shell or chat begun while the sysop's display
// is off, although nothing of the session reached the sysop's screen.
class HiddenScreen : public SysopModes {
 protected:
  enum class Mode { Shell, Chat };

  // What the caller is shown while the display is off: coloured text, an answer
  // typed with a correction (the backspace blanks the wrong letter) and a
  // cleared row 3.
  void ShowWhileHidden() {
    lintrove::DisplayText(f.door, std::string_view("The riddle of the day"), 10, 0, 0, 0, 8, 1, 1, 0, 0, 0);
    lintrove::DisplayText(f.door, std::string_view("blinking"), 13, 4, 1, 0, 9, 30, 0, 0, 0, 0);
    lintrove::ClearToEndOfLine(f.door, 3, 1, 0);
    f.session.cursorRow = 10;
    f.session.cursorCol = 5;
    f.fake.script.Caller("dragonx\b\r");
    AskAnswer();
    ASSERT_EQ(f.session.inputText, "dragon");
  }

  void Run(Mode mode) {
    if (mode == Mode::Shell) {
      f.fake.script.Caller("\r", 5000);
      lintrove::RunSysopShell(f.door);
    } else {
      f.fake.script.Caller("hello there\r", 1000).Sysop("\x1b", 1000).Caller("\r");
      lintrove::RunSysopChat(f.door);
    }
  }

  static bool Blank(const platform::ScreenModel& screen) {
    for (int row = 1; row <= 25; ++row) {
      if (screen.RowText(row) != std::string(80, ' ')) return false;
    }
    return true;
  }
};

TEST_F(HiddenScreen, CallerGetsTheScreenBackWhileTheDisplayStaysOff) {
  for (const Mode mode : {Mode::Shell, Mode::Chat}) {
    SCOPED_TRACE(mode == Mode::Shell ? "shell" : "chat");
    f.session.localDisplay = -1;
    lintrove::HandleSysopKey(f.door, lintrove::ExtendedKeyCode(platform::scan::kF9));
    ShowWhileHidden();
    EXPECT_TRUE(Blank(f.LocalScreen()));  // the sysop saw nothing of it
    const platform::ScreenModel before = f.CallerScreen();
    ASSERT_EQ(before.Text(8, 1, 21), "The riddle of the day");
    ASSERT_EQ(before.Text(10, 5, 7), "dragon ");
    ASSERT_EQ(before.Text(3, 1, 3), "   ");

    Run(mode);

    const platform::ScreenModel after = f.CallerScreen();
    EXPECT_EQ(Differences(before, after), 0);
    EXPECT_EQ(after.cursorRow(), before.cursorRow());
    EXPECT_EQ(after.cursorCol(), before.cursorCol());
    EXPECT_EQ(f.session.localDisplay, 0);
    EXPECT_TRUE(Blank(f.LocalScreen()));
    // A second break straight after the first gives the same screen once more.
    Run(mode);
    EXPECT_EQ(Differences(before, f.CallerScreen()), 0);
    EXPECT_TRUE(Blank(f.LocalScreen()));
  }
}

TEST_F(HiddenScreen, DisplaySwitchedBackOnBeforeTheBreak) {
  for (const Mode mode : {Mode::Shell, Mode::Chat}) {
    SCOPED_TRACE(mode == Mode::Shell ? "shell" : "chat");
    lintrove::HandleSysopKey(f.door, lintrove::ExtendedKeyCode(platform::scan::kF9));
    ShowWhileHidden();
    lintrove::HandleSysopKey(f.door, lintrove::ExtendedKeyCode(platform::scan::kF9));
    // The sysop's screen starts blank again; only what follows appears on it.
    EXPECT_EQ(f.LocalScreen().RowText(8), std::string(80, ' '));
    lintrove::DisplayText(f.door, std::string_view("seen by both"), 14, 1, 0, 0, 12, 1, 0, 0, 0, 0);
    f.session.cursorRow = 10;
    f.session.cursorCol = 11;
    const platform::ScreenModel before = f.CallerScreen();

    Run(mode);

    const platform::ScreenModel after = f.CallerScreen();
    EXPECT_EQ(Differences(before, after), 0);
    // The replay shows the sysop the caller's whole screen.
    EXPECT_EQ(Differences(after, f.LocalScreen()), 0);
    EXPECT_EQ(f.LocalScreen().Text(8, 1, 21), "The riddle of the day");
    EXPECT_EQ(f.LocalScreen().Text(25, 60, 9), "HOME=Help");
  }
}

TEST(HiddenScreenFromTheStart, DropFileWithTheScreenOff) {
  DoorFixture f;
  f.PresetRemoteAnsi();
  f.session.localDisplay = 0;
  f.session.minutesLeftAtStart = 60;
  lintrove::ClearScreen(f.door);
  lintrove::DisplayText(f.door, std::string_view("Welcome to Vellingrad"), 14, 1, 0, 0, 1, 1, 1, 0, 0, 0);
  lintrove::DisplayText(f.door, std::string_view("Choose:"), 11, 0, 0, 0, 22, 1, 0, 0, 0, 0);
  const platform::ScreenModel before = f.CallerScreen();
  f.fake.script.Caller("\r", 5000);
  lintrove::RunSysopShell(f.door);
  int differing = 0;
  const platform::ScreenModel after = f.CallerScreen();
  for (int row = 1; row <= 23; ++row) {
    for (int col = 1; col <= 80; ++col) differing += after.At(row, col) != before.At(row, col) ? 1 : 0;
  }
  EXPECT_EQ(differing, 0);
  EXPECT_EQ(after.Text(22, 1, 7), "Choose:");
  EXPECT_EQ(f.LocalScreen().RowText(1), std::string(80, ' '));
}

}  // namespace
