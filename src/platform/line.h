// The caller's line. Backends: a serial device, the standard handles a BBS
// hands over, a stream socket (inherited by handle, or connected back to the
// BBS), and an in-memory fake. Telnet and UTF-8 are filters over any of them.
// Reads never wait; the Waiter is the only place that blocks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Where the caller's bytes come from.
enum class LineKind : std::uint8_t {
  SerialPort,       // a serial device, by port number
  InheritedSerial,  // a serial device the BBS left open, by handle, kept with the BBS's settings
  StandardHandles,  // the standard input and output the BBS handed over
  InheritedSocket,  // a connected stream socket the BBS left open, by handle
  ConnectTcp,       // the door connects back to the BBS at host:tcpPort
  ConnectUnix,      // the door connects back to the BBS at a Unix-socket path
};

struct LineOpenRequest {
  LineKind kind = LineKind::SerialPort;
  int port = 0;  // SerialPort: 1-15; which device a port means is the backend's business
  int irq = 0;   // SerialPort: 0 = the port's default; kept for the record
  // InheritedSocket, InheritedSerial: the handle the BBS left open; intptr_t so
  // that a Windows SOCKET or HANDLE fits.
  std::intptr_t handle = -1;
  // ConnectTcp: the host name or address and the TCP port; ConnectUnix: the path in host.
  std::string host;
  int tcpPort = 0;
  bool telnet = false;  // the stream carries raw telnet: commands filtered, IAC doubled
  bool utf8 = false;    // the caller's terminal speaks UTF-8, not code page 437
};

// A request for a line of this kind, everything else at its default.
inline LineOpenRequest RequestFor(LineKind kind, int port = 0) {
  LineOpenRequest request;
  request.kind = kind;
  request.port = port;
  return request;
}

// How long a line whose draining cannot be observed waits before it is given
// back (a pseudo-terminal; a Windows line).
inline constexpr int kUnobservedDrainMs = 250;

// A short name of the kind for messages ("serial port", "socket", ...).
std::string_view LineKindName(LineKind kind);

class Line {
 public:
  virtual ~Line() = default;
  // Opens the line; true when it is usable. Opening raises DTR and RTS.
  virtual bool Open(const LineOpenRequest& request) = 0;
  // Why the last Open failed, naming the device or peer ("/dev/ttyS0: No such
  // file or directory", "connection refused"); empty when it did not fail or
  // the backend gave no reason.
  virtual std::string OpenFailure() const { return {}; }
  // Gives the line back as it was found. Never hangs up the caller: the BBS
  // does that after the door has ended.
  virtual void Close() = 0;
  // Re-applies the line's settings without closing it, so a refresh never drops
  // the connection.
  virtual void Refresh() = 0;
  virtual bool IsOpen() const = 0;
  virtual void PurgeInput() = 0;
  virtual bool CharsWaiting() = 0;
  // The next received byte (0-255), or -1 when none is waiting.
  virtual int ReadChar() = 0;
  // Sends every byte in order; false when the carrier is gone (nothing more is
  // sent). A line may gather what is sent and write it out in one piece at
  // the next Flush, which the waiter does before it blocks or pauses.
  virtual bool Send(std::string_view bytes) = 0;
  // Writes out at once what Send has gathered.
  virtual void Flush() {}
  // How many bytes have arrived from the wire since the line opened, before
  // any filter: a wake that brought only bytes the filters took in (a telnet
  // negotiation) shows here and not in CharsWaiting.
  virtual std::uint64_t BytesArrived() const { return 0; }
  // True when the line is open and the carrier is absent (peer closed, hung up, DCD low).
  virtual bool CarrierGone() = 0;
  virtual void SetDtr(bool on) = 0;
  // Waits, at most limitMs, until what was sent has left the door's side of
  // the line, so that a BBS that stops reading when the door ends still gets
  // the last words. A line that cannot tell waits a short fixed time.
  virtual void Drain(int limitMs) = 0;
  // A limit the caller's bytes ran into on this line (a telnet negotiation
  // that would not end), in words for the sysop's log: each given once;
  // empty when none is waiting.
  virtual std::string TakeNotice() { return {}; }
};

}  // namespace platform
