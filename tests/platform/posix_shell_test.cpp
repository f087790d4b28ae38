#include "platform/posix/posix_shell.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/fake/fake_platform.h"
#include "pty_pair.h"
#include "support/door_fixture.h"

namespace platform::posix {
namespace {

using testsupport::PtyPair;
using testsupport::SettingsOf;
using fake::FakeEnvironment;

// An environment whose SHELL is the given program.
FakeEnvironment ShellIs(const std::string& program) {
  FakeEnvironment environment;
  environment.variables["SHELL"] = program;
  return environment;
}

TEST(PosixShell, RunsTheShellOnTheSysopTerminalInItsNormalModeThenTakesItBack) {
  testsupport::TempDir dir;
  // The "shell" notes the terminal's settings as it sees them and leaves with status 7.
  std::string report = dir.File("stty.txt");
  std::string script = dir.Write("shell.sh", "#!/bin/sh\nstty -a > '" + report + "'\nexit 7\n");
  ASSERT_EQ(::chmod(script.c_str(), 0755), 0);
  FakeEnvironment environment = ShellIs(script);

  PtyPair pty;
  ASSERT_TRUE(pty.ok());
  int slave = pty.OpenSlave();
  SysopTerminal terminal(slave, slave);
  TerminalMirror mirror(terminal);
  LocalConsole console(&mirror);
  ASSERT_TRUE(terminal.Enter());
  console.Write("before the shell");
  pty.ReadMasterUntil("before the shell");
  pty.DrainMaster();

  PosixShell shell(&terminal, &mirror, console, environment);
  EXPECT_EQ(shell.RunInteractive(), 7);

  std::string seen = dir.Read("stty.txt");
  EXPECT_NE(seen.find(" icanon"), std::string::npos) << seen;
  EXPECT_NE(seen.find(" echo "), std::string::npos) << seen;
  // Back in raw mode, and the screen drawn again in full.
  EXPECT_TRUE(terminal.entered());
  EXPECT_EQ(SettingsOf(slave).c_lflag & ICANON, 0u);
  // The text comes back last, after the screen was left and entered again.
  std::string after = pty.ReadMasterUntil("before the shell");
  EXPECT_NE(after.find(std::string(kLeaveScreen)), std::string::npos);
  EXPECT_NE(after.find("\x1b[?1049h"), std::string::npos);
  EXPECT_NE(after.find("before the shell"), std::string::npos);
}

// The door's watch runs while the shell does: this shell waits (up to 20 s)
// until the watch has run, then leaves; the wait ends with the shell.
TEST(PosixShell, TheWatchRunsWhileTheShellDoes) {
  testsupport::TempDir dir;
  const std::string flag = dir.File("watched");
  const std::string script = dir.Write(
      "shell.sh", "#!/bin/sh\ni=0\nwhile [ ! -e '" + flag + "' ] && [ $i -lt 400 ]; do sleep 0.05; i=$((i+1)); done\n"
                  "[ -e '" + flag + "' ] && exit 4\nexit 9\n");
  ASSERT_EQ(::chmod(script.c_str(), 0755), 0);
  FakeEnvironment environment = ShellIs(script);

  PtyPair pty;
  ASSERT_TRUE(pty.ok());
  int slave = pty.OpenSlave();
  SysopTerminal terminal(slave, slave);
  TerminalMirror mirror(terminal);
  LocalConsole console(&mirror);
  ASSERT_TRUE(terminal.Enter());

  PosixShell shell(&terminal, &mirror, console, environment);
  int watched = 0;
  EXPECT_EQ(shell.RunInteractive([&] {
    if (watched++ == 0) dir.Write("watched", "");
  }),
            4);
  EXPECT_GE(watched, 1);
  EXPECT_TRUE(terminal.entered());
}

TEST(PosixShell, WithoutASysopTerminalNoShellRuns) {
  testsupport::TempDir dir;
  std::string marker = dir.File("ran");
  std::string script = dir.Write("shell.sh", "#!/bin/sh\ntouch '" + marker + "'\n");
  ASSERT_EQ(::chmod(script.c_str(), 0755), 0);
  FakeEnvironment environment = ShellIs(script);
  LocalConsole console;
  PosixShell shell(nullptr, nullptr, console, environment);
  EXPECT_EQ(shell.RunInteractive(), -1);
  EXPECT_FALSE(std::filesystem::exists(marker));
}

}  // namespace
}  // namespace platform::posix
