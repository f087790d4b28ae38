// The Windows line over pipes as the standard handles, waited on by the
// Windows waiter, and its serial ports refused. Its sockets keep the contract
// every system keeps (line_contract_test.cpp).
#include "platform/win32/win32_line.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/fake/fake_platform.h"
#include "platform/win32/win32_waiter.h"

namespace {

using platform::LineKind;
using platform::LineOpenRequest;
using platform::win32::Win32Line;
using platform::win32::Win32Waiter;

constexpr int kWaitMs = 20000;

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
  waiter_.WaitForInput(0);  // what was gathered leaves as the door waits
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
  EXPECT_EQ(line.OpenFailure(), "\\\\.\\COM15: No such file or directory");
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
