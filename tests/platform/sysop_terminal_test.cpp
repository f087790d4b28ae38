#include "platform/posix/sysop_terminal.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/ioctl.h>
#include <sys/wait.h>

#include "platform/posix/posix_keyboard.h"
#include "platform/posix/posix_waiter.h"
#include "platform/posix/real_clock.h"
#include "platform/posix/signals.h"
#include "pty_pair.h"

namespace platform::posix {
namespace {

using testsupport::PtyPair;
using testsupport::SettingsOf;

TEST(SysopTerminal, EnterMakesItRawOnTheAlternateScreenAndLeaveUndoesIt) {
  PtyPair pty;
  ASSERT_TRUE(pty.ok());
  int slave = pty.OpenSlave();
  ASSERT_NE(SettingsOf(slave).c_lflag & ICANON, 0u);
  SysopTerminal terminal(slave, slave);
  ASSERT_TRUE(terminal.Enter());
  EXPECT_EQ(SettingsOf(slave).c_lflag & (ICANON | ECHO | ISIG), 0u);
  EXPECT_NE(pty.ReadMasterUntil("\x1b[?1049h").find("\x1b[?1049h"), std::string::npos);
  terminal.Leave();
  EXPECT_NE(SettingsOf(slave).c_lflag & ICANON, 0u);
  EXPECT_NE(pty.ReadMasterUntil(kLeaveScreen).find(std::string(kLeaveScreen)), std::string::npos);
}

// A child takes the terminal and then leaves the program in one of the ways
// that skip the door's own clean-up; the terminal must be back as it was.
TEST(SysopTerminal, IsRestoredOnEveryWayOut) {
  struct Case {
    const char* how;
    int signal;  // 0: exit() without leaving
  };
  const Case cases[] = {{"segmentation fault", SIGSEGV}, {"abort", SIGABRT}, {"bus error", SIGBUS},
                        {"arithmetic fault", SIGFPE},    {"exit", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    int slave = pty.OpenSlave();
    std::fflush(nullptr);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      InstallSignalHandlers();
      auto* terminal = new SysopTerminal(slave, slave);  // never destroyed: no clean-up runs
      if (!terminal->Enter()) _exit(3);
      pty.DrainMaster();
      if (c.signal == 0) std::exit(0);
      ::raise(c.signal);
      _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    if (c.signal == 0) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    } else {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << "status " << status;
    }
    termios after = SettingsOf(slave);
    EXPECT_NE(after.c_lflag & ICANON, 0u);
    EXPECT_NE(after.c_lflag & ECHO, 0u);
    EXPECT_NE(pty.ReadMasterUntil(kLeaveScreen).find(std::string(kLeaveScreen)), std::string::npos);
  }
}

// The sysop's keyboard on a pseudo-terminal, with the waiter watching it.
class KeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pty.ok());
    slave = pty.OpenSlave();
    terminal = std::make_unique<SysopTerminal>(slave, slave);
    ASSERT_TRUE(terminal->Enter());
    pty.DrainMaster();
    keyboard = std::make_unique<PosixKeyboard>(terminal.get(), clock);
    waiter = std::make_unique<PosixWaiter>(std::vector<PollSource*>{keyboard.get()}, clock);
  }

  std::string NextKey() {
    for (int i = 0; i < 20; ++i) {
      std::string key = keyboard->ReadKey();
      if (!key.empty()) return key;
      waiter->WaitForInput(100);
    }
    return {};
  }

  PtyPair pty;
  int slave = -1;
  RealClock clock;
  std::unique_ptr<SysopTerminal> terminal;
  std::unique_ptr<PosixKeyboard> keyboard;
  std::unique_ptr<PosixWaiter> waiter;
};

TEST_F(KeyboardTest, ReadsKeysAndExtendedKeysWithoutWaiting) {
  EXPECT_EQ(keyboard->ReadKey(), "");
  pty.WriteMaster("q\x1b[19~\r");
  EXPECT_EQ(NextKey(), "q");
  EXPECT_EQ(NextKey(), ExtendedKey(scan::kF8));
  EXPECT_EQ(NextKey(), "\r");  // raw mode: no CR to NL
  EXPECT_EQ(keyboard->ReadKey(), "");
}

TEST_F(KeyboardTest, LoneEscapeArrivesAfterItsShortWait) {
  pty.WriteMaster("\x1b");
  waiter->WaitForInput(5000);
  EXPECT_EQ(keyboard->ReadKey(), "");  // could still be the start of a sequence
  auto start = clock.MonotonicMs();
  // The waiter wakes by itself when the ESC is due, not after the full timeout.
  waiter->WaitForInput(5000);
  EXPECT_LT(clock.MonotonicMs() - start, 1000);
  EXPECT_EQ(keyboard->ReadKey(), "\x1b");
}

TEST_F(KeyboardTest, DrainDiscardsTypedKeys) {
  pty.WriteMaster("abc");
  // Returns as soon as the keys are there; the long cap is for a loaded machine,
  // where keys the drain missed would turn up after it.
  waiter->WaitForInput(5000);
  keyboard->Drain();
  EXPECT_EQ(keyboard->ReadKey(), "");
  pty.WriteMaster("d");
  EXPECT_EQ(NextKey(), "d");
}

TEST(PosixKeyboard, HeadlessGivesNoKeysAndNothingToPoll) {
  RealClock clock;
  PosixKeyboard keyboard(nullptr, clock);
  std::vector<pollfd> fds;
  keyboard.AddPollFds(fds);
  EXPECT_TRUE(fds.empty());
  EXPECT_EQ(keyboard.ReadKey(), "");
  keyboard.Drain();
}

}  // namespace
}  // namespace platform::posix
