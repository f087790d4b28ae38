// One node for the two-process lock test: adds 1 to the counter at the start
// of a PLAYERS.DAT-like file, N times, each time reading and writing it under
// LockedFile's exclusive lock, as the game's read-modify-write cycles do.
// Usage: file_lock_node PATH N
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/files.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const std::string path = argv[1];
  const int times = std::atoi(argv[2]);
  try {
    for (int i = 0; i < times; ++i) {
      platform::LockedFile file(path, platform::LockedFile::Lock::Exclusive, true);
      std::string text = file.ReadAt(0, 10);
      long value = text.empty() ? 0 : std::strtol(text.c_str(), nullptr, 10);
      char next[11];
      std::snprintf(next, sizeof next, "%010ld", value + 1);
      file.WriteAt(0, std::string(next, 10));
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
