// The Windows line over a loopback socket (inherited by handle, or connected
// back) and over pipes as the standard handles, waited on by the Windows waiter.
#include "platform/win32/win32_line.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/fake/fake_platform.h"
#include "platform/win32/win32_line_probe.h"
#include "platform/win32/win32_waiter.h"
#include "remote_caller.h"

namespace {

using platform::LineKind;
using platform::LineOpenRequest;
using platform::win32::Win32Line;
using platform::win32::Win32Waiter;

constexpr int kWaitMs = 20000;

std::string ReadSome(SOCKET s, std::size_t atLeast) {
  std::string got;
  while (got.size() < atLeast) {
    fd_set ready;
    FD_ZERO(&ready);
    FD_SET(s, &ready);
    timeval wait{kWaitMs / 1000, 0};
    if (::select(0, &ready, nullptr, nullptr, &wait) != 1) break;
    char buffer[1024];
    int n = ::recv(s, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    got.append(buffer, static_cast<std::size_t>(n));
  }
  return got;
}

void SendAll(SOCKET s, const std::string& bytes) {
  ASSERT_EQ(::send(s, bytes.data(), static_cast<int>(bytes.size()), 0), static_cast<int>(bytes.size()));
}

// Reads what the line has until `count` bytes came, waiting in the waiter.
std::string Take(Win32Line& line, Win32Waiter& waiter, std::size_t count) {
  std::string got;
  const ULONGLONG deadline = ::GetTickCount64() + kWaitMs;
  while (got.size() < count && ::GetTickCount64() < deadline && !line.CarrierGone()) {
    waiter.WaitForInput(1000);
    while (line.CharsWaiting()) got += static_cast<char>(line.ReadChar());
  }
  return got;
}

LineOpenRequest Inherited(SOCKET s, bool telnet = false) {
  LineOpenRequest request = platform::RequestFor(LineKind::InheritedSocket);
  request.handle = static_cast<std::intptr_t>(s);
  request.telnet = telnet;
  return request;
}

class Win32SocketLine : public ::testing::Test {
 protected:
  platform::fake::FakeEnvironment environment_;
  win32test::LoopbackPair pair_;
  Win32Line line_{environment_};
  Win32Waiter waiter_{{&line_}};
};

TEST_F(Win32SocketLine, InheritedSocketCarriesBytesBothWaysAndStaysOpenForTheBbs) {
  ASSERT_NE(pair_.bbs, INVALID_SOCKET);
  ASSERT_TRUE(platform::win32::Win32LineProbe().IsConnectedStreamSocket(static_cast<std::intptr_t>(pair_.bbs)));
  ASSERT_TRUE(line_.Open(Inherited(pair_.bbs)));
  ASSERT_TRUE(line_.Send("Hello \xdb\xff"));
  EXPECT_EQ(ReadSome(pair_.caller, 8), "Hello \xdb\xff");
  SendAll(pair_.caller, "yes\r\xff");
  EXPECT_EQ(Take(line_, waiter_, 5), "yes\r\xff");
  EXPECT_FALSE(line_.CarrierGone());
  line_.Close();
  // The BBS's socket is still its own, open and usable.
  SendAll(pair_.bbs, "after");
  EXPECT_EQ(ReadSome(pair_.caller, 5), "after");
}

TEST_F(Win32SocketLine, APeerThatClosesIsALostCarrierAndWakesTheWaiter) {
  ASSERT_TRUE(line_.Open(Inherited(pair_.bbs)));
  ::closesocket(pair_.TakeCaller());
  const ULONGLONG before = ::GetTickCount64();
  waiter_.WaitForInput(kWaitMs);
  EXPECT_LT(::GetTickCount64() - before, static_cast<ULONGLONG>(kWaitMs));
  EXPECT_FALSE(line_.CharsWaiting());
  EXPECT_TRUE(line_.CarrierGone());
  EXPECT_FALSE(line_.Send("anyone?"));
}

TEST_F(Win32SocketLine, RawTelnetIsFilteredBothWays) {
  ASSERT_TRUE(line_.Open(Inherited(pair_.bbs, true)));
  const std::string opening = ReadSome(pair_.caller, 3);
  ASSERT_FALSE(opening.empty());
  EXPECT_EQ(static_cast<unsigned char>(opening[0]), 0xFF);  // the door offers its options
  ASSERT_TRUE(line_.Send("x\xffy"));
  std::string sent = ReadSome(pair_.caller, 4);
  EXPECT_NE(sent.find("x\xff\xffy"), std::string::npos);
  // A command is taken out, IAC IAC is one 0xFF, CR NUL is CR.
  SendAll(pair_.caller, std::string("a\xff\xf1" "b\xff\xff" "c\r\0", 9));
  EXPECT_EQ(Take(line_, waiter_, 5), "ab\xff" "c\r");
}

TEST_F(Win32SocketLine, AHandleThatIsNoConnectedSocketIsRefused) {
  win32test::LoopbackListener listening;
  platform::win32::Win32LineProbe probe;
  EXPECT_FALSE(probe.IsConnectedStreamSocket(static_cast<std::intptr_t>(listening.socket)));
  HANDLE file = ::CreateFileA("NUL", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_FALSE(probe.IsConnectedStreamSocket(reinterpret_cast<std::intptr_t>(file)));
  EXPECT_FALSE(line_.Open(Inherited(reinterpret_cast<SOCKET>(file))));
  EXPECT_NE(line_.OpenFailure(), "");
  ::CloseHandle(file);
  EXPECT_FALSE(probe.IsConnectedStreamSocket(-1));
}

TEST(Win32ConnectBack, ReachesTheBbsListenerAndCarriesBytes) {
  platform::fake::FakeEnvironment environment;
  win32test::LoopbackListener listener;
  Win32Line line(environment);
  Win32Waiter waiter({&line});
  LineOpenRequest request = platform::RequestFor(LineKind::ConnectTcp);
  request.host = "127.0.0.1";
  request.tcpPort = listener.port;
  ASSERT_TRUE(line.Open(request)) << line.OpenFailure();
  SOCKET bbs = listener.Accept(kWaitMs);
  ASSERT_NE(bbs, INVALID_SOCKET);
  ASSERT_TRUE(line.Send("title"));
  EXPECT_EQ(ReadSome(bbs, 5), "title");
  SendAll(bbs, "k");
  EXPECT_EQ(Take(line, waiter, 1), "k");
  ::closesocket(bbs);
}

TEST(Win32ConnectBack, NobodyListeningFailsWithinTheBoundAndSaysWhy) {
  platform::fake::FakeEnvironment environment;
  int port = 0;
  {
    win32test::LoopbackListener closed;  // a port that was just free
    port = closed.port;
  }
  Win32Line line(environment);
  LineOpenRequest request = platform::RequestFor(LineKind::ConnectTcp);
  request.host = "127.0.0.1";
  request.tcpPort = port;
  const ULONGLONG before = ::GetTickCount64();
  EXPECT_FALSE(line.Open(request));
  EXPECT_LT(::GetTickCount64() - before, 30000u);
  EXPECT_NE(line.OpenFailure().find(std::to_string(port)), std::string::npos) << line.OpenFailure();
}

// The standard handles are pipes, as Synchronet's Standard I/O gives them.
class Win32PipeLine : public ::testing::Test {
 protected:
  Win32PipeLine() {
    ::CreatePipe(&doorIn_, &callerOut_, nullptr, 0);
    ::CreatePipe(&callerIn_, &doorOut_, nullptr, 0);
    savedIn_ = ::GetStdHandle(STD_INPUT_HANDLE);
    savedOut_ = ::GetStdHandle(STD_OUTPUT_HANDLE);
    ::SetStdHandle(STD_INPUT_HANDLE, doorIn_);
    ::SetStdHandle(STD_OUTPUT_HANDLE, doorOut_);
  }
  ~Win32PipeLine() override {
    line_.Close();
    ::SetStdHandle(STD_INPUT_HANDLE, savedIn_);
    ::SetStdHandle(STD_OUTPUT_HANDLE, savedOut_);
    for (HANDLE h : {doorIn_, doorOut_, callerIn_, callerOut_}) {
      if (h != nullptr) ::CloseHandle(h);
    }
  }
  void CallerSends(const std::string& bytes) {
    DWORD written = 0;
    ASSERT_TRUE(::WriteFile(callerOut_, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
  }
  std::string CallerReads() {
    char buffer[256];
    DWORD got = 0;
    if (!::ReadFile(callerIn_, buffer, sizeof buffer, &got, nullptr)) return {};
    return std::string(buffer, got);
  }

  HANDLE doorIn_ = nullptr, callerOut_ = nullptr, callerIn_ = nullptr, doorOut_ = nullptr;
  HANDLE savedIn_ = nullptr, savedOut_ = nullptr;
  platform::fake::FakeEnvironment environment_;
  Win32Line line_{environment_};
  Win32Waiter waiter_{{&line_}};
};

TEST_F(Win32PipeLine, BytesFlowBothWaysAndEachCrLfIsOneCr) {
  ASSERT_TRUE(line_.Open(platform::RequestFor(LineKind::StandardHandles)));
  ASSERT_TRUE(line_.Send("Question 1?\r\n"));
  EXPECT_EQ(CallerReads(), "Question 1?\r\n");
  CallerSends("Paris\r\n");
  CallerSends("y\r");
  CallerSends("\n");
  EXPECT_EQ(Take(line_, waiter_, 7), "Paris\ry\r");
  EXPECT_FALSE(line_.CarrierGone());
}

TEST_F(Win32PipeLine, ABrokenPipeIsALostCarrierAndWakesTheWaiter) {
  ASSERT_TRUE(line_.Open(platform::RequestFor(LineKind::StandardHandles)));
  CallerSends("last");
  ::CloseHandle(callerOut_);
  callerOut_ = nullptr;
  EXPECT_EQ(Take(line_, waiter_, 4), "last");  // what came before the end is read first
  const ULONGLONG before = ::GetTickCount64();
  waiter_.WaitForInput(kWaitMs);
  EXPECT_LT(::GetTickCount64() - before, static_cast<ULONGLONG>(kWaitMs));
  EXPECT_FALSE(line_.CharsWaiting());
  EXPECT_TRUE(line_.CarrierGone());
}

// The BBS stops reading its end of the pipe: the write that cannot finish is
// given up after the stall limit and the line counts as gone; nothing more is sent.
TEST_F(Win32PipeLine, AWriteNobodyReadsEndsAtTheStallLimitAsALostCarrier) {
  ASSERT_TRUE(line_.Open(platform::RequestFor(LineKind::StandardHandles)));
  constexpr std::int64_t kLimitMs = 300;
  line_.SetStallLimitMs(kLimitMs);
  const std::string screen(1 << 20, '\xdb');  // far more than a pipe holds
  const ULONGLONG before = ::GetTickCount64();
  EXPECT_FALSE(line_.Send(screen));
  const ULONGLONG took = ::GetTickCount64() - before;
  EXPECT_GE(took, static_cast<ULONGLONG>(kLimitMs - 50));
  EXPECT_LT(took, static_cast<ULONGLONG>(kWaitMs));
  EXPECT_TRUE(line_.CarrierGone());
  const ULONGLONG again = ::GetTickCount64();
  EXPECT_FALSE(line_.Send("more"));
  EXPECT_LT(::GetTickCount64() - again, static_cast<ULONGLONG>(kLimitMs));
}

TEST(Win32SerialLine, APortThatDoesNotExistIsRefusedByName) {
  platform::fake::FakeEnvironment environment;
  Win32Line line(environment);
  EXPECT_FALSE(line.Open(platform::RequestFor(LineKind::SerialPort, 15)));
  EXPECT_NE(line.OpenFailure().find("COM15"), std::string::npos) << line.OpenFailure();
}

// A handle the BBS names as its serial line but which is no comm device: a
// file, a pipe, a character device that is not a port, no handle at all. Each
// is refused by handle and left open and unchanged.
TEST(Win32SerialLine, AnInheritedHandleThatIsNoCommDeviceIsRefusedUntouched) {
  char folder[MAX_PATH];
  char path[MAX_PATH];
  ASSERT_NE(::GetTempPathA(sizeof folder, folder), 0u);
  ASSERT_NE(::GetTempFileNameA(folder, "lnt", 0, path), 0u);
  HANDLE file = ::CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  HANDLE pipeRead = nullptr;
  HANDLE pipeWrite = nullptr;
  ASSERT_TRUE(::CreatePipe(&pipeRead, &pipeWrite, nullptr, 0));
  HANDLE nul = ::CreateFileA("NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
  ASSERT_NE(nul, INVALID_HANDLE_VALUE);
  struct Case {
    const char* what;
    HANDLE handle;
  };
  const Case cases[] = {{"a file", file}, {"a pipe", pipeRead}, {"the NUL device", nul}, {"no handle", nullptr}};
  platform::fake::FakeEnvironment environment;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Win32Line line(environment);
    LineOpenRequest request = platform::RequestFor(LineKind::InheritedSerial);
    request.handle = reinterpret_cast<std::intptr_t>(c.handle);
    EXPECT_FALSE(line.Open(request));
    EXPECT_EQ(line.OpenFailure(), "handle " + std::to_string(request.handle) + " is not a serial port");
    EXPECT_FALSE(line.IsOpen());
  }
  // Nothing was closed: the file and the pipe still take bytes.
  DWORD written = 0;
  EXPECT_TRUE(::WriteFile(file, "x", 1, &written, nullptr));
  EXPECT_TRUE(::WriteFile(pipeWrite, "y", 1, &written, nullptr));
  char got = 0;
  DWORD read = 0;
  EXPECT_TRUE(::ReadFile(pipeRead, &got, 1, &read, nullptr));
  EXPECT_EQ(got, 'y');
  for (HANDLE h : {file, pipeRead, pipeWrite, nul}) ::CloseHandle(h);
}

}  // namespace
