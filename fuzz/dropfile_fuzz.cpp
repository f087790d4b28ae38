// libFuzzer target for the drop-file readers and writers, over the kit's own
// table of formats. The input is framed as
//   byte 0      which format (its value modulo the number of formats)
//   bytes 1-2   length of the side file (little-endian, modulo 1024): the
//               PCBOARD.SYS beside USERS.SYS, or the DOOR.SYS beside USERINFO.DAT
//   bytes 3-4   length of the PCBoard user file (little-endian, modulo 8192)
//   then the side file, the user file, and the drop file itself (the rest).
// Each run writes the files into one temporary directory (in memory where
// /dev/shm exists, as the writers flush what they write), runs the format's
// reader on a door over the fake platform, then its writer. Ending the
// session, a DoorFault and a FileError are the expected ways out; anything
// else, a crash or a sanitizer report is a finding.
// With VELMORATHANE_FUZZ_FORMAT_FOR=NAME in the environment the target prints
// the byte 0 that chooses the format of a file so named, and exits: the seeds
// are framed with it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>

#include "doorkit/door.h"
#include "doorkit/dropfile/drop_files.h"
#include "doorkit/session_over.h"
#include "platform/fake/fake_platform.h"
#include "platform/files.h"
#include "fuzz_directory.h"

namespace {

const std::string& Directory() {
  static const fuzzing::FuzzDirectory directory("velmorathane-fuzz");
  static const std::string path = directory.path();
  return path;
}

std::string Write(const std::string& name, const std::string& bytes) {
  return fuzzing::WriteInto(Directory(), name, bytes);
}

const std::span<const lintrove::dropfile::Format> kFormats = lintrove::dropfile::Formats();

std::size_t Take(const std::uint8_t*& data, std::size_t& size, std::size_t count) {
  count = count < size ? count : size;
  data += count;
  size -= count;
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* name = std::getenv("VELMORATHANE_FUZZ_FORMAT_FOR");
  if (name == nullptr) {
    // A refused file is logged (LNTROV.ERR, VELMORATHANE.LOG) in the current
    // folder: the fuzzer's own, not the folder it was started from.
    std::filesystem::current_path(Directory());
    return 0;
  }
  for (std::size_t i = 0; i < kFormats.size(); ++i) {
    if (kFormats[i].matches(name)) {
      std::printf("%zu\n", i);
      std::exit(0);
    }
  }
  std::exit(1);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 5) return 0;
  const lintrove::dropfile::Format& format = kFormats[data[0] % kFormats.size()];
  std::size_t sideLength = (data[1] | (data[2] << 8)) % 1024;
  std::size_t userLength = (data[3] | (data[4] << 8)) % 8192;
  Take(data, size, 5);
  const std::uint8_t* start = data;
  std::string side(start, start + Take(data, size, sideLength));
  start = data;
  std::string userFile(start, start + Take(data, size, userLength));
  std::string dropFile(data, data + size);

  std::string usersPath = Write("USERS", userFile);
  std::string pcboardDat;
  for (int line = 1; line <= 78; ++line) pcboardDat += (line == 29 ? usersPath : line == 78 ? "-1" : "") + "\r\n";
  Write("PCBOARD.DAT", pcboardDat);
  std::string name = format.fileName;
  if (name == "USERS.SYS") Write("PCBOARD.SYS", side);
  if (name == "USERINFO.DAT") Write("DOOR.SYS", side);
  std::string path = Write(name, dropFile);

  platform::fake::FakePlatform fake;
  lintrove::Door door(fake.platform());
  door.session.dropFilePath = path;
  try {
    format.read(door, path);
    door.session.dropFileKind = format.kind;
    door.session.minutesLeft = door.session.minutesLeftAtStart;
    if (format.write != nullptr) format.write(door);
  } catch (const lintrove::SessionOver&) {
  } catch (const lintrove::DoorFault&) {
  } catch (const platform::FileError&) {
  }
  return 0;
}
