// Real file access for the door and the game. Files are never faked: tests use
// temporary directories. Failures throw FileError carrying errno, which the
// error traps turn into the error table's numbers. The code is in
// posix/files.cpp, and in win32/files.cpp for Windows.
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

namespace platform {

class FileError : public std::system_error {
 public:
  FileError(int error, const std::string& operation, const std::string& path)
      : std::system_error(error, std::generic_category(), operation + " " + path), path_(path), operation_(operation) {}
  // With a reason of its own where the system's words for error would mislead.
  FileError(int error, const std::string& operation, const std::string& path, std::string reason)
      : FileError(error, operation, path) {
    reason_ = std::move(reason);
  }
  const std::string& path() const { return path_; }
  // What was being done: "cannot open", "cannot read", ...
  const std::string& operation() const { return operation_; }
  int error() const { return code().value(); }
  // The system's reason in words ("No such file or directory").
  std::string reason() const { return reason_.empty() ? code().message() : reason_; }

 private:
  std::string path_;
  std::string operation_;
  std::string reason_;
};

// The error a read gives for a name that is no regular file (a FIFO, a device,
// a socket): the file cannot be used, as a DOS program finds a device name.
inline constexpr int kNotRegularFileError = ESPIPE;

// DOS finds a file whatever the case of its name; this platform does not. The
// path as written when it exists; otherwise the one entry of its directory
// whose name matches without regard to case; otherwise the path as written.
std::string ResolveFileName(const std::string& path);

bool FileExists(const std::string& path);
// True when both paths name one existing file (the same file reached by two names).
bool SameFile(const std::string& a, const std::string& b);
bool DirectoryExists(const std::string& path);
// Length in bytes; throws when the file cannot be examined.
std::int64_t FileSize(const std::string& path);

// Every read of a file by name, and LockedFile, opens only a regular file: a
// FIFO, a device or a socket is refused at once (kNotRegularFileError, "not a
// regular file"), never waited on; a directory gives EISDIR.

// The whole file; throws FileError (ENOENT for a missing file).
std::string ReadFile(const std::string& path);
// Up to length bytes from offset, fewer at the end of the file: what a reader
// of a file of outside origin takes, so that its size never decides how much
// is held.
std::string ReadFileRange(const std::string& path, std::int64_t offset, std::size_t length);

// Replaces a file's contents so that a crash or a full disk never leaves it torn:
// the bytes go to a temporary file in the same directory, are flushed, and the
// temporary file is renamed over the old one. Writes in place only when the
// directory does not allow the temporary file. Stale temporaries of the file
// (RemoveStaleTemporaries) are removed first.
void ReplaceFile(const std::string& path, std::string_view bytes);

// ReplaceFile for a file that holds secrets: on POSIX the file (and so the
// temporary that replaces it) is readable and writable by its owner only before
// any byte is written; on Windows the folder's permissions apply.
void ReplacePrivateFile(const std::string& path, std::string_view bytes);
// True when users other than the owner may read the file (POSIX modes; on
// Windows the folder's permissions apply and this is false).
bool OthersMayRead(const std::string& path);

// A temporary file for path is named ".<file name>.lintrove-tmp-XXXXXX" beside
// it. Removes every such file of path's directory (and the unnamed
// ".lintrove-XXXXXX" of earlier versions) that has not changed for
// kStaleTemporarySeconds: what a process killed while it rewrote a file left
// behind. Never throws.
inline constexpr std::int64_t kStaleTemporarySeconds = 300;
void RemoveStaleTemporaries(const std::string& path);

// Overwrites bytes at an offset of an existing file, leaving every other byte.
// A failed write (a full disk) leaves the file as it was: its old length and
// the old bytes where the new ones went.
void WriteFileAt(const std::string& path, std::int64_t offset, std::string_view bytes);

// Appends to a file, creating it when absent.
void AppendFile(const std::string& path, std::string_view bytes);

// Renames a file, replacing one of the new name.
void RenameFile(const std::string& from, const std::string& to);

// The process's current directory, as an absolute path; and changing it
// (throws FileError when the directory cannot be entered).
std::string CurrentDirectory();
void ChangeDirectory(const std::string& path);

// A file held open for one read-modify-write operation under an advisory lock,
// so two nodes sharing a data directory never lose each other's writes. The lock
// is on the file the path names when it is granted: a lock granted on a file
// that Replace has meanwhile renamed away is given up and taken on the new one.
class LockedFile {
 public:
  enum class Lock { Shared, Exclusive };
  // create: an absent file is created empty (random-access opening does so).
  LockedFile(const std::string& path, Lock lock, bool create);
  ~LockedFile();
  LockedFile(const LockedFile&) = delete;
  LockedFile& operator=(const LockedFile&) = delete;

  std::int64_t Size();
  std::string ReadAll();
  // Up to length bytes from offset; fewer at the end of the file.
  std::string ReadAt(std::int64_t offset, std::int64_t length);
  // A failed write (a full disk) leaves the file as it was: its old length and
  // the old bytes where the new ones went.
  void WriteAt(std::int64_t offset, std::string_view bytes);
  // Replaces the whole file in one step, as ReplaceFile does, without giving up
  // the lock (Exclusive only): a reader under the lock sees the old contents or
  // the new, never a part. Throws, leaving the file as it was, when the
  // directory refuses the temporary file or the disk is full.
  void Replace(std::string_view bytes);
  // Cuts the file to length bytes.
  void Truncate(std::int64_t length);
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  int fd_ = -1;
};

}  // namespace platform
