// velmorathane-admin: the sysop's tool.
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "admin_commands.h"

namespace {

// The tool's own file, so that what ships beside it is found wherever it is
// installed or copied: the system's link to the running program, else argv[0].
std::string ProgramPath(const char* argv0) {
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec && !self.empty()) return self.string();
  if (argv0 == nullptr) return {};
  std::filesystem::path given(argv0);
  if (!given.has_parent_path()) return {};
  return std::filesystem::absolute(given, ec).lexically_normal().string();
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return admin::RunAdmin(args, std::cout, std::cerr, ProgramPath(argc > 0 ? argv[0] : nullptr));
}
