// Refusing a data file that is not a regular file, as the platform's reads do.
#include "regular_file.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/files.h"

namespace admin {
namespace fs = std::filesystem;

void RequireRegularFile(const std::string& path, const std::string& operation) {
  std::error_code ec;
  const fs::file_type type = fs::status(path, ec).type();
  if (type == fs::file_type::none || type == fs::file_type::not_found || type == fs::file_type::regular) return;
  if (type == fs::file_type::directory) throw platform::FileError(EISDIR, operation, path);
  throw platform::FileError(platform::kNotRegularFileError, operation, path, "not a regular file");
}

}  // namespace admin
