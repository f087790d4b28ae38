// velmorathane-admin: the sysop's tool.
#include <iostream>
#include <string>
#include <vector>

#include "admin_commands.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return admin::RunAdmin(args, std::cout, std::cerr);
}
