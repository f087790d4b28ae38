#include "platform/line.h"

namespace platform {

std::string_view LineKindName(LineKind kind) {
  switch (kind) {
    case LineKind::SerialPort: return "serial port";
    case LineKind::InheritedSerial: return "inherited serial line";
    case LineKind::StandardHandles: return "standard input and output";
    case LineKind::InheritedSocket: return "inherited socket";
    case LineKind::ConnectTcp: return "TCP connection to the BBS";
    case LineKind::ConnectUnix: return "Unix-socket connection to the BBS";
  }
  return "line";
}

}  // namespace platform
