// File access on Windows: the atomic replace, and the locks between two nodes
// that are two processes sharing one PLAYERS.DAT.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "platform/files.h"
#include "platform/win32/windows_headers.h"
#include "process_runner.h"
#include "support/door_fixture.h"

namespace {

// What the directory holds besides the names the test made.
std::size_t EntriesIn(const std::filesystem::path& dir) {
  std::size_t n = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    (void)entry;
    ++n;
  }
  return n;
}

TEST(Win32Files, ReplaceSwapsTheWholeFileAndLeavesNoTemporaryFile) {
  testsupport::TempDir dir;
  dir.Write("Players.Dat", std::string(500, 'o'));
  // Named in another case and with forward slashes mixed into a drive-letter path.
  const std::string path = dir.path().string() + "/PLAYERS.DAT";
  platform::ReplaceFile(path, "new bytes");
  EXPECT_EQ(dir.Read("Players.Dat"), "new bytes");
  EXPECT_TRUE(dir.HasEntryNamed("Players.Dat"));  // the name keeps its case
  EXPECT_EQ(EntriesIn(dir.path()), 1u);
}

// Windows cannot rename over a file another process holds open; a node that
// reads a data file holds it only for the moment of the read, and the replace
// waits that out.
TEST(Win32Files, ReplaceWaitsOutAReaderThatLetsGoSoon) {
  testsupport::TempDir dir;
  const std::string path = dir.Write("KINGS.DAT", "old");
  auto reader = std::make_unique<platform::LockedFile>(path, platform::LockedFile::Lock::Shared, false);
  EXPECT_EQ(reader->ReadAll(), "old");  // the lock leaves the data readable
  std::thread letGo([&] {
    ::Sleep(100);
    reader.reset();
  });
  platform::ReplaceFile(path, "replaced");
  letGo.join();
  EXPECT_EQ(platform::ReadFile(path), "replaced");
}

TEST(Win32Files, AFailedReplaceLeavesNothingBehind) {
  testsupport::TempDir dir;
  try {
    platform::ReplaceFile(dir.File("NODIR\\SETUP.DAT"), "x");
    FAIL() << "no fault";
  } catch (const platform::FileError& error) {
    EXPECT_EQ(error.error(), ENOENT);
  }
  EXPECT_EQ(EntriesIn(dir.path()), 0u);
}

TEST(Win32Files, ReplaceRemovesTemporariesLeftBehindLongAgoAndKeepsFreshOnes) {
  testsupport::TempDir dir;
  const std::string stale = dir.Write(".PLAYERS.DAT.lintrove-tmp-a1b2c3", "killed mid-write");
  const std::string fresh = dir.Write(".PLAYERS.DAT.lintrove-tmp-d4e5f6", "being written now");
  const std::string unrelated = dir.Write(".PLAYERS.DAT.lintrove-tmp-toolong", "not ours");
  HANDLE h = ::CreateFileA(stale.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  FILETIME now{};
  ::GetSystemTimeAsFileTime(&now);
  ULARGE_INTEGER old{};
  old.LowPart = now.dwLowDateTime;
  old.HighPart = now.dwHighDateTime;
  old.QuadPart -= static_cast<ULONGLONG>(platform::kStaleTemporarySeconds + 60) * 10000000ull;
  FILETIME then{old.LowPart, old.HighPart};
  ASSERT_TRUE(::SetFileTime(h, nullptr, nullptr, &then));
  ::CloseHandle(h);
  platform::ReplaceFile(dir.File("PLAYERS.DAT"), "new");
  EXPECT_FALSE(std::filesystem::exists(stale));
  EXPECT_TRUE(std::filesystem::exists(fresh));
  EXPECT_TRUE(std::filesystem::exists(unrelated));
  EXPECT_EQ(dir.Read("PLAYERS.DAT"), "new");
}

// A device name where a drop file or a data file should be (NUL, CON, a COM
// port: names Windows opens in any folder) is refused at once, never read
// from. (CON may not open at all where there is no console: refused either way.)
TEST(Win32Files, ADeviceInPlaceOfAFileIsRefused) {
  try {
    platform::ReadFileRange("NUL", 0, 1024);
    ADD_FAILURE() << "NUL was read";
  } catch (const platform::FileError& error) {
    EXPECT_EQ(error.error(), platform::kNotRegularFileError);
    EXPECT_EQ(error.reason(), "not a regular file (a device)");
  }
  for (const char* name : {"NUL", "CON"}) {
    SCOPED_TRACE(name);
    EXPECT_THROW(platform::ReadFile(name), platform::FileError);
    EXPECT_THROW(platform::LockedFile(name, platform::LockedFile::Lock::Shared, false), platform::FileError);
  }
}

TEST(Win32Files, WindowsErrorsReadAsTheirErrnoValues) {
  testsupport::TempDir dir;
  std::filesystem::create_directory(dir.path() / "SUBDIR");
  struct Case {
    const char* what;
    std::string path;
    int error;
  };
  const Case cases[] = {
      {"a missing file", dir.File("ABSENT.DAT"), ENOENT},
      {"a missing directory", dir.File("NODIR\\ABSENT.DAT"), ENOENT},
      {"a directory", dir.File("SUBDIR"), EISDIR},
      {"a name too long", dir.File(std::string(300, 'N')), ENAMETOOLONG},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      platform::ReadFile(c.path);
      ADD_FAILURE() << "no fault";
    } catch (const platform::FileError& error) {
      EXPECT_EQ(error.error(), c.error) << error.what();
    }
  }
}

class TwoNodes : public ::testing::Test {
 protected:
  std::string Node() const { return win32test::ProgramDirectory() + "\\file_lock_node.exe"; }
  testsupport::TempDir dir;
  std::string players = dir.File("PLAYERS.DAT");
};

TEST_F(TwoNodes, ReadModifyWriteCyclesOfTwoProcessesNeverLoseAWrite) {
  constexpr int kTimes = 300;
  win32test::ChildProcess north(Node(), {players, std::to_string(kTimes)});
  win32test::ChildProcess south(Node(), {players, std::to_string(kTimes)});
  ASSERT_TRUE(north.started());
  ASSERT_TRUE(south.started());
  ASSERT_TRUE(north.Wait(120000));
  ASSERT_TRUE(south.Wait(120000));
  EXPECT_EQ(north.exitCode(), 0);
  EXPECT_EQ(south.exitCode(), 0);
  EXPECT_EQ(platform::ReadFile(players), "0000000" + std::to_string(2 * kTimes));
}

TEST_F(TwoNodes, AnExclusiveLockHoldsTheOtherProcessOffUntilItIsReleased) {
  auto held = std::make_unique<platform::LockedFile>(players, platform::LockedFile::Lock::Exclusive, true);
  held->WriteAt(0, "0000000041");
  win32test::ChildProcess other(Node(), {players, "1"});
  ASSERT_TRUE(other.started());
  EXPECT_FALSE(other.Wait(1000));  // still waiting for the lock
  EXPECT_EQ(held->ReadAll(), "0000000041");
  held.reset();
  ASSERT_TRUE(other.Wait(60000));
  EXPECT_EQ(other.exitCode(), 0);
  EXPECT_EQ(platform::ReadFile(players), "0000000042");
}

TEST_F(TwoNodes, ReplaceUnderTheLockKeepsTheOtherProcessOffUntilItIsReleased) {
  auto held = std::make_unique<platform::LockedFile>(players, platform::LockedFile::Lock::Exclusive, true);
  held->WriteAt(0, "0000000001 and a tail that the replacement drops");
  win32test::ChildProcess other(Node(), {players, "1"});
  ASSERT_TRUE(other.started());
  held->Replace("0000000099");
  EXPECT_FALSE(other.Wait(1000));  // still waiting for the lock
  EXPECT_EQ(held->ReadAll(), "0000000099");
  held.reset();
  ASSERT_TRUE(other.Wait(60000));
  EXPECT_EQ(other.exitCode(), 0);
  EXPECT_EQ(platform::ReadFile(players), "0000000100");
}

}  // namespace
