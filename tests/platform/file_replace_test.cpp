// The one write-or-restore algorithm and the temporaries' names, over an
// in-memory file that fails where a test says (a disk that fills up).
#include "platform/file_replace.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "platform/files.h"

namespace platform {
namespace {

// A file in memory; the first write fails after failAfter bytes (-1: never),
// the flush when flushFails. Putting the old bytes back needs no new space, so
// that write goes through.
class MemoryFile : public FileHandle {
 public:
  explicit MemoryFile(std::string bytes) : bytes_(std::move(bytes)) {}
  std::int64_t Size() override { return static_cast<std::int64_t>(bytes_.size()); }
  std::string ReadAt(std::int64_t offset, std::size_t length) override {
    return bytes_.substr(static_cast<std::size_t>(offset), length);
  }
  void WriteAt(std::int64_t offset, std::string_view bytes) override {
    const bool first = writes_++ == 0;
    for (char c : bytes) {
      if (first && failAfter == 0) throw FileError(ENOSPC, "cannot write", "MEMORY");
      if (first && failAfter > 0) --failAfter;
      const auto at = static_cast<std::size_t>(offset++);
      if (at >= bytes_.size()) bytes_.resize(at + 1, '\0');
      bytes_[at] = c;
    }
  }
  void Flush() override {
    if (flushFails) throw FileError(EIO, "cannot write", "MEMORY");
  }
  void TruncateQuietly(std::int64_t length) override { bytes_.resize(static_cast<std::size_t>(length)); }
  void FlushQuietly() override {}

  const std::string& bytes() const { return bytes_; }
  int failAfter = -1;
  bool flushFails = false;

 private:
  std::string bytes_;
  int writes_ = 0;
};

TEST(WriteAtOrRestore, AFailedWriteLeavesTheFileAsItWas) {
  struct Case {
    const char* what;
    std::int64_t offset;
    std::string bytes;
    int failAfter;
    bool flushFails;
    std::string after;
  };
  const Case cases[] = {
      {"written inside", 2, "XY", -1, false, "abXYef"},
      {"written past the end", 4, "XYZW", -1, false, "abcdXYZW"},
      {"full disk inside", 2, "XY", 1, false, "abcdef"},
      {"full disk past the end", 4, "XYZW", 3, false, "abcdef"},
      {"full disk at once", 6, "XYZ", 0, false, "abcdef"},
      {"the flush fails", 1, "XYZ", -1, true, "abcdef"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryFile file("abcdef");
    file.failAfter = c.failAfter;
    file.flushFails = c.flushFails;
    const bool fails = c.failAfter >= 0 || c.flushFails;
    if (fails) {
      EXPECT_THROW(WriteAtOrRestore(file, c.offset, c.bytes), FileError);
    } else {
      WriteAtOrRestore(file, c.offset, c.bytes);
    }
    EXPECT_EQ(file.bytes(), c.after);
  }
}

TEST(Temporaries, OnlyTheKitsOwnNamesAreTemporaries) {
  EXPECT_EQ(TemporaryName("PLAYERS.DAT", "a1b2c3"), ".PLAYERS.DAT.lintrove-tmp-a1b2c3");
  struct Case {
    const char* entry;
    bool temporary;
  };
  const Case cases[] = {
      {".PLAYERS.DAT.lintrove-tmp-a1b2c3", true},
      {".x.lintrove-tmp-XXXXXX", true},
      {".lintrove-ab12cd", true},  // an earlier version's unnamed one
      {"PLAYERS.DAT", false},
      {"PLAYERS.DAT.lintrove-tmp-a1b2c3", false},   // no leading dot: a sysop's file
      {".PLAYERS.DAT.lintrove-tmp-a1b2c", false},   // five characters
      {".PLAYERS.DAT.lintrove-tmp-a1b2c3d", false}, // seven
      {"..lintrove-tmp-a1b2c3", false},             // no name before the mark
      {".lintrove-ab-2cd", false},
      {".lintrove-ab12cde", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    EXPECT_EQ(IsTemporary(c.entry), c.temporary);
  }
}

}  // namespace
}  // namespace platform
