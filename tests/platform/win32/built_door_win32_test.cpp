// The built velmorathane.exe as a Windows BBS runs it, under Wine: connecting
// back to the BBS (/CONNECT) at a listener the test owns, and with pipes as its
// standard handles (/FD, each CR sent as CR LF as Synchronet's Standard I/O
// does). Each time a caller plays (over /CONNECT a whole day), hangs up, and the door ends with the drop
// file written back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "caller_play.h"
#include "door_directory.h"
#include "process_runner.h"

namespace {

std::string DoorProgram() { return win32test::ProgramDirectory() + "\\..\\src\\app\\velmorathane.exe"; }

std::string FixtureDoorSys() {
  std::ifstream in(std::string(VELMORATHANE_SOURCE_DIR) + "/tests/fixtures/dropfiles/DOOR.SYS", std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The reader turns line 17's 12/31/95 into 12-31-95; only the writer puts it on disk.
bool DropFileWrittenBack(const testsupport::TempDir& dir) {
  return dir.Read("DOOR.SYS").find("\r\n12-31-95\r\n") != std::string::npos;
}

TEST(BuiltDoorOnWindows, ConnectsBackToTheBbsAndACallerPlaysADayAndHangsUp) {
  ASSERT_TRUE(std::filesystem::exists(DoorProgram())) << DoorProgram();
  win32test::DoorDirectory door("DOOR.SYS", FixtureDoorSys());
  win32test::LoopbackListener bbs;
  win32test::ChildProcess process(DoorProgram(), {"DOOR.CFG", "/CONNECT=127.0.0.1:" + std::to_string(bbs.port)},
                                  door.dir.path().string());
  ASSERT_TRUE(process.started());
  SOCKET accepted = bbs.Accept(win32test::kSessionWaitMs);
  ASSERT_NE(accepted, INVALID_SOCKET) << "the door did not connect back";
  auto caller = win32test::RemoteCaller::OnSocket(accepted);
  ASSERT_NO_FATAL_FAILURE(win32test::PlayADay(*caller, "\r"));
  caller->HangUp();
  ASSERT_TRUE(process.Wait(win32test::kSessionWaitMs)) << "the door did not end after the hang-up";
  EXPECT_EQ(process.exitCode(), 0);
  EXPECT_TRUE(DropFileWrittenBack(door.dir));
  EXPECT_FALSE(std::filesystem::exists(door.dir.path() / "LNTROV.ERR"));
  // Ten right answers at the first level, saved with the caller's record.
  const std::string players = door.dir.Read("data/PLAYERS.DAT");
  ASSERT_GE(players.size(), 37u);
  EXPECT_NE(players.find("10500"), std::string::npos) << players.substr(0, 80);
}

TEST(BuiltDoorOnWindows, ServesACallerOnPipesAsStandardHandles) {
  win32test::DoorDirectory door("DOOR.SYS", FixtureDoorSys());
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE doorIn = nullptr, callerOut = nullptr, callerIn = nullptr, doorOut = nullptr;
  ASSERT_TRUE(::CreatePipe(&doorIn, &callerOut, &inheritable, 0));
  ASSERT_TRUE(::CreatePipe(&callerIn, &doorOut, &inheritable, 0));
  ::SetHandleInformation(callerOut, HANDLE_FLAG_INHERIT, 0);
  ::SetHandleInformation(callerIn, HANDLE_FLAG_INHERIT, 0);
  win32test::ChildProcess process(DoorProgram(), {"DOOR.CFG", "/FD"}, door.dir.path().string(), doorIn, doorOut);
  ::CloseHandle(doorIn);
  ::CloseHandle(doorOut);
  ASSERT_TRUE(process.started());
  {
    auto caller = win32test::RemoteCaller::OnPipes(callerIn, callerOut);
    win32test::PlayOneQuestion(*caller, "\r\n");
    caller->HangUp();
    ASSERT_TRUE(process.Wait(win32test::kSessionWaitMs)) << "the door did not end after the hang-up";
  }
  EXPECT_EQ(process.exitCode(), 0);
  EXPECT_TRUE(DropFileWrittenBack(door.dir));
  EXPECT_FALSE(std::filesystem::exists(door.dir.path() / "LNTROV.ERR"));
}

}  // namespace
