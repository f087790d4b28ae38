// The line choice as one table-like rule; see line_choice.h for the order.
#include "doorkit/line_choice.h"

#include <charconv>

namespace lintrove {
namespace {

using platform::LineKind;
using platform::LineOpenRequest;
using platform::LineProbe;

std::string HandleText(std::intptr_t handle) { return std::to_string(handle); }

LineChoice Local(std::string how) {
  LineChoice choice;
  choice.local = true;
  choice.how = std::move(how);
  return choice;
}

LineChoice Refused(std::string refusal) {
  LineChoice choice;
  choice.local = true;
  choice.how = refusal;
  choice.refusal = std::move(refusal);
  return choice;
}

LineChoice Open(LineOpenRequest request, std::string how) {
  LineChoice choice;
  choice.local = false;
  choice.request = std::move(request);
  choice.how = std::move(how);
  return choice;
}

// A socket the BBS left open: usable only when it is a connected stream socket.
LineChoice InheritedSocket(std::intptr_t handle, const LineSwitches& switches, bool telnet, LineProbe& probe,
                           std::string how) {
  if (!probe.IsConnectedStreamSocket(handle)) {
    return Refused("handle " + HandleText(handle) + " (" + how + ") is not a connected stream socket");
  }
  LineOpenRequest request;
  request.kind = LineKind::InheritedSocket;
  request.handle = handle;
  request.telnet = telnet;
  request.utf8 = switches.utf8;
  return Open(std::move(request), "socket " + HandleText(handle) + ", " + how);
}

LineChoice StandardHandles(const LineSwitches& switches, std::string how) {
  LineOpenRequest request;
  request.kind = LineKind::StandardHandles;
  request.utf8 = switches.utf8;
  return Open(std::move(request), "standard input and output, " + how);
}

// "HOST:PORT" (the port a number 1-65535, the host not empty; "[v6]:PORT" too)
// or a path (it holds a "/"). Anything else is refused.
LineChoice ConnectBack(const std::string& target, const LineSwitches& switches) {
  LineOpenRequest request;
  request.telnet = switches.telnet;
  request.utf8 = switches.utf8;
  const std::string how = "/CONNECT=" + target + " on the command line";
  if (target.find('/') != std::string::npos) {
    request.kind = LineKind::ConnectUnix;
    request.host = target;
    return Open(std::move(request), how);
  }
  const std::size_t colon = target.rfind(':');
  if (colon != std::string::npos && colon > 0 && colon + 1 < target.size()) {
    std::string host = target.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    int port = 0;
    const char* first = target.data() + colon + 1;
    const char* last = target.data() + target.size();
    auto [end, error] = std::from_chars(first, last, port);
    if (error == std::errc() && end == last && port >= 1 && port <= 65535 && !host.empty()) {
      request.kind = LineKind::ConnectTcp;
      request.host = host;
      request.tcpPort = port;
      return Open(std::move(request), how);
    }
  }
  return Refused("/CONNECT=" + target + " is neither HOST:PORT nor a Unix-socket path");
}

}  // namespace

LineChoice ChooseLine(const LineSwitches& switches, const DropFileFacts& dropFile, LineProbe& probe) {
  if (switches.local) return Local("LOCAL on the command line: no caller's line");
  if (switches.connect) return ConnectBack(*switches.connect, switches);

  const bool telnet = switches.telnet || dropFile.telnetByDefault;
  if (switches.socket) {
    if (switches.socketHandle) {
      return InheritedSocket(*switches.socketHandle, switches, switches.telnet, probe,
                             "/SOCKET=" + HandleText(*switches.socketHandle) + " on the command line");
    }
    if ((dropFile.line == DropFileLine::Door32 || dropFile.line == DropFileLine::Socket) && dropFile.handle) {
      return InheritedSocket(*dropFile.handle, switches, telnet, probe, "/SOCKET and the " + dropFile.name);
    }
    return Refused("/SOCKET on the command line, but the " + dropFile.name + " names no socket");
  }
  if (switches.standardHandles) return StandardHandles(switches, "/FD on the command line");

  switch (dropFile.line) {
    case DropFileLine::StandardHandles:
      return StandardHandles(switches, dropFile.name + " line 1 COM0:STDIO");
    case DropFileLine::Socket:
      if (!dropFile.handle) return Refused(dropFile.name + " line 1 names no socket handle");
      return InheritedSocket(*dropFile.handle, switches, telnet, probe, dropFile.name + " line 1 COM0:SOCKET");
    case DropFileLine::Door32:
      if (dropFile.handle && probe.IsConnectedStreamSocket(*dropFile.handle)) {
        return InheritedSocket(*dropFile.handle, switches, telnet, probe, dropFile.name + " line 2");
      }
      if (dropFile.commType == 1 && dropFile.handle) {
        // Whether the handle is a serial device is the backend's to find out when it opens it.
        LineOpenRequest request;
        request.kind = LineKind::InheritedSerial;
        request.handle = *dropFile.handle;
        request.utf8 = switches.utf8;
        return Open(std::move(request), "serial handle " + HandleText(*dropFile.handle) + ", " + dropFile.name +
                                            " lines 1-2");
      }
      if (!probe.StandardHandlesAreSysopTerminal()) {
        return StandardHandles(switches, dropFile.name + " line 2 is no socket and they are not the sysop's terminal");
      }
      return Local(dropFile.name + " line 2 is no socket and standard input is the sysop's terminal: no caller's line");
    case DropFileLine::SerialPort: {
      LineOpenRequest request;
      request.kind = LineKind::SerialPort;
      request.port = dropFile.port;
      request.irq = switches.irq;
      request.utf8 = switches.utf8;
      return Open(std::move(request), "serial port " + std::to_string(dropFile.port) + " from the " + dropFile.name);
    }
    case DropFileLine::NoPort:
      return Local("the " + dropFile.name + " names no port and the command line no line: no caller's line");
    case DropFileLine::None:
      break;
  }
  return Local("no drop file and no line on the command line: no caller's line");
}

}  // namespace lintrove
