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

#include "platform/file_replace.h"
#include "platform/win32/file_handle.h"
#include "platform/win32/win32_errors.h"

namespace platform {
namespace {

using win32::CloseOrThrow;
using win32::FlushOrThrow;
using win32::HandleCloser;
using win32::kShareAll;
using win32::OpenOrThrow;
using win32::OpenRegularForReading;
using win32::ReadRange;
using win32::RefuseUnlessDisk;
using win32::SizeOf;
using win32::ThrowLastError;
using win32::TruncateTo;
using win32::WriteAll;

// The locks are taken on one byte far past the end of any data file, so they
// order the nodes' read-modify-write cycles without making any data bytes
// unreadable to a plain read (a lock on the data itself would be mandatory on
// Windows: another node's ReadFile would fail instead of waiting).
constexpr DWORD kLockOffsetHigh = 0x40000000;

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

// The name part of a path.
std::string NamePart(const std::string& path) { return path.substr(DirectoryPart(path).size()); }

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
    tempPath = DirectoryPart(path) + TemporaryName(NamePart(path), suffix);
    HANDLE h = ::CreateFileA(tempPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_FILE_EXISTS) return h;
  }
  return INVALID_HANDLE_VALUE;
}

// Writes bytes at offset through the one write-or-restore algorithm.
void WriteAtOrRestore(HANDLE h, std::int64_t offset, std::string_view bytes, const std::string& path) {
  win32::HandleFile file(h, path);
  platform::WriteAtOrRestore(file, offset, bytes);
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

bool OthersMayRead(const std::string&) { return false; }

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
