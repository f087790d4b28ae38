/*
 * Checks a line that runs on standard input and output, whether these are a terminal, a socket or
 * two pipes. A test prepares its descriptors, swaps them in, opens the line and keeps what it saw
 * in local variables, which are asserted once the inner block has ended and the real streams are
 * back. Inside that block the line is declared after the swap, so it is destroyed first, while
 * descriptors 0 and 1 are still the test's own.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <sys/socket.h>

#include "platform/fake/fake_platform.h"
#include "platform/posix/posix_line.h"
#include "platform/posix/signals.h"
#include "pty_pair.h"

namespace platform::posix {
namespace {

using testsupport::PtyPair;
using testsupport::SettingsOf;

// Puts the given descriptors on standard input and output for the object's
// life. Test output must not go there meanwhile: checks record what they saw
// and assert after the swap has ended.
class StandardStreamsSwap {
 public:
  // The given descriptors are duplicated, not taken over: the test still owns them and closes them
  // itself.
  StandardStreamsSwap(int in, int out) {
    // Buffered test output has to leave before the swap, or it would be written to the caller's
    // stream later.
    std::fflush(stdout);
    // The lower bound of 10 keeps the saved copies clear of the low numbers, and close-on-exec
    // keeps them out of child processes.
    savedIn_ = ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 10);
    savedOut_ = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 10);
    ::dup2(in, STDIN_FILENO);
    ::dup2(out, STDOUT_FILENO);
  }
  ~StandardStreamsSwap() { End(); }
  // May be called early; the destructor's second call then finds savedIn_ at -1 and does nothing.
  void End() {
    if (savedIn_ < 0) return;
    ::dup2(savedIn_, STDIN_FILENO);
    ::dup2(savedOut_, STDOUT_FILENO);
    ::close(savedIn_);
    ::close(savedOut_);
    savedIn_ = savedOut_ = -1;
  }

 private:
  int savedIn_ = -1;
  int savedOut_ = -1;
};

// F_GETFD only reads the descriptor's flags and fails if the number is not open, so the check
// changes nothing.
bool IsOpenFd(int fd) { return ::fcntl(fd, F_GETFD) != -1; }

// Waits on descriptor 0, so it makes sense only while a swap is in force.
std::string ReceiveAll(PosixLine& line, std::size_t count) {
  return testsupport::ReceiveFromLine(line, STDIN_FILENO, count);
}

const LineOpenRequest kStandardHandles = RequestFor(LineKind::StandardHandles, 1);

TEST(StandardHandlesLine, TerminalOnStandardInputIsRawForTheSessionAndRestoredAfter) {
  InstallSignalHandlers();
  PtyPair pty;
  ASSERT_TRUE(pty.ok());
  int slave = pty.OpenSlave();
  termios cooked = SettingsOf(slave);
  cooked.c_iflag |= ICRNL | ISTRIP | IXON;
  cooked.c_lflag |= ICANON | ECHO | ISIG;
  ASSERT_EQ(tcsetattr(slave, TCSANOW, &cooked), 0);

  fake::FakeEnvironment environment;
  // These start at the opposite of what is expected, so a step that never ran cannot pass for a
  // success.
  bool opened = false;
  termios during{};
  std::string received;
  bool sent = false;
  bool carrierGone = true;
  bool stdioOpenAfterClose = false;
  {
    StandardStreamsSwap swap(slave, slave);
    PosixLine line(environment);
    opened = line.Open(kStandardHandles);
    // Read while the line is open, through the slave's own descriptor, which names the same
    // terminal as the swapped streams.
    during = SettingsOf(slave);
    pty.WriteMaster("a\r\xe9\x13");
    received = ReceiveAll(line, 4);
    sent = line.Send("line\n\xdb");
    carrierGone = line.CarrierGone();
    line.Close();
    // Checked before the swap ends, because afterwards 0 and 1 would be the test program's own
    // streams again.
    stdioOpenAfterClose = IsOpenFd(STDIN_FILENO) && IsOpenFd(STDOUT_FILENO);
  }
  ASSERT_TRUE(opened);
  EXPECT_EQ(during.c_lflag & (ICANON | ECHO | ISIG), 0u);
  EXPECT_EQ(during.c_iflag & (ICRNL | ISTRIP | IXON), 0u);
  EXPECT_EQ(during.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  // CR stays CR, the eighth bit stays, XOFF (19) is a byte like any other.
  EXPECT_EQ(received, "a\r\xe9\x13");
  EXPECT_TRUE(sent);
  // Six bytes, with no CR put in before the line feed: output processing is off as well.
  EXPECT_EQ(pty.ReadMaster(6), "line\n\xdb");
  EXPECT_FALSE(carrierGone);
  EXPECT_TRUE(stdioOpenAfterClose);
  termios after = SettingsOf(slave);
  EXPECT_NE(after.c_lflag & ICANON, 0u);
  EXPECT_NE(after.c_iflag & ISTRIP, 0u);
}

// A caller's Backspace key sends the terminal's erase character, DEL (127) on
// most of today's terminals; the door knows backspace only as BS (8). A
// terminal whose erase character is BS keeps DEL as a byte like any other, and
// a socket, which has no erase character, passes everything through.
TEST(StandardHandlesLine, TheTerminalsEraseCharacterArrivesAsBackspace) {
  InstallSignalHandlers();
  // The same five bytes are sent each time: a, b, DEL, c, BS. Only with DEL as the erase character
  // does the third arrive as 8; the BS at the end is never changed. The literals are split because
  // \x7fc would be read as one longer hex escape.
  const struct {
    const char* name;
    bool socket;
    cc_t erase;
    const char* expected;
  } cases[] = {
      {"erase is BS", false, 0x08, "ab\x7f" "c\x08"},
      {"erase is DEL", false, 0x7F, "ab\x08" "c\x08"},
      {"a socket", true, 0, "ab\x7f" "c\x08"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    int pair[2] = {-1, -1};
    int far = -1;
    int near = -1;
    if (c.socket) {
      ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
      near = pair[0];
      far = pair[1];
    } else {
      near = pty.OpenSlave();
      termios t = SettingsOf(near);
      // Set before the line opens, so it is part of the settings the line finds on the terminal.
      t.c_cc[VERASE] = c.erase;
      ASSERT_EQ(tcsetattr(near, TCSANOW, &t), 0);
      far = pty.master();
    }
    fake::FakeEnvironment environment;
    bool opened = false;
    std::string received;
    {
      StandardStreamsSwap swap(near, near);
      PosixLine line(environment);
      opened = line.Open(kStandardHandles);
      // Written only after Open: in canonical mode the terminal would carry out the erase itself
      // and hold the rest back until a newline.
      [[maybe_unused]] ssize_t n = ::write(far, "ab\x7f" "c\x08", 5);
      received = ReceiveAll(line, 5);
      line.Close();
    }
    // Only the socket ends need closing by hand; the terminal's descriptors, far included, belong
    // to pty.
    if (c.socket) {
      ::close(pair[0]);
      ::close(pair[1]);
    }
    ASSERT_TRUE(opened);
    EXPECT_EQ(received, c.expected);
  }
}

TEST(StandardHandlesLine, SocketPeerHangingUpIsTheCarrierGone) {
  InstallSignalHandlers();
  int pair[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
  fake::FakeEnvironment environment;
  bool opened = false;
  std::string received;
  bool goneBefore = true;
  bool goneAfter = false;
  bool sendAfter = true;
  {
    StandardStreamsSwap swap(pair[0], pair[0]);
    PosixLine line(environment);
    opened = line.Open(kStandardHandles);
    // A failed write is not asserted here, since the message would go to the swapped stream. It
    // shows later as a short received.
    [[maybe_unused]] ssize_t n = ::write(pair[1], "hi", 2);
    received = ReceiveAll(line, 2);
    goneBefore = line.CarrierGone();
    ::close(pair[1]);
    // End of file shows on the next read.
    line.ReadChar();
    goneAfter = line.CarrierGone();
    sendAfter = line.Send("x");
    line.Close();
  }
  ::close(pair[0]);
  ASSERT_TRUE(opened);
  EXPECT_EQ(received, "hi");
  EXPECT_FALSE(goneBefore);
  EXPECT_TRUE(goneAfter);
  EXPECT_FALSE(sendAfter);
}

TEST(StandardHandlesLine, WritingToAClosedPipeIsTheCarrierGoneNotADeadProcess) {
  InstallSignalHandlers();  // SIGPIPE ignored
  int in[2];
  int out[2];
  // The write end in[1] stays open throughout, so standard input never reaches end of file and the
  // loss can come only from writing.
  ASSERT_EQ(pipe2(in, O_CLOEXEC), 0);
  ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);
  ::close(out[0]);
  fake::FakeEnvironment environment;
  bool opened = false;
  bool sent = true;
  bool gone = false;
  {
    StandardStreamsSwap swap(in[0], out[1]);
    PosixLine line(environment);
    opened = line.Open(kStandardHandles);
    // With no reader left the write fails with EPIPE. Were SIGPIPE not ignored, it would end the
    // whole test program here.
    sent = line.Send("hello");
    gone = line.CarrierGone();
    line.Close();
  }
  for (int fd : {in[0], in[1], out[1]}) ::close(fd);
  ASSERT_TRUE(opened);
  EXPECT_FALSE(sent);
  EXPECT_TRUE(gone);
}

TEST(StandardHandlesLine, SendToAReaderThatStoppedGivesUpInsteadOfHanging) {
  InstallSignalHandlers();
  int in[2];
  int out[2];
  ASSERT_EQ(pipe2(in, O_CLOEXEC), 0);
  ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);  // out[0] stays open and is never read
  fake::FakeEnvironment environment;
  bool opened = false;
  bool sent = true;
  bool gone = false;
  auto start = std::chrono::steady_clock::now();
  {
    StandardStreamsSwap swap(in[0], out[1]);
    PosixLine line(environment);
    // Shortens the wait for a reader that takes nothing to 200 ms, so the test need not sit out
    // the line's normal limit.
    line.SetStallLimitMs(200);
    opened = line.Open(kStandardHandles);
    sent = line.Send(std::string(1 << 20, 'x'));  // far more than a pipe holds
    gone = line.CarrierGone();
    line.Close();
  }
  auto took = std::chrono::steady_clock::now() - start;
  for (int fd : {in[0], in[1], out[0], out[1]}) ::close(fd);
  ASSERT_TRUE(opened);
  EXPECT_FALSE(sent);
  EXPECT_TRUE(gone);
  // Far above the 200 ms limit, to leave room for a loaded machine while still showing that Send
  // gave up.
  EXPECT_LT(took, std::chrono::seconds(10));
}

TEST(StandardHandlesLine, OpenFailsWhenStandardInputCannotBeRead) {
  // Opens without trouble but cannot be read, so Open has to look at the access mode or try a
  // read; a valid descriptor is not enough.
  int writeOnly = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(writeOnly, 0);
  fake::FakeEnvironment environment;
  bool opened = true;
  {
    StandardStreamsSwap swap(writeOnly, writeOnly);
    PosixLine line(environment);
    opened = line.Open(kStandardHandles);
  }
  ::close(writeOnly);
  EXPECT_FALSE(opened);
}

// The socket's far end stays open until the checks are done, so only the signal can account for
// the loss. raise() returns after the handler has run, so CarrierGone can be asked at once.
TEST(StandardHandlesLine, TerminationSignalIsTheCarrierGone) {
  InstallSignalHandlers();
  int pair[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
  fake::FakeEnvironment environment;
  bool before = true;
  bool after = false;
  {
    StandardStreamsSwap swap(pair[0], pair[0]);
    PosixLine line(environment);
    line.Open(kStandardHandles);
    before = line.CarrierGone();
    ::raise(SIGHUP);
    after = line.CarrierGone();
    line.Close();
  }
  // The request outlives the line that saw it. Left set, it would make lines in later tests of the
  // same process look as if their carrier were gone.
  ClearTerminationRequest();
  ::close(pair[0]);
  ::close(pair[1]);
  EXPECT_FALSE(before);
  EXPECT_TRUE(after);
}

}  // namespace
}  // namespace platform::posix
