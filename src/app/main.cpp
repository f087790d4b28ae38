// Builds the real platform from the process's terminals and handles, then runs the door.
#include <cstdio>

int main() {
  std::fputs("velmorathane: the platform is not wired yet\n", stderr);
  return 1;
}
