// Refusing a data file that is not a regular file.
#include "regular_file.h"

#include <cerrno>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "platform/files.h"

namespace admin {
namespace fs = std::filesystem;

namespace {

const char* KindOf(fs::file_type type) {
  switch (type) {
    case fs::file_type::fifo:
      return "a FIFO";
    case fs::file_type::socket:
      return "a socket";
    case fs::file_type::block:
    case fs::file_type::character:
      return "a device";
    default:
      return "of an unknown kind";
  }
}

}  // namespace

void RequireRegularFile(const std::string& path, const std::string& operation) {
  std::error_code ec;
  const fs::file_type type = fs::status(path, ec).type();
  if (type == fs::file_type::none || type == fs::file_type::not_found || type == fs::file_type::regular) return;
  if (type == fs::file_type::directory) throw platform::FileError(EISDIR, operation, path);
  throw std::runtime_error(path + ": " + operation + ": not a regular file (" + KindOf(type) + ")");
}

std::string ReadRegularFile(const std::string& path) {
  RequireRegularFile(path);
  return platform::ReadFile(path);
}

}  // namespace admin
