// The open-handle steps of Windows file access (files.cpp): opening with
// every share mode, whole writes and reads, only files on a disk opened for
// reading, and the handle as the write-or-restore algorithm's FileHandle.
// Failures throw FileError with errno values, naming the file.
#pragma once

#include "platform/win32/windows_headers.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/file_replace.h"
#include "platform/files.h"

namespace platform::win32 {

// Every share mode: another node may read, write, or replace the file while
// this one has it open; the locks below are what keeps them apart.
inline constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

[[noreturn]] void ThrowLastError(const char* what, const std::string& path);
HANDLE OpenOrThrow(const std::string& path, DWORD access, DWORD disposition, const char* what);

class HandleCloser {
 public:
  explicit HandleCloser(HANDLE h) : h_(h) {}
  ~HandleCloser() {
    if (h_ != INVALID_HANDLE_VALUE) ::CloseHandle(h_);
  }
  HandleCloser(const HandleCloser&) = delete;
  HandleCloser& operator=(const HandleCloser&) = delete;
  HANDLE get() const { return h_; }
  HANDLE Release() {
    HANDLE h = h_;
    h_ = INVALID_HANDLE_VALUE;
    return h;
  }

 private:
  HANDLE h_;
};

// A name that is no file on a disk (a named pipe, NUL, CON, a COM port) is
// refused: reading one may wait for ever or never end.
void RefuseUnlessDisk(HANDLE h, const std::string& path);
// Opened for reading and kept only when it is a file on a disk.
HANDLE OpenRegularForReading(const std::string& path);
void CloseOrThrow(HANDLE h, const std::string& path);
// Writes everything at the handle's position, or at offset when given.
void WriteAll(HANDLE h, std::string_view bytes, const std::string& path, std::int64_t offset = -1);
void FlushOrThrow(HANDLE h, const std::string& path);
std::int64_t SizeOf(HANDLE h, const std::string& path);
void TruncateTo(HANDLE h, std::int64_t length);
// Up to length bytes from offset; fewer at the file's end.
std::string ReadRange(HANDLE h, std::int64_t offset, std::size_t length, const std::string& path);

// An open handle (not owned) as a FileHandle.
class HandleFile : public FileHandle {
 public:
  HandleFile(HANDLE h, const std::string& path) : h_(h), path_(path) {}
  std::int64_t Size() override { return SizeOf(h_, path_); }
  std::string ReadAt(std::int64_t offset, std::size_t length) override { return ReadRange(h_, offset, length, path_); }
  void WriteAt(std::int64_t offset, std::string_view bytes) override { WriteAll(h_, bytes, path_, offset); }
  void Flush() override { FlushOrThrow(h_, path_); }
  void TruncateQuietly(std::int64_t length) override { TruncateTo(h_, length); }
  void FlushQuietly() override { ::FlushFileBuffers(h_); }

 private:
  HANDLE h_;
  const std::string& path_;
};

}  // namespace platform::win32
