/*
 * Checks that console output reaches the sysop's terminal through the mirror only between Enter
 * and Leave, by reading the master side of a pseudo-terminal.
 */
#include "platform/posix/terminal_mirror.h"

#include <gtest/gtest.h>

#include "platform/local_console.h"
#include "pty_pair.h"

namespace platform::posix {
namespace {

using testsupport::PtyPair;

TEST(TerminalMirror, WritesChangesToTheTerminalOnlyWhileItIsEntered) {
  PtyPair pty;
  ASSERT_TRUE(pty.ok());
  int slave = pty.OpenSlave();
  SysopTerminal terminal(slave, slave);
  TerminalMirror mirror(terminal);
  LocalConsole console(&mirror);
  ASSERT_TRUE(terminal.Enter());
  std::string entered = pty.ReadMasterUntil("\x1b[?1049h");
  EXPECT_NE(entered.find("\x1b[?1049h"), std::string::npos);
  pty.DrainMaster();

  console.Present();
  std::string frame = pty.ReadMaster(2000);
  // Takes the rest of the frame as well, or the one-byte read after Write would return a leftover
  // instead of "A".
  frame += pty.DrainMaster();
  EXPECT_GE(frame.size(), 2000u);
  console.Write("A");
  EXPECT_EQ(pty.ReadMaster(1), "A");
  console.Beep();
  EXPECT_EQ(pty.ReadMaster(1), "\a");

  terminal.Leave();
  // Reads the leave sequence first, so the last drain can hold only bytes written after leaving.
  EXPECT_NE(pty.ReadMasterUntil(kLeaveScreen).find(std::string(kLeaveScreen)), std::string::npos);
  console.Write("hidden while away");
  EXPECT_EQ(pty.DrainMaster(), "");
}

}  // namespace
}  // namespace platform::posix
