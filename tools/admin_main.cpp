// velmorathane-admin: the sysop's tool.
#include <iostream>
#include <string>
#include <vector>

#include "admin_commands.h"
#include "platform/program_path.h"

// The tool finds what ships beside it (the question file) from its own file.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return admin::RunAdmin(args, std::cout, std::cerr, platform::RunningProgramPath(argc > 0 ? argv[0] : nullptr));
}
