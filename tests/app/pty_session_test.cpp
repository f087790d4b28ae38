// The built door on real pseudo-terminals, as a BBS runs it: a caller handed
// over on standard input and output with DOOR.SYS, the caller hanging up, the
// time used up, a fatal file error, and a local session keyed by the sysop.
#include <gtest/gtest.h>

#include <signal.h>
#include <termios.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "doorkit/text_utils.h"
#include "game/question_record.h"
#include "support/built_door.h"
#include "support/door_fixture.h"
#include "support/pty_process.h"

namespace {

using testsupport::FixtureDoorSys;
using testsupport::Lines;
using testsupport::PtyProcess;
using testsupport::PtyTerminal;

constexpr int kWaitMs = 30000;

const std::string kDoor = testsupport::BuiltDoorPath();

int MinuteOfDay() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  return local.tm_hour * 60 + local.tm_min;
}

// The minutes left on the sysop's status line (row 25) are full, less the
// minutes the door has run since startMinute; waits until the line shows that.
bool WaitForMinutesLeft(PtyTerminal& sysop, int full, int startMinute) {
  return sysop.WaitForScreen(
      [&](const platform::ScreenModel& s) {
        if (s.Text(25, 60, 9) != "HOME=Help") return false;
        const int shown = static_cast<int>(lintrove::NumericValue(lintrove::Trim(s.Text(25, 70, 4))));
        const int elapsed = (MinuteOfDay() - startMinute + 1440) % 1440;
        return shown <= full && shown >= full - elapsed;
      },
      kWaitMs);
}

bool Cooked(const termios& t) {
  return (t.c_lflag & ECHO) != 0 && (t.c_lflag & ICANON) != 0 && (t.c_iflag & ICRNL) != 0;
}
bool Raw(const termios& t) {
  return (t.c_lflag & (ECHO | ICANON | ISIG)) == 0 && (t.c_iflag & (ICRNL | IXON)) == 0;
}
// Reads the terminal until its settings satisfy done.
bool WaitForSettings(PtyTerminal& terminal, bool (*done)(const termios&), int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!done(terminal.Settings())) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    terminal.Drain(20);
  }
  return true;
}
bool SameSettings(const termios& a, const termios& b) {
  if (a.c_iflag != b.c_iflag || a.c_oflag != b.c_oflag || a.c_cflag != b.c_cflag || a.c_lflag != b.c_lflag) {
    return false;
  }
  for (int i : {VMIN, VTIME, VINTR, VERASE, VEOF}) {
    if (a.c_cc[i] != b.c_cc[i]) return false;
  }
  return true;
}

// The sysop's terminal as the door left it: the alternate screen left after it
// was last entered, the cursor shown after it was last hidden.
void ExpectTerminalGivenBack(const std::string& output) {
  const std::size_t entered = output.rfind("\x1b[?1049h");
  ASSERT_NE(entered, std::string::npos) << "the door never took the screen";
  const std::size_t left = output.rfind("\x1b[?1049l");
  EXPECT_TRUE(left != std::string::npos && left > entered) << "the alternate screen is not left";
  const std::size_t hidden = output.rfind("\x1b[?25l");
  const std::size_t shown = output.rfind("\x1b[?25h");
  EXPECT_TRUE(hidden == std::string::npos || (shown != std::string::npos && shown > hidden)) << "cursor left hidden";
}

// An installation: SETUP.DAT naming a data directory whose 500 questions are
// all answered "THE ANSWER", DOOR.CFG naming DOOR.SYS, and the BBS's door.sys
// (lower case, as many BBS packages write it).
class PtySessionTest : public ::testing::Test {
 protected:
  PtySessionTest() {
    testsupport::WriteInstallation(dir_);
    dir_.Write("DOOR.CFG", testsupport::DoorCfgFor("DOOR.SYS", "Pty Test BBS"));
    dir_.Write("door.sys", FixtureDoorSys());
  }

  std::vector<std::string> DropFileLines() const { return Lines(dir_.Read("door.sys")); }
  // The drop file was written back: the reader turns line 17's 12/31/95 into
  // 12-31-95, and only the writer puts it on disk.
  bool DropFileWrittenBack() const { return DropFileLines().at(16) == "12-31-95"; }

  testsupport::TempDir dir_;
};

// The menu waits for its key, the cursor in the key box: the menu discards
// whatever was typed before it asks.
bool WaitForMenu(PtyTerminal& terminal) { return testsupport::WaitForMenu(terminal, kWaitMs); }

// The board asks for an answer, the cursor in the answer field.
bool WaitForAnswerPrompt(PtyTerminal& terminal, int question) {
  return testsupport::WaitForAnswerPrompt(terminal, question, kWaitMs);
}

// The title, the menu, the board.
void ReachTheBoard(PtyTerminal& caller) {
  ASSERT_TRUE(caller.WaitForText("Press (ENTER) to Continue", kWaitMs)) << "no title";
  caller.Send("\r");
  ASSERT_TRUE(WaitForMenu(caller)) << "no menu";
  caller.Send("p");
  ASSERT_TRUE(WaitForAnswerPrompt(caller, 1)) << "no question";
}

TEST_F(PtySessionTest, ACallerOnStandardHandlesPlaysAndQuitsAndTheDropFileIsWrittenBack) {
  PtyTerminal fresh;
  const termios cooked = fresh.Settings();
  ASSERT_TRUE(Cooked(cooked));

  PtyTerminal caller;
  caller.ActAsCaller();
  const int startMinute = MinuteOfDay();
  PtyProcess door(kDoor, {"DOOR.CFG", "/FD"}, dir_.path().string(), {&caller, dir_.File("stderr.txt"), {}});
  PtyTerminal& sysop = door.terminal();

  ASSERT_TRUE(sysop.WaitForText("HOME=Help", kWaitMs)) << "no status line for the sysop";
  ASSERT_TRUE(caller.WaitForText("Press (ENTER) to Continue", kWaitMs)) << "no title";
  EXPECT_TRUE(Raw(caller.Settings())) << "the caller's line is not raw";
  EXPECT_TRUE(Raw(sysop.Settings())) << "the sysop's keyboard is not raw";
  EXPECT_TRUE(WaitForMinutesLeft(sysop, 87, startMinute)) << sysop.screen().RowText(25);
  sysop.Send("\x1b[B");  // Down: five minutes fewer for the caller
  EXPECT_TRUE(WaitForMinutesLeft(sysop, 82, startMinute)) << sysop.screen().RowText(25);

  caller.Send("\r");
  ASSERT_TRUE(WaitForMenu(caller)) << "no menu";
  caller.Send("p");
  ASSERT_TRUE(WaitForAnswerPrompt(caller, 1)) << "no question";
  // Echoed once, by the door; the Backspace key of the caller's terminal (DEL,
  // its erase character) takes a letter back; ENTER arrives as CR.
  caller.Send("the answx\x7f" "er");
  EXPECT_TRUE(caller.WaitForScreen([](const platform::ScreenModel& s) { return s.Text(12, 17, 20) == "the answer          "; },
                                   kWaitMs))
      << caller.screen().RowText(12);
  caller.Send("\r");
  ASSERT_TRUE(caller.WaitForText("Correct!", kWaitMs));
  ASSERT_TRUE(WaitForAnswerPrompt(caller, 2));
  caller.Send("quit\r");
  ASSERT_TRUE(caller.WaitForText("Thank you for playing!", kWaitMs));
  caller.Send("\r");
  EXPECT_EQ(door.WaitForExit(kWaitMs), 0);
  const int minutesInDoor = (MinuteOfDay() - startMinute + 1440) % 1440;

  EXPECT_TRUE(caller.WaitForText("Thank you for using Velmorathane", 1000));
  EXPECT_EQ(caller.output().find("HOME=Help"), std::string::npos) << "the sysop's status line reached the caller";
  EXPECT_TRUE(SameSettings(caller.Settings(), cooked)) << "the caller's line is not given back as it was";
  EXPECT_TRUE(SameSettings(sysop.Settings(), cooked)) << "the sysop's terminal is not given back as it was";
  ExpectTerminalGivenBack(sysop.output());
  EXPECT_EQ(dir_.Read("stderr.txt"), "");

  EXPECT_TRUE(DropFileWrittenBack());
  const int left = static_cast<int>(lintrove::NumericValue(DropFileLines().at(18)));
  EXPECT_LE(left, 82);
  EXPECT_GE(left, 82 - minutesInDoor);
  EXPECT_EQ(dir_.Read("data/PLAYERS.DAT").substr(0, 37), "Aldous Brenner                1000   ");
}

// As WWIV's STDIO mode runs a door: the BBS reads the door's pseudo-terminal
// only while the door runs, looking for its end before every read, and reads
// nothing after. The farewell written just before the end still arrives whole.
TEST_F(PtySessionTest, TheWholeFarewellReachesABbsThatStopsReadingWhenTheDoorEnds) {
  PtyTerminal caller;
  caller.ActAsCaller();
  PtyProcess door(kDoor, {"DOOR.CFG", "/FD"}, dir_.path().string(), {&caller, dir_.File("stderr.txt"), {}});
  ASSERT_TRUE(caller.WaitForText("Press (ENTER) to Continue", kWaitMs)) << "no title";
  caller.Send("\r");
  ASSERT_TRUE(WaitForMenu(caller)) << "no menu";
  caller.Send("q");
  ASSERT_TRUE(caller.WaitForText("Thank you for playing!", kWaitMs)) << "no farewell screen";
  const std::size_t before = caller.output().size();
  // From here on each terminal is read only when the test says so.
  caller.SetPartner(nullptr);
  door.terminal().SetPartner(nullptr);
  caller.Send("\r");
  int status = -1;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
  // One read of the caller's line, then a while on the sysop's terminal, then
  // a look for the door's end (WaitForExit(1) looks once): whatever the door
  // wrote after that read and before it ended is never read.
  do {
    caller.Pump(0);
    door.terminal().Drain(20);
  } while ((status = door.WaitForExit(1)) == -1 && std::chrono::steady_clock::now() < deadline);
  EXPECT_EQ(status, 0);
  const std::string farewell = caller.output().substr(before);
  EXPECT_NE(farewell.find("Thank you for using"), std::string::npos) << farewell;
  EXPECT_NE(farewell.find(" reloads."), std::string::npos) << farewell;
  const std::string last = " \x1b[0m\r\n";  // the farewell's closing blank, colours reset, line end
  EXPECT_EQ(farewell.substr(farewell.size() >= last.size() ? farewell.size() - last.size() : 0), last) << farewell;
  EXPECT_TRUE(DropFileWrittenBack());
}

// Mid-question the caller hangs up: the connection closes under the door, or
// the BBS sends SIGHUP and SIGTERM. The door ends at once, silently, with the
// drop file written back.
TEST_F(PtySessionTest, ACallerWhoHangsUpMidQuestionEndsTheDoorWithTheDropFileWritten) {
  for (bool byClosing : {true, false}) {
    SCOPED_TRACE(byClosing ? "the caller's terminal closed" : "SIGHUP, then SIGTERM");
    dir_.Write("door.sys", FixtureDoorSys());
    PtyTerminal callerLine;
    callerLine.ActAsCaller();
    // Closing: a line of its own, beside the sysop's terminal; signals: the
    // caller's terminal is the door's only one.
    PtyProcess door(kDoor, {"DOOR.CFG", "/FD"}, dir_.path().string(),
                    {byClosing ? &callerLine : nullptr, dir_.File("stderr.txt"), {}});
    PtyTerminal& caller = byClosing ? callerLine : door.terminal();
    caller.ActAsCaller();
    ReachTheBoard(caller);
    caller.Send("the");

    const auto hungUp = std::chrono::steady_clock::now();
    if (byClosing) {
      caller.Close();
    } else {
      door.Signal(SIGHUP);
      door.Signal(SIGTERM);
    }
    EXPECT_EQ(door.WaitForExit(kWaitMs), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - hungUp, std::chrono::seconds(5));
    EXPECT_TRUE(DropFileWrittenBack());
    EXPECT_EQ(dir_.Read("stderr.txt"), "");
    if (byClosing) {
      EXPECT_TRUE(door.terminal().WaitForText("Carrier lost ...", 1000));
    }
  }
}

TEST_F(PtySessionTest, ACallerWithOneMinuteLeftIsToldTheTimeExpiredAndHandedBack) {
  dir_.Write("door.sys", testsupport::FixtureDoorSysWith({{19, "1"}}));
  const int startMinute = MinuteOfDay();
  PtyProcess door(kDoor, {"DOOR.CFG", "/FD"}, dir_.path().string());
  door.terminal().ActAsCaller();
  EXPECT_TRUE(door.WaitForText("Sorry, but your time has expired!", kWaitMs));
  EXPECT_TRUE(door.WaitForText("Thank you for using Velmorathane", kWaitMs));
  EXPECT_EQ(door.WaitForExit(kWaitMs), 0);
  EXPECT_TRUE(DropFileWrittenBack());
  // The minute left, less any minute the clock turned over while the door ran.
  const int minutesInDoor = (MinuteOfDay() - startMinute + 1440) % 1440;
  const std::string written = DropFileLines().at(18);
  const int left = static_cast<int>(lintrove::NumericValue(written));
  EXPECT_EQ(written, std::to_string(left));
  EXPECT_LE(left, 1);
  EXPECT_GE(left, 1 - minutesInDoor);
}

// A fault reading the game's files: the banner for the sysop, one line in
// LNTROV.ERR, a failing exit status, and the BBS's drop file left as it was.
TEST_F(PtySessionTest, AFatalFileErrorShowsTheBannerLogsItAndLeavesTheDropFileAlone) {
  const struct {
    const char* name;
    const char* setup;  // nullptr: no SETUP.DAT
    bool titleShown;
    const char* text;
    const char* logged;
  } cases[] = {
      {"no SETUP.DAT", nullptr, false, "File not found  Aborting.......", "Lintrove: ERROR #  53  in Line 0  ON "},
      {"a data directory that does not exist", "/nonexistent/velmorathane/\r\n\r\n\r\n\r\n\r\n", true,
       "Path not found  Aborting.......", "Lintrove: ERROR #  76  in Line 0  ON "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(dir_.path() / "SETUP.DAT");
    std::filesystem::remove(dir_.path() / "LNTROV.ERR");
    if (c.setup != nullptr) dir_.Write("SETUP.DAT", c.setup);
    const std::string dropFile = dir_.Read("door.sys");

    PtyTerminal caller;
    caller.ActAsCaller();
    PtyProcess door(kDoor, {"DOOR.CFG", "/FD"}, dir_.path().string(), {&caller, dir_.File("stderr.txt"), {}});
    if (c.titleShown) {
      ASSERT_TRUE(caller.WaitForText("Press (ENTER) to Continue", kWaitMs));
      caller.Send("\r");
    }
    EXPECT_TRUE(door.WaitForText(c.text, kWaitMs)) << door.screen().RowText(20);
    EXPECT_TRUE(door.WaitForText("####", kWaitMs)) << "no banner";
    EXPECT_NE(door.WaitForExit(kWaitMs), 0);
    const std::string log = dir_.Read("LNTROV.ERR");
    EXPECT_EQ(log.rfind(c.logged, 0), 0U) << log;
    EXPECT_EQ(Lines(log).size(), 1U) << log;
    EXPECT_EQ(dir_.Read("door.sys"), dropFile);
    EXPECT_EQ(dir_.Read("stderr.txt"), "");
    ExpectTerminalGivenBack(door.output());
  }
}

// The sysop plays locally and uses the function keys from a real terminal.
TEST_F(PtySessionTest, TheSysopsKeysInALocalSessionAndTheTerminalGivenBack) {
  PtyTerminal fresh;
  const termios cooked = fresh.Settings();
  const int startMinute = MinuteOfDay();
  PtyProcess door(kDoor, {"LOCAL"}, dir_.path().string(), {nullptr, "", {"SHELL=/bin/sh"}});
  PtyTerminal& sysop = door.terminal();
  auto minutesLeftIs = [&](int full) { return WaitForMinutesLeft(sysop, full, startMinute); };
  ASSERT_TRUE(sysop.WaitForText("Press (ENTER) to Continue", kWaitMs));
  ASSERT_TRUE(minutesLeftIs(999));
  EXPECT_TRUE(Raw(sysop.Settings()));
  sysop.Send("\r");
  ASSERT_TRUE(WaitForMenu(sysop));

  sysop.Send("\x1b[A");  // Up: five minutes more
  EXPECT_TRUE(minutesLeftIs(1004)) << sysop.screen().RowText(25);
  sysop.Send("\x1b[B\x1b[B");  // Down twice
  EXPECT_TRUE(minutesLeftIs(994)) << sysop.screen().RowText(25);
  sysop.Send("\x1b[H");  // Home: the help line
  EXPECT_TRUE(sysop.WaitForText("F3=Print[N]  F4=Page[N]  F5=Shell", kWaitMs)) << sysop.screen().RowText(25);
  sysop.Send("\x1bOR");  // F3: the printer switch, shown on the help line
  EXPECT_TRUE(sysop.WaitForText("F3=Print[Y]", kWaitMs)) << sysop.screen().RowText(25);
  sysop.Send("\x1b[H");  // Home: the status line again
  EXPECT_TRUE(minutesLeftIs(994));

  sysop.Send("\x1b[21~");  // F10: chat
  ASSERT_TRUE(sysop.WaitForText("Sysop CHAT active at", kWaitMs));
  sysop.Send("hello caller\r");
  EXPECT_TRUE(sysop.WaitForText("hello caller", kWaitMs));
  sysop.Send("\x1b");  // ESC alone ends the chat
  ASSERT_TRUE(sysop.WaitForText("Sysop CHAT ended at", kWaitMs));
  ASSERT_TRUE(sysop.WaitForText("Press (ENTER) to Continue", kWaitMs));
  sysop.Send("\r");
  EXPECT_TRUE(WaitForMenu(sysop)) << "the screen does not come back after the chat";

  sysop.Send("\x1b[15~");  // F5: a shell on the sysop's terminal, in its own settings
  ASSERT_TRUE(WaitForSettings(sysop, Cooked, kWaitMs)) << "the shell does not get the terminal in its own settings";
  sysop.Send("echo shell-$((6*7))\r");
  EXPECT_TRUE(sysop.WaitForText("shell-42", kWaitMs)) << "the shell did not run";
  sysop.Send("exit\r");
  ASSERT_TRUE(sysop.WaitForText("I'm back. Thanks for waiting!", kWaitMs));
  EXPECT_TRUE(Raw(sysop.Settings())) << "the door does not take the terminal again";
  sysop.Send("\r");
  EXPECT_TRUE(WaitForMenu(sysop)) << "the screen does not come back after the shell";

  sysop.Send("\x1b[20~");  // F9: the local display off
  EXPECT_TRUE(sysop.WaitForScreen(
      [](const platform::ScreenModel& s) {
        for (int row = 1; row <= platform::ScreenModel::kRows; ++row) {
          if (!lintrove::Trim(s.RowText(row)).empty()) return false;
        }
        return true;
      },
      kWaitMs))
      << "the local display stays on";
  sysop.Send("\x1b[20~");  // F9: on again, with the status lines
  EXPECT_TRUE(minutesLeftIs(994));

  sysop.Send("\x1b[19~");  // F8: the session ends
  EXPECT_EQ(door.WaitForExit(kWaitMs), 0);
  EXPECT_TRUE(SameSettings(sysop.Settings(), cooked));
  ExpectTerminalGivenBack(sysop.output());
}

}  // namespace
