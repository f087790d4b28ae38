// File access on Windows, with the same guarantees as on POSIX: a replaced file
// is never torn (written to a temporary file beside it, flushed, then moved over
// the old one with write-through), and LockedFile's locks keep nodes sharing a
// data directory from losing each other's writes. Windows already finds a file
// whatever the case of its name, and takes paths as the sysop writes them
// (backslashes, drive letters). Failures carry errno values, as on POSIX, so
// the kit maps them onto its error numbers the same way.
#include "platform/files.h"

#include "platform/win32/windows_headers.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <string>
#include <vector>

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
void RefuseUnlessDisk(HANDLE h, const std::string& path) {
  const DWORD type = ::GetFileType(h);
  if (type == FILE_TYPE_DISK) return;
  const char* kind = type == FILE_TYPE_PIPE ? "a pipe" : "a device";
  throw FileError(kNotRegularFileError, "cannot open", path, std::string("not a regular file (") + kind + ")");
}

// Opened for reading and kept only when it is a file on a disk.
HANDLE OpenRegularForReading(const std::string& path) {
  if (DirectoryExists(path)) throw FileError(EISDIR, "cannot read", path);  // as POSIX reports it
  HandleCloser closer(OpenOrThrow(path, GENERIC_READ, OPEN_EXISTING, "cannot open"));
  RefuseUnlessDisk(closer.get(), path);
  return closer.Release();
}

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

const char kTemporaryMark[] = ".lintrove-tmp-";

// The name part of a path.
std::string NamePart(const std::string& path) { return path.substr(DirectoryPart(path).size()); }

// A temporary of this kit: ".<name>.lintrove-tmp-XXXXXX", or the unnamed
// ".lintrove-XXXXXX" of earlier versions.
bool IsTemporary(const std::string& entry) {
  const std::size_t markLength = sizeof kTemporaryMark - 1;
  const std::size_t mark = entry.rfind(kTemporaryMark);
  if (entry.size() > 1 && entry[0] == '.' && mark != std::string::npos && mark > 1 &&
      entry.size() == mark + markLength + 6) {
    return true;
  }
  const std::string unnamed = ".lintrove-";
  return entry.size() == unnamed.size() + 6 && entry.compare(0, unnamed.size(), unnamed) == 0 &&
         entry.find('-', unnamed.size()) == std::string::npos;
}

// A new temporary beside path, ".<name>.lintrove-tmp-XXXXXX" with six letters
// and digits no other file has; its path in tempPath. INVALID_HANDLE_VALUE with
// the Windows error set when the directory refuses it.
HANDLE CreateTemporary(const std::string& path, std::string& tempPath) {
  static std::atomic<unsigned> counter{0};
  static const char kDigits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  for (int attempt = 0; attempt < 100; ++attempt) {
    unsigned long long seed = (static_cast<unsigned long long>(::GetCurrentProcessId()) << 32) ^ ::GetTickCount64() ^
                              (static_cast<unsigned long long>(counter++) * 0x9E3779B97F4A7C15ull);
    std::string suffix;
    for (int i = 0; i < 6; ++i) {
      suffix += kDigits[seed % 36];
      seed /= 36;
    }
    tempPath = DirectoryPart(path) + "." + NamePart(path) + kTemporaryMark + suffix;
    HANDLE h = ::CreateFileA(tempPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_FILE_EXISTS) return h;
  }
  return INVALID_HANDLE_VALUE;
}

std::int64_t SizeOf(HANDLE h, const std::string& path) {
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(h, &size)) ThrowLastError("cannot examine", path);
  return static_cast<std::int64_t>(size.QuadPart);
}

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
      if (::GetLastError() == ERROR_HANDLE_EOF) break;
      ThrowLastError("cannot read", path);
    }
    if (n == 0) break;
    got += n;
  }
  data.resize(got);
  return data;
}

// Writes bytes at offset and flushes them; when that fails the file gets back
// its old length and the old bytes of the range, then the error is thrown.
void WriteAtOrRestore(HANDLE h, std::int64_t offset, std::string_view bytes, const std::string& path) {
  const std::int64_t oldSize = SizeOf(h, path);
  std::string old;
  if (offset < oldSize) {
    old = ReadRange(h, offset,
                    static_cast<std::size_t>(std::min<std::int64_t>(oldSize - offset, static_cast<std::int64_t>(bytes.size()))),
                    path);
  }
  try {
    WriteAll(h, bytes, path, offset);
    FlushOrThrow(h, path);
  } catch (const FileError&) {
    // Rewriting bytes the file already holds needs no new space.
    if (!old.empty()) {
      try {
        WriteAll(h, old, path, offset);
      } catch (const FileError&) {
        // The first error is the one to report.
      }
    }
    TruncateTo(h, oldSize);
    ::FlushFileBuffers(h);
    throw;
  }
}

}  // namespace

void RemoveStaleTemporaries(const std::string& path) {
  const std::string dir = DirectoryPart(path);
  WIN32_FIND_DATAA found{};
  HANDLE search = ::FindFirstFileA((dir + ".*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  FILETIME nowFile{};
  ::GetSystemTimeAsFileTime(&nowFile);
  auto ticks = [](const FILETIME& t) { return (static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
  const std::uint64_t now = ticks(nowFile);
  const std::uint64_t staleTicks = static_cast<std::uint64_t>(kStaleTemporarySeconds) * 10000000ull;  // 100 ns each
  std::vector<std::string> stale;
  do {
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 || !IsTemporary(found.cFileName)) continue;
    const std::uint64_t written = ticks(found.ftLastWriteTime);
    if (now >= written && now - written >= staleTicks) stale.push_back(dir + found.cFileName);
  } while (::FindNextFileA(search, &found));
  ::FindClose(search);
  for (const std::string& name : stale) ::DeleteFileA(name.c_str());
}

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
  HandleCloser closer(OpenRegularForReading(path));
  std::string data;
  char buffer[65536];
  for (;;) {
    DWORD got = 0;
    if (!::ReadFile(closer.get(), buffer, sizeof buffer, &got, nullptr)) ThrowLastError("cannot read", path);
    if (got == 0) break;
    data.append(buffer, got);
  }
  return data;
}

std::string ReadFileRange(const std::string& path, std::int64_t offset, std::size_t length) {
  HandleCloser closer(OpenRegularForReading(path));
  return ReadRange(closer.get(), offset, length, path);
}

void ReplaceFile(const std::string& path, std::string_view bytes) {
  const std::string resolved = ResolveFileName(path);
  RemoveStaleTemporaries(resolved);
  std::string tempPath;
  HANDLE temp = CreateTemporary(resolved, tempPath);
  if (temp == INVALID_HANDLE_VALUE) {
    DWORD error = ::GetLastError();
    if (error != ERROR_ACCESS_DENIED && error != ERROR_WRITE_PROTECT) {
      throw FileError(win32::ErrnoForError(error), "cannot write", resolved);
    }
    // The directory refuses new files: write the file in place instead.
    HANDLE handle = OpenOrThrow(resolved, GENERIC_WRITE, CREATE_ALWAYS, "cannot open");
    HandleCloser closer(handle);
    WriteAll(handle, bytes, resolved);
    CloseOrThrow(closer.Release(), resolved);
    return;
  }
  try {
    HandleCloser closer(temp);
    WriteAll(temp, bytes, resolved);
    FlushOrThrow(temp, resolved);
    CloseOrThrow(closer.Release(), resolved);
    if (!MoveOver(tempPath, resolved)) ThrowLastError("cannot replace", resolved);
  } catch (...) {
    ::DeleteFileA(tempPath.c_str());
    throw;
  }
}

void ReplacePrivateFile(const std::string& path, std::string_view bytes) { ReplaceFile(path, bytes); }

void WriteFileAt(const std::string& path, std::int64_t offset, std::string_view bytes) {
  HANDLE handle = OpenOrThrow(path, GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING, "cannot open");
  HandleCloser closer(handle);
  WriteAtOrRestore(handle, offset, bytes, path);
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

LockedFile::LockedFile(const std::string& path, Lock lock, bool create) : path_(ResolveFileName(path)) {
  HANDLE h = OpenOrThrow(path_, GENERIC_READ | GENERIC_WRITE, create ? OPEN_ALWAYS : OPEN_EXISTING, "cannot open");
  try {
    RefuseUnlessDisk(h, path_);
  } catch (...) {
    ::CloseHandle(h);
    throw;
  }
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

std::int64_t LockedFile::Size() { return SizeOf(HandleOf(fd_), path_); }

std::string LockedFile::ReadAll() { return ReadAt(0, Size()); }

std::string LockedFile::ReadAt(std::int64_t offset, std::int64_t length) {
  if (length <= 0) return {};
  return ReadRange(HandleOf(fd_), offset, static_cast<std::size_t>(length), path_);
}

void LockedFile::WriteAt(std::int64_t offset, std::string_view bytes) {
  WriteAtOrRestore(HandleOf(fd_), offset, bytes, path_);
}

// Windows cannot rename over a file that is open, and every node waiting for
// the lock holds it open: the new contents are written in place under the
// exclusive lock instead, so a reader (who needs the lock) sees the old or the
// new. A failed write (a full disk) puts the old contents back.
void LockedFile::Replace(std::string_view bytes) {
  HANDLE h = HandleOf(fd_);
  const std::int64_t oldSize = SizeOf(h, path_);
  const std::string old = ReadRange(h, 0, static_cast<std::size_t>(oldSize), path_);
  try {
    WriteAll(h, bytes, path_, 0);
    FILE_END_OF_FILE_INFO end{};
    end.EndOfFile.QuadPart = static_cast<LONGLONG>(bytes.size());
    if (!::SetFileInformationByHandle(h, FileEndOfFileInfo, &end, sizeof end)) ThrowLastError("cannot write", path_);
    FlushOrThrow(h, path_);
  } catch (const FileError&) {
    try {
      WriteAll(h, old, path_, 0);
    } catch (const FileError&) {
      // The first error is the one to report.
    }
    TruncateTo(h, oldSize);
    ::FlushFileBuffers(h);
    throw;
  }
}

void LockedFile::Truncate(std::int64_t length) {
  FILE_END_OF_FILE_INFO end{};
  end.EndOfFile.QuadPart = length;
  if (!::SetFileInformationByHandle(HandleOf(fd_), FileEndOfFileInfo, &end, sizeof end)) {
    ThrowLastError("cannot write", path_);
  }
}

}  // namespace platform
