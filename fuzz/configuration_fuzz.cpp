// libFuzzer target for the kit's configuration file. The input is the file;
// it is read as the start-up reads it, on a door over the fake platform with
// the drop-file path's environment tokens set. A DoorFault (too few lines, a
// bad /NODE=) and a FileError are the expected ways out; anything else, a
// crash or a sanitizer report is a finding, and so is a field that holds more
// than the part of the file the kit reads.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "doorkit/door.h"
#include "doorkit/door_startup.h"
#include "doorkit/dropfile/line_file.h"
#include "doorkit/session_over.h"
#include "platform/fake/fake_platform.h"
#include "platform/files.h"

namespace {

// One file for the whole process, removed when it exits.
class FuzzFile {
 public:
  FuzzFile() {
    std::error_code ignored;
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm", ignored) ? "/dev/shm" : std::filesystem::temp_directory_path();
    path_ = (base / ("velmorathane-fuzz-cfg-" + std::to_string(::getpid()))).string();
  }
  ~FuzzFile() {
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

const std::string& Path() {
  static const FuzzFile file;
  return file.path();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::ofstream(Path(), std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  platform::fake::FakePlatform fake;
  fake.environment.variables = {{"PCBDRIVE", "C:"}, {"PCBDIR", "\\PCB"}, {"PCBNODE", "3"}, {"WCNODEID", "7"}};
  lintrove::Door door(fake.platform());
  try {
    lintrove::ReadConfigurationFile(door, Path());
  } catch (const lintrove::SessionOver&) {
  } catch (const lintrove::DoorFault&) {
  } catch (const platform::FileError&) {
  }
  // Four tokens of at most four bytes each can only make the path shorter or a little longer.
  const std::size_t most = lintrove::dropfile::kDropFileReadLimit + 16;
  const lintrove::DoorSession& s = door.session;
  if (s.dropFilePath.size() > most || s.bbsName.size() > most || s.sysopFullName.size() > most) {
    std::fprintf(stderr, "a configuration field holds more than was read\n");
    std::abort();
  }
  return 0;
}
