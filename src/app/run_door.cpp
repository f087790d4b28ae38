// The door as one function call: one whole session on a given platform.
#include "app/run_door.h"

#include <exception>

#include "doorkit/door.h"
#include "doorkit/session_over.h"
#include "doorkit/sysop_log.h"
#include "game/game_main.h"

namespace app {

int RunDoor(platform::Platform& platform) {
  lintrove::Door door(platform);
  try {
    velmorathane::GameMain(door);
  } catch (const lintrove::SessionOver& over) {
    if (over.exitCode != 0) door.run.ending = lintrove::SessionEnding::Error;
    lintrove::LogSessionEnd(door);
    return over.exitCode;
  }
}

int RunDoorCatchingFailure(platform::Platform& platform, std::string& failure) {
  try {
    return RunDoor(platform);
  } catch (const std::exception& e) {
    failure = e.what();
  } catch (...) {
    failure = "unexpected failure";
  }
  return 1;
}

}  // namespace app
