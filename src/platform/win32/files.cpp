// File access on Windows, with the same guarantees as on POSIX: a replaced file
// is never torn (written to a temporary file beside it, flushed, then moved over
// the old one with write-through), and LockedFile's locks keep nodes sharing a
// data directory from losing each other's writes. Windows already finds a file
// whatever the case of its name, and takes paths as the sysop writes them
// (backslashes, drive letters). Failures carry errno values, as on POSIX, so
// the kit maps them onto its error numbers the same way.
#include "platform/files.h"

#include "platform/win32/windows_headers.h"

#include <atomic>
#include <cerrno>
#include <string>

#include "platform/win32/win32_errors.h"

namespace platform {
namespace {

// Every share mode: another node may read, write, or replace the file while
// this one has it open; the locks below are what keeps them apart.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The locks are taken on one byte far past the end of any data file, so they
// order the nodes' read-modify-write cycles without making any data bytes
// unreadable to a plain read (a lock on the data itself would be mandatory on
// Windows: another node's ReadFile would fail instead of waiting).
constexpr DWORD kLockOffsetHigh = 0x40000000;

[[noreturn]] void ThrowLastError(const char* what, const std::string& path) {
  throw FileError(win32::ErrnoForError(::GetLastError()), what, path);
}

HANDLE OpenOrThrow(const std::string& path, DWORD access, DWORD disposition, const char* what) {
  HANDLE h = ::CreateFileA(path.c_str(), access, kShareAll, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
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

class HandleCloser {
 public:
  explicit HandleCloser(HANDLE h) : h_(h) {}
  ~HandleCloser() {
    if (h_ != INVALID_HANDLE_VALUE) ::CloseHandle(h_);
  }
  HandleCloser(const HandleCloser&) = delete;
  HandleCloser& operator=(const HandleCloser&) = delete;
  HANDLE Release() {
    HANDLE h = h_;
    h_ = INVALID_HANDLE_VALUE;
    return h;
  }

 private:
  HANDLE h_;
};

void CloseOrThrow(HANDLE h, const std::string& path) {
  if (!::CloseHandle(h)) ThrowLastError("cannot close", path);
}

// Writes everything at the handle's position, or at offset when given.
void WriteAll(HANDLE h, std::string_view bytes, const std::string& path, std::int64_t offset = -1) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    DWORD chunk = left > 0x10000000 ? 0x10000000 : static_cast<DWORD>(left);
    DWORD written = 0;
    OVERLAPPED at{};
    if (offset >= 0) {
      at.Offset = static_cast<DWORD>(static_cast<std::uint64_t>(offset) & 0xFFFFFFFFu);
      at.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(offset) >> 32);
    }
    if (!::WriteFile(h, p, chunk, &written, offset >= 0 ? &at : nullptr)) ThrowLastError("cannot write", path);
    if (written == 0) throw FileError(EIO, "cannot write", path);
    p += written;
    left -= written;
    if (offset >= 0) offset += written;
  }
}

void FlushOrThrow(HANDLE h, const std::string& path) {
  if (!::FlushFileBuffers(h)) ThrowLastError("cannot write", path);
}

// The part of a path up to and including its last separator ("" for a bare name).
std::string DirectoryPart(const std::string& path) {
  std::string::size_type cut = path.find_last_of("\\/:");
  return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

bool MoveOver(const std::string& from, const std::string& to) {
  // Windows cannot rename over a file that is open. A virus scanner, an
  // indexer or another node reading it holds it only for a moment: retries
  // for up to two seconds ride that out.
  for (int attempt = 0;; ++attempt) {
    if (::MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
    DWORD error = ::GetLastError();
    if (attempt >= 40 || (error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED)) return false;
    ::Sleep(50);
  }
}

}  // namespace

// Windows finds the file in any case already; the name is still taken as the
// directory spells it, so a file replaced keeps the name it had.
std::string ResolveFileName(const std::string& path) {
  if (path.empty() || path.find_first_of("*?") != std::string::npos) return path;
  WIN32_FIND_DATAA found{};
  HANDLE search = ::FindFirstFileA(path.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return path;
  ::FindClose(search);
  std::string dir = DirectoryPart(path);
  if (path.size() == dir.size()) return path;  // a path ending in a separator names a directory
  return dir + found.cFileName;
}

bool FileExists(const std::string& path) {
  DWORD attributes = ::GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool SameFile(const std::string& a, const std::string& b) {
  auto identity = [](const std::string& path, BY_HANDLE_FILE_INFORMATION& info) {
    HANDLE h = ::CreateFileA(path.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    bool ok = ::GetFileInformationByHandle(h, &info) != 0;
    ::CloseHandle(h);
    return ok;
  };
  BY_HANDLE_FILE_INFORMATION ia{};
  BY_HANDLE_FILE_INFORMATION ib{};
  return identity(a, ia) && identity(b, ib) && ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber &&
         ia.nFileIndexHigh == ib.nFileIndexHigh && ia.nFileIndexLow == ib.nFileIndexLow;
}

bool DirectoryExists(const std::string& path) {
  DWORD attributes = path.empty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::int64_t FileSize(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!::GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) ThrowLastError("cannot examine", path);
  return static_cast<std::int64_t>((static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow);
}

std::string ReadFile(const std::string& path) {
  if (DirectoryExists(path)) throw FileError(EISDIR, "cannot read", path);  // as POSIX reports it
  HANDLE handle = OpenOrThrow(path, GENERIC_READ, OPEN_EXISTING, "cannot open");
  HandleCloser closer(handle);
  std::string data;
  char buffer[65536];
  for (;;) {
    DWORD got = 0;
    if (!::ReadFile(handle, buffer, sizeof buffer, &got, nullptr)) ThrowLastError("cannot read", path);
    if (got == 0) break;
    data.append(buffer, got);
  }
  return data;
}

void ReplaceFile(const std::string& path, std::string_view bytes) {
  static std::atomic<unsigned> counter{0};
  std::string tempPath = DirectoryPart(path) + ".lintrove-" + std::to_string(::GetCurrentProcessId()) + "-" +
                         std::to_string(counter++) + ".tmp";
  HANDLE temp = ::CreateFileA(tempPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (temp == INVALID_HANDLE_VALUE) {
    DWORD error = ::GetLastError();
    if (error != ERROR_ACCESS_DENIED && error != ERROR_WRITE_PROTECT) {
      throw FileError(win32::ErrnoForError(error), "cannot write", path);
    }
    // The directory refuses new files: write the file in place instead.
    HANDLE handle = OpenOrThrow(path, GENERIC_WRITE, CREATE_ALWAYS, "cannot open");
    HandleCloser closer(handle);
    WriteAll(handle, bytes, path);
    CloseOrThrow(closer.Release(), path);
    return;
  }
  try {
    HandleCloser closer(temp);
    WriteAll(temp, bytes, path);
    FlushOrThrow(temp, path);
    CloseOrThrow(closer.Release(), path);
    if (!MoveOver(tempPath, path)) ThrowLastError("cannot replace", path);
  } catch (...) {
    ::DeleteFileA(tempPath.c_str());
    throw;
  }
}

void WriteFileAt(const std::string& path, std::int64_t offset, std::string_view bytes) {
  HANDLE handle = OpenOrThrow(path, GENERIC_WRITE, OPEN_EXISTING, "cannot open");
  HandleCloser closer(handle);
  WriteAll(handle, bytes, path, offset);
  FlushOrThrow(handle, path);
  CloseOrThrow(closer.Release(), path);
}

void AppendFile(const std::string& path, std::string_view bytes) {
  // FILE_APPEND_DATA alone: every write goes to the end, even with two nodes appending.
  HANDLE handle = OpenOrThrow(path, FILE_APPEND_DATA, OPEN_ALWAYS, "cannot open");
  HandleCloser closer(handle);
  WriteAll(handle, bytes, path);
  CloseOrThrow(closer.Release(), path);
}

void RenameFile(const std::string& from, const std::string& to) {
  if (!MoveOver(from, to)) ThrowLastError("cannot rename", from);
}

std::string CurrentDirectory() {
  DWORD size = ::GetCurrentDirectoryA(0, nullptr);
  std::string path(size, '\0');
  DWORD length = size == 0 ? 0 : ::GetCurrentDirectoryA(size, path.data());
  if (length == 0 || length >= size) ThrowLastError("cannot examine", ".");
  path.resize(length);
  return path;
}

void ChangeDirectory(const std::string& path) {
  if (!::SetCurrentDirectoryA(path.c_str())) ThrowLastError("cannot enter", path);
}

namespace {
HANDLE HandleOf(int fd) { return ::LongToHandle(fd); }
}  // namespace

LockedFile::LockedFile(const std::string& path, Lock lock, bool create) : path_(path) {
  HANDLE h = OpenOrThrow(path_, GENERIC_READ | GENERIC_WRITE, create ? OPEN_ALWAYS : OPEN_EXISTING, "cannot open");
  OVERLAPPED at{};
  at.OffsetHigh = kLockOffsetHigh;
  DWORD flags = lock == Lock::Exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0;
  if (!::LockFileEx(h, flags, 0, 1, 0, &at)) {
    DWORD error = ::GetLastError();
    ::CloseHandle(h);
    throw FileError(win32::ErrnoForError(error), "cannot lock", path_);
  }
  // Kernel handles fit in 32 bits on 64-bit Windows too (they are shared with
  // 32-bit processes), so the handle is kept where POSIX keeps its descriptor.
  fd_ = static_cast<int>(::HandleToLong(h));
}

LockedFile::~LockedFile() {
  if (fd_ == -1) return;
  OVERLAPPED at{};
  at.OffsetHigh = kLockOffsetHigh;
  ::UnlockFileEx(HandleOf(fd_), 0, 1, 0, &at);
  ::CloseHandle(HandleOf(fd_));
}

std::int64_t LockedFile::Size() {
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(HandleOf(fd_), &size)) ThrowLastError("cannot examine", path_);
  return static_cast<std::int64_t>(size.QuadPart);
}

std::string LockedFile::ReadAll() { return ReadAt(0, Size()); }

std::string LockedFile::ReadAt(std::int64_t offset, std::int64_t length) {
  std::string data;
  if (length <= 0) return data;
  data.resize(static_cast<std::size_t>(length));
  std::size_t got = 0;
  while (got < data.size()) {
    std::uint64_t at64 = static_cast<std::uint64_t>(offset) + got;
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(at64 & 0xFFFFFFFFu);
    at.OffsetHigh = static_cast<DWORD>(at64 >> 32);
    std::size_t want = data.size() - got;
    DWORD chunk = want > 0x10000000 ? 0x10000000 : static_cast<DWORD>(want);
    DWORD n = 0;
    if (!::ReadFile(HandleOf(fd_), data.data() + got, chunk, &n, &at)) {
      if (::GetLastError() == ERROR_HANDLE_EOF) break;
      ThrowLastError("cannot read", path_);
    }
    if (n == 0) break;
    got += n;
  }
  data.resize(got);
  return data;
}

void LockedFile::WriteAt(std::int64_t offset, std::string_view bytes) {
  WriteAll(HandleOf(fd_), bytes, path_, offset);
  FlushOrThrow(HandleOf(fd_), path_);
}

void LockedFile::Truncate(std::int64_t length) {
  FILE_END_OF_FILE_INFO end{};
  end.EndOfFile.QuadPart = length;
  if (!::SetFileInformationByHandle(HandleOf(fd_), FileEndOfFileInfo, &end, sizeof end)) {
    ThrowLastError("cannot write", path_);
  }
}

}  // namespace platform
