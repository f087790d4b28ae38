// What the fuzz targets that work on files share: one directory for the
// whole process (in memory where /dev/shm exists, as the code under test
// flushes what it writes), removed when the process exits, and a plain write
// into it.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace fuzzing {

class FuzzDirectory {
 public:
  explicit FuzzDirectory(const std::string& prefix)
      : path_(Base() / (prefix + "-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(path_);
  }
  ~FuzzDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  FuzzDirectory(const FuzzDirectory&) = delete;
  FuzzDirectory& operator=(const FuzzDirectory&) = delete;
  std::string path() const { return path_.string(); }

 private:
  static std::filesystem::path Base() {
    std::error_code ignored;
    if (std::filesystem::is_directory("/dev/shm", ignored)) return "/dev/shm";
    return std::filesystem::temp_directory_path();
  }

  std::filesystem::path path_;
};

// A plain write: the platform's flushed replace would slow every run down.
// Returns the path written.
inline std::string WriteInto(const std::string& directory, const std::string& name, const std::string& bytes) {
  std::string path = directory + "/" + name;
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path;
}

}  // namespace fuzzing
