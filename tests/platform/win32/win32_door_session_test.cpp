// The door's start-up and a session through the Windows line in this process:
// the test is the BBS, which accepted a loopback connection and names the
// accepted socket's handle in DOOR32.SYS. (Under Wine a socket handle inherited
// through CreateProcess is no socket in the child, so the inherited socket is
// tried here, in one process; the launcher program does it across processes on
// a real Windows machine.)
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "app/run_door.h"
#include "caller_play.h"
#include "door_directory.h"
#include "platform/local_console.h"
#include "platform/platform.h"
#include "platform/win32/win32_clock.h"
#include "platform/win32/win32_environment.h"
#include "platform/win32/win32_keyboard.h"
#include "platform/win32/win32_line.h"
#include "platform/win32/win32_line_probe.h"
#include "platform/win32/win32_shell.h"
#include "platform/win32/win32_waiter.h"

namespace {

namespace win32 = platform::win32;

// The Windows platform without a console, as a door started detached has it.
struct HeadlessWindowsPlatform {
  explicit HeadlessWindowsPlatform(const std::vector<const char*>& argv)
      : environment(static_cast<int>(argv.size()), argv.data()) {}
  win32::Win32Clock clock;
  platform::LocalConsole console;
  win32::Win32Keyboard keyboard{nullptr};
  win32::Win32Environment environment;
  win32::Win32Line line{environment};
  win32::Win32Waiter waiter{{&line, &keyboard}};
  win32::Win32Shell shell{nullptr, nullptr, console, environment};
  win32::Win32LineProbe lineProbe;
  platform::Platform platform{clock, console, keyboard, line, waiter, shell, environment, lineProbe};
};

TEST(Win32DoorSession, ACallerOnTheSocketNamedInDoor32SysPlaysAndHangsUp) {
  win32test::LoopbackPair pair;
  ASSERT_NE(pair.bbs, INVALID_SOCKET);
  const std::string door32 = win32test::Door32Sys(static_cast<std::intptr_t>(pair.bbs));
  win32test::DoorDirectory door("DOOR32.SYS", door32);
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(door.dir.path());

  HeadlessWindowsPlatform windows({"velmorathane", "DOOR.CFG"});
  int exitCode = -1;
  std::thread run([&] { exitCode = app::RunDoor(windows.platform); });
  {
    auto caller = win32test::RemoteCaller::OnSocket(pair.TakeCaller());
    win32test::PlayOneQuestion(*caller, "\r");
    const ULONGLONG hungUp = ::GetTickCount64();
    caller->HangUp();
    // The door ends on its own; the join below waits for it.
    run.join();
    EXPECT_LT(::GetTickCount64() - hungUp, 5000u) << "the door took too long to notice the hang-up";
  }
  std::filesystem::current_path(previous);
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(door.dir.Read("DOOR32.SYS"), door32);  // the BBS never reads it back: left untouched
  EXPECT_FALSE(std::filesystem::exists(door.dir.path() / "LNTROV.ERR"));
  EXPECT_TRUE(std::filesystem::exists(door.dir.path() / "data" / "PLAYERS.DAT"));
}

TEST(Win32DoorSession, ADoor32SysHandleThatIsNoSocketEndsTheStartUpWithOneLineInTheLog) {
  win32test::DoorDirectory door("DOOR32.SYS", win32test::Door32Sys(4242));
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(door.dir.path());
  HeadlessWindowsPlatform windows({"velmorathane", "DOOR.CFG", "/SOCKET"});
  const int exitCode = app::RunDoor(windows.platform);
  std::filesystem::current_path(previous);
  EXPECT_EQ(exitCode, 1);
  const std::string log = door.dir.Read("LNTROV.ERR");
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
  EXPECT_EQ(door.dir.Read("DOOR32.SYS"), win32test::Door32Sys(4242));
}

// EleBBS's serial form: comm type 1 and the port's handle. Here the handle is
// a file's (Wine has no serial port to give), which the door must refuse.
TEST(Win32DoorSession, ADoor32SysSerialHandleThatIsNoCommDeviceEndsTheStartUpWithOneLineInTheLog) {
  win32test::DoorDirectory door("DOOR32.SYS", "");
  HANDLE file = ::CreateFileW((door.dir.path() / "NOT-A-PORT").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                              CREATE_ALWAYS, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  std::string door32 = win32test::Door32Sys(reinterpret_cast<std::intptr_t>(file), "EleBBS 5.1");
  door32[0] = '1';
  door.dir.Write("DOOR32.SYS", door32);
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(door.dir.path());
  HeadlessWindowsPlatform windows({"velmorathane", "DOOR.CFG"});
  const int exitCode = app::RunDoor(windows.platform);
  std::filesystem::current_path(previous);
  EXPECT_EQ(exitCode, 1);
  const std::string log = door.dir.Read("LNTROV.ERR");
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
  EXPECT_EQ(door.dir.Read("DOOR32.SYS"), door32);
  DWORD written = 0;
  EXPECT_TRUE(::WriteFile(file, "x", 1, &written, nullptr)) << "the BBS's handle was closed";
  ::CloseHandle(file);
}

TEST(Win32DoorSession, ADropFileNamingACOMPortThatDoesNotExistEndsTheStartUpWithOneLineInTheLog) {
  std::string doorSys = "COM9:\r\n19200\r\n";
  for (int line = 3; line <= 52; ++line) doorSys += "\r\n";
  win32test::DoorDirectory door("DOOR.SYS", doorSys);
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(door.dir.path());
  HeadlessWindowsPlatform windows({"velmorathane", "DOOR.CFG"});
  const int exitCode = app::RunDoor(windows.platform);
  std::filesystem::current_path(previous);
  EXPECT_EQ(exitCode, 1);
  const std::string log = door.dir.Read("LNTROV.ERR");
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
  EXPECT_EQ(door.dir.Read("DOOR.SYS"), doorSys);  // nothing written over
}

}  // namespace
