#include "platform/posix/file_descriptor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

namespace platform::posix {

void WriteAll(int fd, std::string_view bytes, const std::string& path) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw FileError(errno, "cannot write", path);
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
}

void WriteAllAt(int fd, std::int64_t offset, std::string_view bytes, const std::string& path) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::pwrite(fd, p, left, static_cast<off_t>(offset));
    if (n < 0) {
      if (errno == EINTR) continue;
      throw FileError(errno, "cannot write", path);
    }
    p += n;
    offset += n;
    left -= static_cast<std::size_t>(n);
  }
}

int OpenOrThrow(const std::string& path, int flags, const char* what, mode_t mode) {
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) throw FileError(errno, what, path);
  return fd;
}

FdCloser::~FdCloser() {
  if (fd_ >= 0) ::close(fd_);
}

void RefuseUnlessRegular(int fd, const std::string& path, const char* what) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) throw FileError(errno, "cannot examine", path);
  if (S_ISREG(st.st_mode)) return;
  if (S_ISDIR(st.st_mode)) throw FileError(EISDIR, what, path);
  const char* kind = S_ISFIFO(st.st_mode) ? "a FIFO" : S_ISSOCK(st.st_mode) ? "a socket" : "a device";
  throw FileError(kNotRegularFileError, "cannot open", path, std::string("not a regular file (") + kind + ")");
}

int OpenRegularForReading(const std::string& path) {
  FdCloser closer(OpenOrThrow(path, O_RDONLY | O_NONBLOCK | O_NOCTTY, "cannot open"));
  RefuseUnlessRegular(closer.get(), path, "cannot read");
  return closer.Release();
}

std::string ReadRange(int fd, std::int64_t offset, std::size_t length, const std::string& path) {
  // Room for what the file holds, not for the whole limit: a limit is set for
  // a hostile file, and most files are far smaller than theirs.
  std::size_t expected = 0;  // unknown: all of it is read in pieces below
  struct stat st {};
  if (::fstat(fd, &st) == 0) {
    const std::uint64_t held =
        st.st_size > offset ? static_cast<std::uint64_t>(static_cast<std::int64_t>(st.st_size) - offset) : 0;
    expected = static_cast<std::size_t>(std::min<std::uint64_t>(held, length));
  }
  const auto readAt = [&](char* into, std::size_t count, std::size_t at) -> std::size_t {
    for (;;) {
      ssize_t n = ::pread(fd, into, count, static_cast<off_t>(offset) + static_cast<off_t>(at));
      if (n >= 0) return static_cast<std::size_t>(n);
      if (errno != EINTR) throw FileError(errno, "cannot read", path);
    }
  };
  std::string data(expected, '\0');
  std::size_t got = 0;
  while (got < data.size()) {
    const std::size_t n = readAt(data.data() + got, data.size() - got, got);
    if (n == 0) break;
    got += n;
  }
  data.resize(got);
  // A file that has grown since it was examined: the rest, up to the limit.
  if (got == expected) {
    char piece[4096];
    while (data.size() < length) {
      const std::size_t n = readAt(piece, std::min(sizeof piece, length - data.size()), data.size());
      if (n == 0) break;
      data.append(piece, n);
    }
  }
  return data;
}

void CloseOrThrow(int fd, const std::string& path) {
  if (::close(fd) != 0 && errno != EINTR) throw FileError(errno, "cannot close", path);
}

std::int64_t DescriptorFile::Size() {
  struct stat st {};
  if (::fstat(fd_, &st) != 0) throw FileError(errno, "cannot examine", path_);
  return static_cast<std::int64_t>(st.st_size);
}

// Exactly length bytes: a file that ends sooner than it said is an error here.
std::string DescriptorFile::ReadAt(std::int64_t offset, std::size_t length) {
  std::string data(length, '\0');
  std::size_t got = 0;
  while (got < data.size()) {
    ssize_t n = ::pread(fd_, data.data() + got, data.size() - got, static_cast<off_t>(offset + static_cast<std::int64_t>(got)));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw FileError(n < 0 ? errno : EIO, "cannot read", path_);
    got += static_cast<std::size_t>(n);
  }
  return data;
}

void DescriptorFile::Flush() {
  if (::fdatasync(fd_) != 0) throw FileError(errno, "cannot write", path_);
}

void DescriptorFile::TruncateQuietly(std::int64_t length) {
  while (::ftruncate(fd_, static_cast<off_t>(length)) != 0 && errno == EINTR) {
  }
}

void DescriptorFile::FlushQuietly() { ::fdatasync(fd_); }

}  // namespace platform::posix
