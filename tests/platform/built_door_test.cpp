// The built door on a pseudo-terminal: in a remote session as a BBS on Linux
// runs it (the caller's line is the pty on standard input and output, which is
// also the door's controlling terminal, so there is no sysop terminal), and in
// a local session with the pty as the sysop's terminal.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <sys/ioctl.h>
#include <sys/wait.h>

#include "platform/posix/sysop_terminal.h"
#include "pty_pair.h"
#include "support/door_fixture.h"

namespace {

using testsupport::PtyPair;
using testsupport::SettingsOf;

const std::string kDoor = std::string(VELMORATHANE_BINARY_DIR) + "/src/app/velmorathane";

// Reads the caller's side until `text` shows, answering the door's cursor-position
// request as an ANSI terminal does.
// The deadline is on the clock, not a count of reads: a door that writes in many
// small pieces must not use up the wait early.
bool WaitFor(const PtyPair& pty, std::string& seen, const std::string& text, int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < deadline) {
    std::size_t before = seen.size();
    seen += pty.ReadMaster(1, 100);
    if (seen.find("\x1b[6n", before > 4 ? before - 4 : 0) != std::string::npos) pty.WriteMaster("\x1b[24;1R");
    if (seen.find(text) != std::string::npos) return true;
  }
  return false;
}

TEST(BuiltDoor, RemoteSessionEndedBySignalRestoresTheLineAndWritesNothingToStandardError) {
  ASSERT_TRUE(std::filesystem::exists(kDoor)) << kDoor;
  for (int sig : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(sig == SIGTERM ? "SIGTERM" : "SIGHUP");
    testsupport::TempDir dir;
    std::filesystem::copy_file(std::string(VELMORATHANE_SOURCE_DIR) + "/tests/fixtures/dropfiles/DOOR.SYS",
                               dir.File("DOOR.SYS"));
    dir.Write("DOOR.CFG", "DOOR.SYS\r\nTest BBS\r\nRowan\r\nVale\r\n");
    dir.Write("SETUP.DAT", "\r\n\r\n\r\n\r\n\r\n");
    std::string questions = std::string(VELMORATHANE_BINARY_DIR) + "/data/VQQUEST1.DAT";
    if (std::filesystem::exists(questions)) std::filesystem::copy_file(questions, dir.File("VQQUEST1.DAT"));

    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    int observer = pty.OpenSlave();
    termios cooked = SettingsOf(observer);
    cooked.c_lflag |= ICANON | ECHO | ISIG;
    cooked.c_iflag |= ICRNL;
    ASSERT_EQ(tcsetattr(observer, TCSANOW, &cooked), 0);

    std::fflush(nullptr);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::setsid();
      int line = ::open(pty.slavePath().c_str(), O_RDWR);  // becomes the controlling terminal
      if (line < 0 || ::ioctl(line, TIOCSCTTY, 0) != 0) _exit(90);
      ::dup2(line, STDIN_FILENO);
      ::dup2(line, STDOUT_FILENO);
      int err = ::open(dir.File("stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(err, STDERR_FILENO);
      if (::chdir(dir.path().c_str()) != 0) _exit(91);
      ::execl(kDoor.c_str(), kDoor.c_str(), "DOOR.CFG", "/FD", static_cast<char*>(nullptr));
      _exit(92);
    }

    std::string seen;
    bool showed = WaitFor(pty, seen, "ENTER", 15000);
    termios during = SettingsOf(observer);
    ::kill(pid, sig);
    int status = 0;
    pid_t done = 0;
    for (int i = 0; i < 200 && done == 0; ++i) {
      pty.DrainMaster(50);  // keep the line flowing while the door says goodbye
      done = waitpid(pid, &status, WNOHANG);
    }
    if (done == 0) {
      ::kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
    }

    EXPECT_TRUE(showed) << seen;
    EXPECT_EQ(during.c_lflag & (ICANON | ECHO | ISIG), 0u);
    EXPECT_EQ(during.c_iflag & ICRNL, 0u);
    EXPECT_NE(done, 0) << "the door did not end after the signal";
    // The signal is a lost carrier, not a death by signal.
    EXPECT_TRUE(WIFEXITED(status)) << "status " << status;
    termios after = SettingsOf(observer);
    EXPECT_NE(after.c_lflag & ICANON, 0u);
    EXPECT_NE(after.c_lflag & ECHO, 0u);
    EXPECT_NE(after.c_iflag & ICRNL, 0u);
    EXPECT_EQ(dir.Read("stderr.txt"), "");
  }
}

TEST(BuiltDoor, LocalSessionGivesTheSysopTerminalBackAsItWasFound) {
  ASSERT_TRUE(std::filesystem::exists(kDoor)) << kDoor;
  testsupport::TempDir dir;
  dir.Write("SETUP.DAT", "\r\n\r\n\r\n\r\n\r\n");
  std::string questions = std::string(VELMORATHANE_BINARY_DIR) + "/data/VQQUEST1.DAT";
  if (std::filesystem::exists(questions)) std::filesystem::copy_file(questions, dir.File("VQQUEST1.DAT"));

  PtyPair pty;
  ASSERT_TRUE(pty.ok());
  int observer = pty.OpenSlave();
  termios cooked = SettingsOf(observer);
  cooked.c_lflag |= ICANON | ECHO | ISIG;
  ASSERT_EQ(tcsetattr(observer, TCSANOW, &cooked), 0);

  std::fflush(nullptr);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::setsid();
    int terminal = ::open(pty.slavePath().c_str(), O_RDWR);
    if (terminal < 0 || ::ioctl(terminal, TIOCSCTTY, 0) != 0) _exit(90);
    for (int fd = 0; fd <= 2; ++fd) ::dup2(terminal, fd);
    if (::chdir(dir.path().c_str()) != 0) _exit(91);
    ::execl(kDoor.c_str(), kDoor.c_str(), "LOCAL", static_cast<char*>(nullptr));
    _exit(92);
  }

  std::string seen;
  bool showed = WaitFor(pty, seen, "ENTER", 15000);
  termios during = SettingsOf(observer);
  pty.WriteMaster("\x1b[19~");  // F8: the sysop ends the session
  int status = 0;
  pid_t done = 0;
  for (int i = 0; i < 400 && done == 0; ++i) {
    seen += pty.DrainMaster(50);
    done = waitpid(pid, &status, WNOHANG);
  }
  if (done == 0) {
    ::kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  seen += pty.DrainMaster(50);

  EXPECT_TRUE(showed);
  EXPECT_NE(seen.find("\x1b[?1049h"), std::string::npos);
  EXPECT_EQ(during.c_lflag & (ICANON | ECHO | ISIG), 0u);
  ASSERT_NE(done, 0) << "F8 did not end the session";
  EXPECT_TRUE(WIFEXITED(status)) << "status " << status;
  // The alternate screen was left (after the last frame), and the settings are back.
  std::size_t left = seen.rfind(std::string(platform::posix::kLeaveScreen));
  ASSERT_NE(left, std::string::npos);
  EXPECT_EQ(seen.find("\x1b[?1049h", left), std::string::npos);
  termios after = SettingsOf(observer);
  EXPECT_NE(after.c_lflag & ICANON, 0u);
  EXPECT_NE(after.c_lflag & ECHO, 0u);
}

}  // namespace
