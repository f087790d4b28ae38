// How a file is changed so that a failure leaves it as it was, on both
// systems: the names of the temporaries a whole-file replacement writes before
// it takes the file's name, and a write in place that puts the old bytes and
// length back when it fails (a full disk). Each system's files.cpp gives the
// open file through FileHandle.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// An open file, as the write in place needs it. The throwing calls throw
// FileError naming the file.
class FileHandle {
 public:
  virtual ~FileHandle() = default;
  virtual std::int64_t Size() = 0;
  // Exactly length bytes from offset (inside the file).
  virtual std::string ReadAt(std::int64_t offset, std::size_t length) = 0;
  virtual void WriteAt(std::int64_t offset, std::string_view bytes) = 0;
  // The data written is on the disk.
  virtual void Flush() = 0;
  // For putting the file back after a failure: they report nothing.
  virtual void TruncateQuietly(std::int64_t length) = 0;
  virtual void FlushQuietly() = 0;
};

// Writes bytes at offset and flushes them; when that fails the file gets back
// its old length and the old bytes of the range, then the error is thrown.
void WriteAtOrRestore(FileHandle& file, std::int64_t offset, std::string_view bytes);

// The name of a temporary for the file called name (no folder), with the
// given six-character suffix: ".<name>.lintrove-tmp-<suffix>".
std::string TemporaryName(std::string_view name, std::string_view suffix);

// Whether a folder entry is a temporary of this kit: TemporaryName's form, or
// the unnamed ".lintrove-XXXXXX" of earlier versions.
bool IsTemporary(std::string_view entry);

}  // namespace platform
