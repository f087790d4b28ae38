// Reading one of the game's data files whole.
#include "game/data_file.h"

#include "platform/files.h"

namespace velmorathane {

std::string ReadDataFile(const std::string& path) {
  platform::LockedFile file(path, platform::LockedFile::Lock::Shared, true);
  return file.ReadAll();
}

}  // namespace velmorathane
