#include <gtest/gtest.h>

#include <sys/ioctl.h>

#include "platform/fake/fake_platform.h"
#include "platform/posix/fd_io.h"
#include "platform/posix/line_backend.h"
#include "platform/posix/posix_line.h"
#include "platform/posix/signals.h"
#include "pty_pair.h"

namespace platform::posix {
namespace {

using testsupport::PtyPair;
using testsupport::SettingsOf;

// A serial line whose device is the slave of a pseudo-terminal; the master is the modem.
class SerialLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallSignalHandlers();
    ASSERT_TRUE(pty.ok());
    observer = pty.OpenSlave();
    ASSERT_GE(observer, 0);
    // The BBS left the device cooked, as a terminal starts out, with HUPCL set.
    termios cooked = SettingsOf(observer);
    cooked.c_iflag |= ICRNL | ISTRIP;
    cooked.c_lflag |= ICANON | ECHO | ISIG;
    cooked.c_oflag |= OPOST | ONLCR;
    cooked.c_cflag |= HUPCL;
    cfsetispeed(&cooked, B2400);
    cfsetospeed(&cooked, B2400);
    ASSERT_EQ(tcsetattr(observer, TCSANOW, &cooked), 0);
    environment.variables["VELMORATHANE_PORT3"] = pty.slavePath();
  }

  // Reads what the line has received, waiting for `count` bytes.
  std::string Receive(std::size_t count) {
    return testsupport::ReceiveFromLine(line, line.backend()->readFd(), count);
  }

  PtyPair pty;
  int observer = -1;
  fake::FakeEnvironment environment;
  PosixLine line{environment};
  LineOpenRequest port3 = RequestFor(LineKind::SerialPort, 3);
};

TEST_F(SerialLineTest, OpenPutsTheDeviceIntoRawModeKeepingSpeedAndClearingHangUpOnClose) {
  ASSERT_TRUE(line.Open(port3));
  termios t = SettingsOf(observer);
  EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), 0u);
  EXPECT_EQ(t.c_iflag & (ICRNL | ISTRIP), 0u);
  EXPECT_EQ(t.c_oflag & OPOST, 0u);
  EXPECT_EQ(t.c_iflag & (IXON | IXOFF), static_cast<tcflag_t>(IXON | IXOFF));
  EXPECT_EQ(t.c_cflag & HUPCL, 0u);
  EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B2400));
}

TEST_F(SerialLineTest, CloseGivesBackTheSettingsButNeverHangUpOnClose) {
  ASSERT_TRUE(line.Open(port3));
  line.Close();
  EXPECT_FALSE(line.IsOpen());
  termios t = SettingsOf(observer);
  EXPECT_NE(t.c_lflag & ICANON, 0u);
  EXPECT_NE(t.c_iflag & ICRNL, 0u);
  EXPECT_EQ(t.c_cflag & HUPCL, 0u);
}

TEST_F(SerialLineTest, BytesPassBothWaysUnchanged) {
  ASSERT_TRUE(line.Open(port3));
  // CR, the eighth bit and NUL arrive as sent: no translation, no stripping.
  const std::string fromCaller("ab\r\xe9\x00z", 6);
  pty.WriteMaster(fromCaller);
  EXPECT_EQ(Receive(fromCaller.size()), fromCaller);
  EXPECT_EQ(line.ReadChar(), -1);

  std::string toCaller = "hello\n\x1b[1;33;40m" + std::string(3000, '\xdb');
  EXPECT_TRUE(line.Send(toCaller));
  line.Flush();
  EXPECT_EQ(pty.ReadMaster(toCaller.size()), toCaller);
}

TEST_F(SerialLineTest, CarrierCountsAsPresentWhenTheModemLinesCannotBeRead) {
  int bits = 0;
  ASSERT_NE(ioctl(observer, TIOCMGET, &bits), 0) << "a pseudo-terminal was expected to have no modem lines";
  ASSERT_TRUE(line.Open(port3));
  EXPECT_FALSE(line.CarrierGone());
  auto* serial = dynamic_cast<SerialBackend*>(line.backend());
  ASSERT_NE(serial, nullptr);
  EXPECT_FALSE(serial->modemLinesAvailable());
  line.SetDtr(false);  // nothing to drop; must not fail the line
  line.Refresh();
  EXPECT_FALSE(line.CarrierGone());
  EXPECT_TRUE(line.IsOpen());
}

TEST_F(SerialLineTest, FarEndClosingIsTheCarrierGone) {
  ASSERT_TRUE(line.Open(port3));
  pty.WriteMaster("x");
  EXPECT_EQ(Receive(1), "x");
  pty.CloseMaster();
  EXPECT_TRUE(line.CarrierGone());
  EXPECT_EQ(line.ReadChar(), -1);
  EXPECT_FALSE(line.Send("anyone?"));
}

TEST_F(SerialLineTest, PurgeDiscardsWhatWasReceived) {
  ASSERT_TRUE(line.Open(port3));
  pty.WriteMaster("old");
  EXPECT_EQ(Receive(1), "o");
  line.PurgeInput();
  EXPECT_FALSE(line.CharsWaiting());
  pty.WriteMaster("n");
  EXPECT_EQ(Receive(1), "n");
}

TEST_F(SerialLineTest, RefreshReappliesTheSettingsWithoutClosing) {
  ASSERT_TRUE(line.Open(port3));
  // Someone else cooks the device behind the door's back.
  termios cooked = SettingsOf(observer);
  cooked.c_lflag |= ICANON | ECHO;
  ASSERT_EQ(tcsetattr(observer, TCSANOW, &cooked), 0);
  line.Refresh();
  EXPECT_TRUE(line.IsOpen());
  EXPECT_EQ(SettingsOf(observer).c_lflag & (ICANON | ECHO), 0u);
  pty.WriteMaster("k");
  EXPECT_EQ(Receive(1), "k");
}

// The BBS left the device open and names its descriptor: the door takes it as
// it is, sets it up like a port it opened itself, and leaves it open at the end.
TEST_F(SerialLineTest, AnInheritedDescriptorIsAdoptedAndLeftOpen) {
  const int inherited = pty.OpenSlave();
  ASSERT_GE(inherited, 0);
  LineOpenRequest request = RequestFor(LineKind::InheritedSerial);
  request.handle = inherited;
  ASSERT_TRUE(line.Open(request)) << line.OpenFailure();
  EXPECT_EQ(line.backend()->readFd(), inherited);
  termios t = SettingsOf(observer);
  EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), 0u);
  EXPECT_EQ(t.c_cflag & HUPCL, 0u);
  EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B2400));
  EXPECT_NE(fcntl(inherited, F_GETFD) & FD_CLOEXEC, 0);

  pty.WriteMaster("y\r");
  EXPECT_EQ(Receive(2), "y\r");
  EXPECT_TRUE(line.Send("ok\xdb"));
  line.Flush();
  EXPECT_EQ(pty.ReadMaster(3), "ok\xdb");
  // A pseudo-terminal has no modem lines: the carrier counts as present.
  EXPECT_FALSE(line.CarrierGone());

  line.Close();
  EXPECT_NE(fcntl(inherited, F_GETFD), -1) << "the BBS's descriptor was closed";
  EXPECT_NE(SettingsOf(observer).c_lflag & ICANON, 0u);
}

TEST(SerialLine, AnInheritedDescriptorThatIsNoTerminalIsRefusedUntouched) {
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  const int closed = dup(pipeFds[0]);
  ASSERT_GE(closed, 0);
  close(closed);
  struct Case {
    const char* what;
    std::intptr_t handle;
    const char* reason;
  };
  const std::string pipeReason = "handle " + std::to_string(pipeFds[0]) + ": not a terminal device";
  const std::string closedReason = "handle " + std::to_string(closed) + " is not open";
  const Case cases[] = {{"a pipe", pipeFds[0], pipeReason.c_str()},
                        {"a closed descriptor", closed, closedReason.c_str()},
                        {"a negative handle", -1, "handle -1 is not open"}};
  fake::FakeEnvironment environment;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PosixLine line(environment);
    LineOpenRequest request = RequestFor(LineKind::InheritedSerial);
    request.handle = c.handle;
    EXPECT_FALSE(line.Open(request));
    EXPECT_EQ(line.OpenFailure(), c.reason);
    EXPECT_FALSE(line.IsOpen());
  }
  // The pipe is still open and works: nothing was closed or changed.
  EXPECT_EQ(fcntl(pipeFds[0], F_GETFD) & FD_CLOEXEC, 0);
  ASSERT_EQ(write(pipeFds[1], "z", 1), 1);
  char c = 0;
  EXPECT_EQ(read(pipeFds[0], &c, 1), 1);
  close(pipeFds[0]);
  close(pipeFds[1]);
}

TEST(SerialLine, PortMeansTtySUnlessTheEnvironmentMapsIt) {
  fake::FakeEnvironment environment;
  environment.variables["VELMORATHANE_PORT2"] = "/dev/ttyUSB0";
  environment.variables["VELMORATHANE_PORT4"] = "";
  struct Case {
    int port;
    const char* device;
  };
  const Case cases[] = {{1, "/dev/ttyS0"}, {2, "/dev/ttyUSB0"}, {4, "/dev/ttyS3"}, {15, "/dev/ttyS14"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.port);
    EXPECT_EQ(SerialBackend::DevicePath(c.port, environment), c.device);
  }
}

TEST(SerialLine, OpenFailsForNoPortAMissingDeviceAndAPlainFile) {
  fake::FakeEnvironment environment;
  environment.variables["VELMORATHANE_PORT1"] = "/nonexistent/ttyX";
  environment.variables["VELMORATHANE_PORT2"] = "/dev/null";
  struct Case {
    const char* what;
    int port;
    const char* reason;  // names the device and why
  };
  const Case cases[] = {{"port 0", 0, "serial port 0: no such port"},
                        {"missing device", 1, "/nonexistent/ttyX: No such file or directory"},
                        {"not a terminal", 2, "/dev/null: not a terminal device"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PosixLine line(environment);
    EXPECT_FALSE(line.Open(RequestFor(LineKind::SerialPort, c.port)));
    EXPECT_EQ(line.OpenFailure(), c.reason);
    EXPECT_FALSE(line.IsOpen());
    EXPECT_FALSE(line.CarrierGone());
    EXPECT_FALSE(line.Send("x"));
  }
}

// tcsetattr reports success when any setting was taken; a pseudo-terminal
// always keeps eight data bits, so five do not hold.
TEST(HeldSettings, SettingsThatDoNotHoldAreAFailureAndPutBack) {
  PtyPair pty;
  ASSERT_TRUE(pty.ok());
  const int fd = pty.OpenSlave();
  ASSERT_GE(fd, 0);
  const termios before = SettingsOf(fd);
  termios fiveBits = before;
  fiveBits.c_cflag = (fiveBits.c_cflag & ~static_cast<tcflag_t>(CSIZE)) | CS5;
  fiveBits.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  HeldSettings held;
  EXPECT_FALSE(held.Apply(fd, fiveBits));
  EXPECT_EQ(held.failure(), "it did not take all of its settings");
  EXPECT_FALSE(held.held());
  EXPECT_EQ(SettingsOf(fd).c_lflag, before.c_lflag) << "what was taken is put back";

  termios raw = before;
  MakeRaw(raw, true);
  EXPECT_TRUE(held.Apply(fd, raw));
  EXPECT_EQ(held.failure(), "");
  held.Restore();
}

}  // namespace
}  // namespace platform::posix
