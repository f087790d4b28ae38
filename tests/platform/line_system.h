// What the line contract suite needs of one operating system: its line, a
// loopback socket with the far end held by the test, a listener to connect
// back to, handles that are no connected socket, and its waiter. Each system's
// test build defines MakeLineSystem once.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/stream_line.h"

namespace linecontract {

// The far end of a socket line, as the BBS or the caller holds it.
class Peer {
 public:
  virtual ~Peer() = default;
  virtual void Send(std::string_view bytes) = 0;
  // What arrived until count bytes came, the end came, or timeoutMs passed.
  virtual std::string Receive(std::size_t count, int timeoutMs = 5000) = 0;
  // Whether the other end closed within timeoutMs (what it still sent is dropped).
  virtual bool SeesEnd(int timeoutMs) = 0;
  virtual void Close() = 0;
};

struct SocketPair {
  std::intptr_t door = -1;  // the end the BBS hands the door, owned by the system object
  std::unique_ptr<Peer> peer;
};

class Listener {
 public:
  virtual ~Listener() = default;
  virtual int port() const = 0;
  // The next connection within timeoutMs; null when none came.
  virtual std::unique_ptr<Peer> Accept(int timeoutMs) = 0;
};

class LineSystem {
 public:
  virtual ~LineSystem() = default;
  virtual std::unique_ptr<platform::StreamLine> MakeLine() = 0;
  // A loopback TCP connection.
  virtual SocketPair ConnectedPair() = 0;
  virtual std::unique_ptr<Listener> Listen() = 0;
  // Handles that are open but no connected stream socket (a listening one, an
  // unconnected one, a file, ...), and one that is not open at all, by name.
  virtual std::vector<std::pair<std::string, std::intptr_t>> NotConnectedSockets() = 0;
  // Waits in the system's waiter on line alone, up to ms.
  virtual void Wait(platform::StreamLine& line, int ms) = 0;
  // Whether the handle is still open and a socket.
  virtual bool StillOpen(std::intptr_t handle) = 0;
  virtual bool KeepAliveOn(std::intptr_t handle) = 0;
  virtual bool NoDelayOn(std::intptr_t handle) = 0;
};

std::unique_ptr<LineSystem> MakeLineSystem();

}  // namespace linecontract
