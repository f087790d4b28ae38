#include "support/small_disk.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace testsupport {

SmallDisk::SmallDisk(long sizeBytes) : path_((dir_.path() / "disk").string()) {
  std::filesystem::create_directory(path_);
  const std::string options = "size=" + std::to_string(sizeBytes) + ",mode=0755";
  if (::mount("tmpfs", path_.c_str(), "tmpfs", 0, options.c_str()) == 0) {
    mounted_ = true;
  } else {
    whyNot_ = "cannot mount a tmpfs at " + path_ + ": " + std::strerror(errno) +
              " (needs root and a system that lets it mount file systems)";
  }
}

SmallDisk::~SmallDisk() {
  if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
}

void SmallDisk::Fill() {
  const std::string filler = path_ + "/FILLER";
  int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) throw std::runtime_error("cannot create " + filler);
  // Whole pages first, then single bytes until the last page is full too.
  const std::string page(4096, 'f');
  for (std::size_t chunk : {page.size(), std::size_t{1}}) {
    for (;;) {
      ssize_t n = ::write(fd, page.data(), chunk);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
    }
  }
  ::close(fd);
}

}  // namespace testsupport
