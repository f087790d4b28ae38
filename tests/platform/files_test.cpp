// Real file access: a failed write leaves the file as it was, a locked file
// replaced whole is seen whole by the node waiting for it, and the temporaries
// of a rewrite are named so that stale ones can be found and removed.
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/time.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "support/door_fixture.h"
#include "support/small_disk.h"

namespace {

using platform::FileError;
using platform::LockedFile;

std::string Pattern(std::size_t size) {
  std::string bytes(size, ' ');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('A' + i % 26);
  return bytes;
}

// A full disk: the file sits one byte under a page boundary, so a write past
// its end puts bytes into the last page and then finds no page for the rest.
TEST(FileWrites, AFailedWriteOnAFullDiskLeavesTheFileAsItWas) {
  const struct {
    const char* name;
    bool locked;
    std::int64_t offset;
  } cases[] = {
      {"a record appended, under the lock", true, 4095},
      {"a record rewritten across the end, under the lock", true, 4060},
      {"a record appended to a drop file", false, 4095},
      {"a record rewritten across the end of a drop file", false, 4060},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::SmallDisk disk(64 * 1024);
    if (!disk.mounted()) GTEST_SKIP() << disk.whyNot();
    const std::string path = disk.path() + "/RECORDS.DAT";
    const std::string before = Pattern(4095);
    platform::ReplaceFile(path, before);
    disk.Fill();
    const std::string record(65, '#');
    try {
      if (c.locked) {
        LockedFile file(path, LockedFile::Lock::Exclusive, false);
        file.WriteAt(c.offset, record);
      } else {
        platform::WriteFileAt(path, c.offset, record);
      }
      FAIL() << "the write did not fail";
    } catch (const FileError& error) {
      EXPECT_EQ(error.error(), ENOSPC);
    }
    EXPECT_EQ(platform::ReadFile(path), before);
  }
}

TEST(FileWrites, ReplacingAFileOnAFullDiskLeavesItAndNoTemporary) {
  testsupport::SmallDisk disk(64 * 1024);
  if (!disk.mounted()) GTEST_SKIP() << disk.whyNot();
  const std::string path = disk.path() + "/KINGSLST.DAT";
  platform::ReplaceFile(path, "old");
  disk.Fill();
  LockedFile file(path, LockedFile::Lock::Exclusive, false);
  EXPECT_THROW(file.Replace(Pattern(10000)), FileError);
  EXPECT_THROW(platform::ReplaceFile(path, Pattern(10000)), FileError);
  EXPECT_EQ(file.ReadAll(), "old");
  EXPECT_EQ(platform::ReadFile(path), "old");
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(disk.path())) ++entries;
  EXPECT_EQ(entries, 2U);  // the file and the filler
}

// Whether some process waits for a lock on a file: /proc/locks marks a
// waiter's line with "->".
bool SomeoneWaitsForALock() {
  std::ifstream in("/proc/locks");
  std::string line;
  while (std::getline(in, line)) {
    if (line.find("->") != std::string::npos) return true;
  }
  return false;
}

// A node waits for the lock while the holder replaces the file: it must get
// the new file, locked, and not the old one that no name leads to any more.
TEST(LockedFile, AWaiterGetsTheFileThatReplacedTheOneItWaitedFor) {
  testsupport::TempDir dir;
  const std::string path = dir.Write("PLAYERS.DAT", "old contents");
  std::string seen;
  {
    std::optional<LockedFile> holder;
    holder.emplace(path, LockedFile::Lock::Exclusive, false);
    std::thread waiter([&] {
      LockedFile file(path, LockedFile::Lock::Exclusive, false);
      seen = file.ReadAll();
      file.WriteAt(static_cast<std::int64_t>(seen.size()), " and more");
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!SomeoneWaitsForALock() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    holder->Replace("new contents");
    // Still held: the waiter cannot have the new file yet.
    EXPECT_EQ(holder->ReadAll(), "new contents");
    EXPECT_EQ(seen, "");
    holder.reset();
    waiter.join();
  }
  EXPECT_EQ(seen, "new contents");
  EXPECT_EQ(dir.Read("PLAYERS.DAT"), "new contents and more");
}

// A data file kept elsewhere through a symbolic link stays linked: the file
// it leads to is replaced.
TEST(LockedFile, ReplacingThroughASymbolicLinkReplacesTheFileItLeadsTo) {
  testsupport::TempDir dir;
  std::filesystem::create_directory(dir.path() / "elsewhere");
  const std::string real = dir.Write("elsewhere/PLAYERS.DAT", "old");
  std::filesystem::create_symlink(real, dir.path() / "PLAYERS.DAT");
  LockedFile file(dir.File("PLAYERS.DAT"), LockedFile::Lock::Exclusive, false);
  file.Replace("new");
  EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "PLAYERS.DAT"));
  EXPECT_EQ(dir.Read("elsewhere/PLAYERS.DAT"), "new");
  file.WriteAt(3, "er");
  EXPECT_EQ(dir.Read("PLAYERS.DAT"), "newer");
}

void SetAge(const std::string& path, int seconds) {
  timeval times[2];
  ::gettimeofday(&times[0], nullptr);
  times[0].tv_sec -= seconds;
  times[1] = times[0];
  ::utimes(path.c_str(), times);
}

// A read within a limit gives what the file holds from the offset, never more
// than the limit, whether the limit is far larger than the file or not.
TEST(FileReads, ARangeGivesWhatTheFileHoldsUpToTheLimit) {
  testsupport::TempDir dir;
  const std::string path = dir.Write("RANGE.DAT", "0123456789");
  const struct {
    std::int64_t offset;
    std::size_t length;
    const char* expected;
  } cases[] = {
      {0, 4, "0123"}, {0, 64 * 1024, "0123456789"}, {8, 100, "89"}, {10, 5, ""}, {20, 5, ""}, {3, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.offset) + "+" + std::to_string(c.length));
    EXPECT_EQ(platform::ReadFileRange(path, c.offset, c.length), c.expected);
    platform::LockedFile file(path, platform::LockedFile::Lock::Shared, false);
    EXPECT_EQ(file.ReadAt(c.offset, static_cast<std::int64_t>(c.length)), c.expected);
  }
}

// What a rewrite killed midway leaves is named after its file and removed by
// the next rewrite in that directory once it is stale; a fresh one may belong
// to a rewrite still going on, and other files are never touched.
TEST(FileWrites, StaleTemporariesAreRemovedByTheNextRewrite) {
  testsupport::TempDir dir;
  const struct {
    const char* name;
    int age;
    bool removed;
  } cases[] = {
      {".DOOR.SYS.lintrove-tmp-a1B2c3", 600, true},
      {".PLAYERS.DAT.lintrove-tmp-Zz9yX8", 301, true},
      {".lintrove-Qw3rTy", 600, true},  // unnamed, from earlier versions
      {".DOOR.SYS.lintrove-tmp-d4E5f6", 30, false},
      {"DOOR.SYS.BAK", 6000, false},
      {".lintrove-tmp-notours-either", 6000, false},
  };
  for (const auto& c : cases) SetAge(dir.Write(c.name, "x"), c.age);
  platform::ReplaceFile(dir.File("DOOR.SYS"), "line 1\r\n");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(std::filesystem::exists(dir.path() / c.name), !c.removed);
  }
  EXPECT_EQ(dir.Read("DOOR.SYS"), "line 1\r\n");
}

// A file of keys is owner-only from its first byte on, and stays so when an
// existing readable one is replaced.
TEST(FileWrites, APrivateFileIsReadableByItsOwnerOnly) {
  testsupport::TempDir dir;
  const std::string fresh = dir.File("FRESH.CFG");
  const std::string open = dir.Write("OPEN.CFG", "old");
  std::filesystem::permissions(open, std::filesystem::perms::all);
  for (const std::string& path : {fresh, open}) {
    SCOPED_TRACE(path);
    platform::ReplacePrivateFile(path, "secret");
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_FALSE(platform::OthersMayRead(path));
    EXPECT_EQ(platform::ReadFile(path), "secret");
  }
  std::filesystem::permissions(open, std::filesystem::perms::others_read, std::filesystem::perm_options::add);
  EXPECT_TRUE(platform::OthersMayRead(open));
}

}  // namespace
