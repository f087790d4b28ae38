// Where the caller is, as the kit finds it: the command line's line switches,
// what the drop file read into the session says about the line, and the
// platform's line choice over both; the start-up refused when the line named
// is not there. The program's entry makes the same choice before the door
// runs (PeekCallerLine), from the same files read silently.
//   command_line.cpp  ReadLineSwitches
//   caller_line.cpp   DropFileLineFacts, WriterSendsRawTelnet, ChooseCallerLine, PeekCallerLine,
//                     OpenCallerLine
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "doorkit/door.h"
#include "platform/environment.h"
#include "doorkit/line_choice.h"

namespace lintrove {

// "LOCAL", "/FD", "/SOCKET", "/SOCKET=n", "/CONNECT=HOST:PORT", "/CONNECT=PATH",
// "/TELNET", "/UTF8" from the whole command line, each a word of its own in
// any case ("LOCAL" and "/FD" by the kit's older rule, HasCommandLineSwitch).
lintrove::LineSwitches ReadLineSwitches(std::string_view commandLine);

// What the drop file read into the session says about the line: DOOR32.SYS
// lines 1, 2 and 4; DOOR.SYS "COM0:STDIO" and "COM0:SOCKETn"; a port 1-15
// unless the speed is LOCAL.
lintrove::DropFileFacts DropFileLineFacts(const DoorSession& session);

// Whether DOOR32.SYS line 4 names a BBS package whose inherited sockets carry
// raw telnet (WWIV, Mystic, EleBBS, Magicka).
bool WriterSendsRawTelnet(std::string_view bbsId);

// The line choice for this session.
lintrove::LineChoice ChooseCallerLine(Door& door, std::string_view commandLine);

// The same choice made before the door runs, from the command tail, the
// configuration file and the drop file's line fields, read without a word on
// any screen; a file that cannot be read counts as no drop file (the start-up
// reports it properly). Exact in what the entry needs: whether the caller is
// on the standard handles.
lintrove::LineChoice PeekCallerLine(platform::Environment& environment, platform::LineProbe& probe);

// The start-up cannot go on: the message on the local screen, one line in
// LNTROV.ERR under errorNumber and location, a short wait, the run ended
// (exit status 1). The drop file is left as it is.
[[noreturn]] void RefuseToStart(Door& door, const std::string& message, std::int16_t errorNumber,
                                std::int16_t location);

// Opens the line the choice named (the start-up's last step when the session
// is not local). A socket line that cannot be opened refuses the start-up; the
// the standard handles keep the kit's "Fossil driver not initialized!".
void OpenCallerLine(Door& door, const lintrove::LineChoice& choice);

}  // namespace lintrove
