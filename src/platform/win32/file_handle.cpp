/*
 * Wraps Windows file handles so that failures become FileError with an errno value. Opening, whole
 * writes and ranged reads are built as loops or checks around single API calls, and HandleFile
 * forwards to them. The functions that take a handle leave it open, except CloseOrThrow.
 */
#include "platform/win32/file_handle.h"

#include <algorithm>
#include <cerrno>

#include "platform/win32/win32_errors.h"

namespace platform::win32 {

// Must directly follow the failed call, since another API call in between may replace the last
// error.
[[noreturn]] void ThrowLastError(const char* what, const std::string& path) {
  throw FileError(win32::ErrnoForError(::GetLastError()), what, path);
}

HANDLE OpenOrThrow(const std::string& path, DWORD access, DWORD disposition, const char* what) {
  HANDLE h = ::CreateFileA(path.c_str(), access, kShareAll, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    // Saved first, because the attribute query below can overwrite it.
    DWORD error = ::GetLastError();
    // A directory where a file was expected reads as a directory, not as "access denied".
    DWORD attributes = ::GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      throw FileError(EISDIR, what, path);
    }
    throw FileError(win32::ErrnoForError(error), what, path);
  }
  return h;
}


// The handle is not closed on refusal; that stays with the caller.
void RefuseUnlessDisk(HANDLE h, const std::string& path) {
  const DWORD type = ::GetFileType(h);
  if (type == FILE_TYPE_DISK) return;
  const char* kind = type == FILE_TYPE_PIPE ? "a pipe" : "a device";
  throw FileError(kNotRegularFileError, "cannot open", path, std::string("not a regular file (") + kind + ")");
}

HANDLE OpenRegularForReading(const std::string& path) {
  if (DirectoryExists(path)) throw FileError(EISDIR, "cannot read", path);  // as POSIX reports it
  // The closer owns the handle until Release, so a refusal by RefuseUnlessDisk closes it on the
  // way out.
  HandleCloser closer(OpenOrThrow(path, GENERIC_READ, OPEN_EXISTING, "cannot open"));
  RefuseUnlessDisk(closer.get(), path);
  return closer.Release();
}

void CloseOrThrow(HANDLE h, const std::string& path) {
  if (!::CloseHandle(h)) ThrowLastError("cannot close", path);
}

void WriteAll(HANDLE h, std::string_view bytes, const std::string& path, std::int64_t offset) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    // WriteFile counts in a DWORD, so large data goes in pieces: 0x18000000 bytes become
    // 0x10000000 and then 0x08000000.
    DWORD chunk = left > 0x10000000 ? 0x10000000 : static_cast<DWORD>(left);
    DWORD written = 0;
    OVERLAPPED at{};
    // A negative offset means the handle's own position, which WriteFile advances itself.
    // Otherwise the offset is split in two halves: 0x100000010 gives Offset 0x10 and OffsetHigh 1.
    if (offset >= 0) {
      at.Offset = static_cast<DWORD>(static_cast<std::uint64_t>(offset) & 0xFFFFFFFFu);
      at.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(offset) >> 32);
    }
    if (!::WriteFile(h, p, chunk, &written, offset >= 0 ? &at : nullptr)) ThrowLastError("cannot write", path);
    // Success with nothing written would repeat this loop for ever.
    if (written == 0) throw FileError(EIO, "cannot write", path);
    p += written;
    left -= written;
    if (offset >= 0) offset += written;
  }
}

void FlushOrThrow(HANDLE h, const std::string& path) {
  if (!::FlushFileBuffers(h)) ThrowLastError("cannot write", path);
}

std::int64_t SizeOf(HANDLE h, const std::string& path) {
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(h, &size)) ThrowLastError("cannot examine", path);
  return static_cast<std::int64_t>(size.QuadPart);
}

// Sets the end without using the handle's position. The result is not reported, so a caller that
// must know has to ask SizeOf.
void TruncateTo(HANDLE h, std::int64_t length) {
  FILE_END_OF_FILE_INFO end{};
  end.EndOfFile.QuadPart = length;
  ::SetFileInformationByHandle(h, FileEndOfFileInfo, &end, sizeof end);
}

std::string ReadRange(HANDLE h, std::int64_t offset, std::size_t length, const std::string& path) {
  std::string data(length, '\0');
  std::size_t got = 0;
  while (got < length) {
    std::uint64_t at64 = static_cast<std::uint64_t>(offset) + got;
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(at64 & 0xFFFFFFFFu);
    at.OffsetHigh = static_cast<DWORD>(at64 >> 32);
    DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(length - got, 0x10000000));
    DWORD n = 0;
    if (!::ReadFile(h, data.data() + got, chunk, &n, &at)) {
      // With an explicit offset, a read at or past the end fails with this error instead of
      // returning 0 bytes; both count as the end.
      if (::GetLastError() == ERROR_HANDLE_EOF) break;
      ThrowLastError("cannot read", path);
    }
    if (n == 0) break;
    got += n;
  }
  // Cuts off the unread zero filling: 8 bytes asked at offset 6 of a 10-byte file return 4.
  data.resize(got);
  return data;
}

}  // namespace platform::win32
