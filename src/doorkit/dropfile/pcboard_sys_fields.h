// What the PCBOARD.SYS and USERS.SYS readers share; FillFromPcboardSys is in
// pcboard_sys.cpp.
#pragma once

#include "doorkit/door_session.h"

namespace lintrove::dropfile {

// Exit status when PCBOARD.SYS has no connect speed or USERS.SYS has no usable
// PCBOARD.SYS beside it: the program ends at once, without the error report.
constexpr int kNoConnectSpeedExit = 1;
constexpr int kNoPcboardSysExit = 1;

// Fills the session from session.pcboardSysImage; the USERS.SYS kind skips the
// password, the minutes used and the full name.
void FillFromPcboardSys(DoorSession& session, bool pcboardKind);

}  // namespace lintrove::dropfile
