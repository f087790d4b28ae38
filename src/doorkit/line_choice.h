// Where the caller is: the kit's one rule that turns the command line, what
// the drop file says about the line, and what the handles are (the platform's
// LineProbe) into the line to open (or none: a local session), with a short
// note of how it was found. Both the program's entry and the kit's start-up use
// it, so they always agree.
//
// In order, the first that applies:
//   "LOCAL"                      no caller's line
//   /CONNECT=HOST:PORT or PATH   the door connects back (TCP, or a Unix socket)
//   /SOCKET=n                    inherited socket n
//   /SOCKET                      the socket the drop file names
//   /FD                          standard input and output
//   DOOR.SYS "COM0:STDIO"        standard input and output
//   DOOR.SYS "COM0:SOCKETn"      inherited socket n
//   DOOR32.SYS                   line 2 a connected socket: that socket; else
//                                line 1 "1" (serial) and a handle on line 2:
//                                that inherited serial line; else standard
//                                input and output when they are not the
//                                sysop's terminal; else no caller's line
//   a serial port 1-15           that serial port
//   otherwise (COM0, LOCAL)      no caller's line
// A socket that is not a connected stream socket, or a /CONNECT target that is
// neither, is refused. /TELNET makes a socket's stream raw telnet; a DOOR32.SYS
// whose writer hands over raw telnet sockets sets it by default. /UTF8 applies
// to any line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/line.h"
#include "platform/line_probe.h"

namespace lintrove {

// What the command line says about the line.
struct LineSwitches {
  bool local = false;            // "LOCAL"
  bool standardHandles = false;  // "/FD"
  bool socket = false;           // "/SOCKET" or "/SOCKET=n"
  std::optional<std::intptr_t> socketHandle;  // the n of "/SOCKET=n"
  std::optional<std::string> connect;         // the target of "/CONNECT="
  bool telnet = false;           // "/TELNET"
  bool utf8 = false;             // "/UTF8"
  int irq = 0;                   // a serial port's IRQ, as the command line gives it
};

// What the drop file says about the line.
enum class DropFileLine : std::uint8_t {
  None,             // no drop file was read
  NoPort,           // port 0, COM0 or speed LOCAL: nothing names a caller's line
  SerialPort,       // a serial port, 1-15
  StandardHandles,  // DOOR.SYS "COM0:STDIO"
  Socket,           // DOOR.SYS "COM0:SOCKETn"
  Door32,           // DOOR32.SYS: lines 1-2 and the handles decide
};

struct DropFileFacts {
  DropFileLine line = DropFileLine::None;
  int port = 0;                          // SerialPort
  std::optional<std::intptr_t> handle;   // Socket; DOOR32.SYS line 2 when it is a handle
  int commType = 0;                      // DOOR32.SYS line 1: 0 local, 1 serial, 2 telnet
  bool telnetByDefault = false;          // DOOR32.SYS line 4 names a writer of raw telnet sockets
  std::string name = "drop file";        // the file's kind, for the note ("DOOR32.SYS")
};

struct LineChoice {
  bool local = true;         // no caller's line: a local session
  platform::LineOpenRequest request;  // the line to open, when not local
  std::string how;           // how it was found, for the sysop's log
  std::string refusal;       // not empty: the line named is not usable; start-up ends with this
};

LineChoice ChooseLine(const LineSwitches& switches, const DropFileFacts& dropFile, platform::LineProbe& probe);

}  // namespace lintrove
