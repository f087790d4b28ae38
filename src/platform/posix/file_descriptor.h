// The open-descriptor steps of POSIX file access (files.cpp): whole writes
// and reads that go on after EINTR, opening only regular files for reading,
// and the descriptor as the write-or-restore algorithm's FileHandle. Failures
// throw FileError naming the file.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/file_replace.h"
#include "platform/files.h"

namespace platform::posix {

void WriteAll(int fd, std::string_view bytes, const std::string& path);
void WriteAllAt(int fd, std::int64_t offset, std::string_view bytes, const std::string& path);
int OpenOrThrow(const std::string& path, int flags, const char* what, mode_t mode = 0644);

class FdCloser {
 public:
  explicit FdCloser(int fd) : fd_(fd) {}
  ~FdCloser();
  FdCloser(const FdCloser&) = delete;
  FdCloser& operator=(const FdCloser&) = delete;
  int get() const { return fd_; }
  int Release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

// A file that is not a regular one is refused: a FIFO would block the open or
// the read until some other program writes, a device may never end.
// A directory keeps the words it always had (what the caller was doing).
void RefuseUnlessRegular(int fd, const std::string& path, const char* what);
// Opened without waiting (a FIFO's open would wait for a writer) and kept only
// when it is a regular file.
int OpenRegularForReading(const std::string& path);
// Up to length bytes from offset of an open file; fewer at its end.
std::string ReadRange(int fd, std::int64_t offset, std::size_t length, const std::string& path);
void CloseOrThrow(int fd, const std::string& path);

// An open descriptor (not owned) as a FileHandle.
class DescriptorFile : public FileHandle {
 public:
  DescriptorFile(int fd, const std::string& path) : fd_(fd), path_(path) {}
  std::int64_t Size() override;
  std::string ReadAt(std::int64_t offset, std::size_t length) override;
  void WriteAt(std::int64_t offset, std::string_view bytes) override { WriteAllAt(fd_, offset, bytes, path_); }
  void Flush() override;
  void TruncateQuietly(std::int64_t length) override;
  void FlushQuietly() override;

 private:
  int fd_;
  const std::string& path_;
};

}  // namespace platform::posix
