#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <string>
#include <vector>

#include "platform/file_replace.h"
#include "platform/posix/file_descriptor.h"

namespace platform {
namespace {

using posix::CloseOrThrow;
using posix::FdCloser;
using posix::OpenOrThrow;
using posix::OpenRegularForReading;
using posix::ReadRange;
using posix::RefuseUnlessRegular;
using posix::WriteAll;

bool SameNameIgnoringCase(const char* a, const std::string& b) {
  std::size_t n = std::strlen(a);
  if (n != b.size()) return false;
  for (std::size_t i = 0; i < n; ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 32);
    if (x != y) return false;
  }
  return true;
}

struct DirAndName {
  std::string dir;
  std::string name;
};

DirAndName Split(const std::string& path) {
  std::string::size_type slash = path.find_last_of('/');
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

// A new temporary beside resolved with the permissions the file has (or a new
// file's usual ones: mkstemp makes it readable by its owner only); its path in
// tempPath. -1 with errno set when the directory refuses it.
int CreateTemporary(const std::string& resolved, std::string& tempPath) {
  const DirAndName file = Split(resolved);
  std::string pattern = file.dir + "/" + TemporaryName(file.name, "XXXXXX");
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  int fd = ::mkstemp(name.data());
  if (fd < 0) return -1;
  tempPath = name.data();
  struct stat st {};
  if (::stat(resolved.c_str(), &st) == 0) {
    ::fchmod(fd, st.st_mode & 07777);
  } else {
    mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
  }
  return fd;
}

// After a rename the directory entry itself is flushed, so that a power loss
// cannot bring the old file back. Failure here changes nothing already done.
void FlushDirectory(const std::string& resolved) {
  int dir = ::open(Split(resolved).dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return;
  ::fsync(dir);
  ::close(dir);
}

// Writes bytes at offset through the one write-or-restore algorithm.
void WriteAtOrRestore(int fd, std::int64_t offset, std::string_view bytes, const std::string& path) {
  posix::DescriptorFile file(fd, path);
  platform::WriteAtOrRestore(file, offset, bytes);
}

}  // namespace

std::string ResolveFileName(const std::string& path) {
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) == 0) return path;
  std::string::size_type slash = path.find_last_of('/');
  std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.empty()) return path;
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return path;
  std::string found;
  int matches = 0;
  while (dirent* entry = ::readdir(d)) {
    if (SameNameIgnoringCase(entry->d_name, name)) {
      ++matches;
      found = entry->d_name;
    }
  }
  ::closedir(d);
  if (matches != 1) return path;
  return slash == std::string::npos ? found : path.substr(0, slash + 1) + found;
}

bool FileExists(const std::string& path) {
  struct stat st {};
  return ::stat(ResolveFileName(path).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa {};
  struct stat sb {};
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool DirectoryExists(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::int64_t FileSize(const std::string& path) {
  struct stat st {};
  std::string resolved = ResolveFileName(path);
  if (::stat(resolved.c_str(), &st) != 0) throw FileError(errno, "cannot examine", resolved);
  return static_cast<std::int64_t>(st.st_size);
}

std::string ReadFile(const std::string& path) {
  const std::string resolved = ResolveFileName(path);
  FdCloser closer(OpenRegularForReading(resolved));
  // Read straight into a string of the file's size, to its end however far.
  return ReadRange(closer.get(), 0, std::numeric_limits<std::size_t>::max(), resolved);
}

std::string ReadFileRange(const std::string& path, std::int64_t offset, std::size_t length) {
  const std::string resolved = ResolveFileName(path);
  FdCloser closer(OpenRegularForReading(resolved));
  return ReadRange(closer.get(), offset, length, resolved);
}

void RemoveStaleTemporaries(const std::string& path) {
  const DirAndName file = Split(ResolveFileName(path));
  DIR* d = ::opendir(file.dir.c_str());
  if (d == nullptr) return;
  const std::time_t now = std::time(nullptr);
  std::vector<std::string> stale;
  while (dirent* entry = ::readdir(d)) {
    if (!IsTemporary(entry->d_name)) continue;
    const std::string full = file.dir + "/" + entry->d_name;
    struct stat st {};
    if (::lstat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode) && now - st.st_mtime >= kStaleTemporarySeconds) {
      stale.push_back(full);
    }
  }
  ::closedir(d);
  for (const std::string& name : stale) ::unlink(name.c_str());
}

void ReplaceFile(const std::string& path, std::string_view bytes) {
  std::string resolved = ResolveFileName(path);
  RemoveStaleTemporaries(resolved);
  std::string tempPath;
  int fd = CreateTemporary(resolved, tempPath);
  if (fd < 0) {
    int err = errno;
    if (err != EACCES && err != EPERM && err != EROFS) throw FileError(err, "cannot write", resolved);
    // The directory refuses new files: write the file in place instead.
    int out = OpenOrThrow(resolved, O_WRONLY | O_CREAT | O_TRUNC, "cannot open");
    FdCloser closer(out);
    WriteAll(out, bytes, resolved);
    CloseOrThrow(closer.Release(), resolved);
    return;
  }
  try {
    FdCloser closer(fd);
    WriteAll(fd, bytes, resolved);
    if (::fsync(fd) != 0) throw FileError(errno, "cannot write", resolved);
    CloseOrThrow(closer.Release(), resolved);
    if (::rename(tempPath.c_str(), resolved.c_str()) != 0) throw FileError(errno, "cannot replace", resolved);
  } catch (...) {
    ::unlink(tempPath.c_str());
    throw;
  }
}

void ReplacePrivateFile(const std::string& path, std::string_view bytes) {
  const std::string resolved = ResolveFileName(path);
  // The temporary takes the mode of the file it replaces, so the file is made
  // owner-only first (created empty when absent).
  int fd = OpenOrThrow(resolved, O_WRONLY | O_CREAT, "cannot open", 0600);
  const int changed = ::fchmod(fd, 0600);
  const int error = errno;
  ::close(fd);
  if (changed != 0) throw FileError(error, "cannot protect", resolved);
  ReplaceFile(resolved, bytes);
}

bool OthersMayRead(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && (st.st_mode & 077) != 0;
}

void WriteFileAt(const std::string& path, std::int64_t offset, std::string_view bytes) {
  std::string resolved = ResolveFileName(path);
  int fd = OpenOrThrow(resolved, O_RDWR, "cannot open");
  FdCloser closer(fd);
  WriteAtOrRestore(fd, offset, bytes, resolved);
  CloseOrThrow(closer.Release(), resolved);
}

void AppendFile(const std::string& path, std::string_view bytes) {
  std::string resolved = ResolveFileName(path);
  int fd = OpenOrThrow(resolved, O_WRONLY | O_CREAT | O_APPEND, "cannot open");
  FdCloser closer(fd);
  WriteAll(fd, bytes, resolved);
  CloseOrThrow(closer.Release(), resolved);
}

void RenameFile(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) throw FileError(errno, "cannot rename", from);
}

std::string CurrentDirectory() {
  std::vector<char> buffer(256);
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) throw FileError(errno, "cannot examine", ".");
    buffer.resize(buffer.size() * 2);
  }
  return std::string(buffer.data());
}

void ChangeDirectory(const std::string& path) {
  if (::chdir(path.c_str()) != 0) throw FileError(errno, "cannot enter", path);
}

LockedFile::LockedFile(const std::string& path, Lock lock, bool create) : path_(ResolveFileName(path)) {
  const int op = lock == Lock::Exclusive ? LOCK_EX : LOCK_SH;
  for (;;) {
    fd_ = OpenOrThrow(path_, O_RDWR | O_NONBLOCK | O_NOCTTY | (create ? O_CREAT : 0), "cannot open");
    try {
      RefuseUnlessRegular(fd_, path_, "cannot open");
    } catch (...) {
      ::close(fd_);
      fd_ = -1;
      throw;
    }
    while (::flock(fd_, op) != 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd_);
      fd_ = -1;
      throw FileError(err, "cannot lock", path_);
    }
    // While this waited, another node may have replaced the file: the lock is
    // then on a file nobody reads any more, and the new one is to be locked.
    struct stat held {};
    struct stat named {};
    if (::fstat(fd_, &held) == 0 && ::stat(path_.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
        held.st_ino == named.st_ino) {
      return;
    }
    ::close(fd_);
    fd_ = -1;
  }
}

LockedFile::~LockedFile() {
  if (fd_ >= 0) {
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
  }
}

std::int64_t LockedFile::Size() {
  struct stat st {};
  if (::fstat(fd_, &st) != 0) throw FileError(errno, "cannot examine", path_);
  return static_cast<std::int64_t>(st.st_size);
}

std::string LockedFile::ReadAll() { return ReadAt(0, Size()); }

std::string LockedFile::ReadAt(std::int64_t offset, std::int64_t length) {
  if (length <= 0) return {};
  return ReadRange(fd_, offset, static_cast<std::size_t>(length), path_);
}

void LockedFile::WriteAt(std::int64_t offset, std::string_view bytes) { WriteAtOrRestore(fd_, offset, bytes, path_); }

void LockedFile::Replace(std::string_view bytes) {
  // A name that is a symbolic link (a sysop's data file kept elsewhere) keeps
  // it: the file it leads to is the one replaced.
  std::string target = path_;
  if (char* real = ::realpath(path_.c_str(), nullptr)) {
    target = real;
    std::free(real);
  }
  RemoveStaleTemporaries(target);
  std::string tempPath;
  int fd = CreateTemporary(target, tempPath);
  if (fd < 0) throw FileError(errno, "cannot write", path_);
  FdCloser closer(fd);
  try {
    WriteAll(fd, bytes, path_);
    if (::fsync(fd) != 0) throw FileError(errno, "cannot write", path_);
    // The new file is locked before it takes the name, so no other node can
    // lock it between the rename and this one's end.
    while (::flock(fd, LOCK_EX) != 0) {
      if (errno != EINTR) throw FileError(errno, "cannot lock", path_);
    }
    if (::rename(tempPath.c_str(), target.c_str()) != 0) throw FileError(errno, "cannot replace", path_);
  } catch (...) {
    ::unlink(tempPath.c_str());
    throw;
  }
  FlushDirectory(target);
  // Nodes waiting on the old file wake, see it replaced and lock the new one.
  ::close(fd_);
  fd_ = closer.Release();
}

void LockedFile::Truncate(std::int64_t length) {
  while (::ftruncate(fd_, static_cast<off_t>(length)) != 0) {
    if (errno == EINTR) continue;
    throw FileError(errno, "cannot write", path_);
  }
}

}  // namespace platform
