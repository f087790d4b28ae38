// The caller's line. Backends: the handle a BBS hands over (standard input and
// output), a serial device, and an in-memory fake; a telnet socket later.
// Reads never wait; the Waiter is the only place that blocks.
#pragma once

#include <string>
#include <string_view>

namespace platform {

struct LineOpenRequest {
  int port = 0;             // 1-15; which device a serial port means is the backend's business
  int irq = 0;              // 0 = the port's default; kept for the record
  bool handedOver = false;  // the BBS already owns the line: use the handle it gave us
};

class Line {
 public:
  virtual ~Line() = default;
  // Opens the line; true when it is usable. Opening raises DTR and RTS.
  virtual bool Open(const LineOpenRequest& request) = 0;
  // Why the last Open failed, naming the device ("/dev/ttyS0: No such file or
  // directory"); empty when it did not fail or gave no reason.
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
  // Sends every byte in order; false when the carrier is gone (nothing more is sent).
  virtual bool Send(std::string_view bytes) = 0;
  // True when the line is open and the carrier is absent (peer closed, hung up, DCD low).
  virtual bool CarrierGone() = 0;
  virtual void SetDtr(bool on) = 0;
};

}  // namespace platform
