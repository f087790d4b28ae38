// The remote caller the sysop-console tests share: node 1 at 2400, in the door
// since 10:15 (the fake clock's start) with an hour, on his first call.
#pragma once

#include "doorkit/door_session.h"

namespace sysoptest {

inline void PresetCaller(lintrove::DoorSession& s) {
  s.nodeNumber = 1;
  s.connectSpeed = "2400";
  s.userFullName = "Ada Lovelace";
  s.doorName = "Velmorathane";
  s.doorVersion = "  Version 3.3";
  s.minutesLeftAtStart = 60;
  s.doorStartMinute = 615;
  s.logonMinute = 615;
  s.logonTimeText = "10:15";
  s.timesOn = 1;
}

}  // namespace sysoptest
