// One kind of caller's line on one operating system, under StreamLine: how it
// is opened and given back, how bytes come in and go out, and what its modem
// lines say. StreamLine does what every kind shares: the buffer, the filters,
// loss tracking, purging and input translation. Kinds: a serial device, the
// standard handles the BBS handed over, a stream socket.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/line.h"
#include "platform/stream_filter.h"

namespace platform {

class LineBackend {
 public:
  // The most one Receive takes in, so that a flood cannot grow the buffer or
  // hold a purge without bound.
  static constexpr std::size_t kReceiveChunk = 4096;

  virtual ~LineBackend() = default;
  // Opens the line; on failure failure() names the device or peer and why.
  virtual bool Open(const LineOpenRequest& request) = 0;
  const std::string& failure() const { return failure_; }
  // Gives the line back as it was found; never hangs up the caller.
  virtual void Close() = 0;
  // Re-applies the settings and modem lines; never closes anything.
  virtual void Refresh() {}
  // Appends what has arrived, at most kReceiveChunk bytes, without waiting;
  // false once the line is gone (the peer closed, the pipe broke, an error).
  virtual bool Receive(std::string& bytes) = 0;
  // Sends every byte; false when the line is gone, a termination request
  // arrived, or nothing went out for stallLimitMs.
  virtual bool Transmit(std::string_view bytes, std::int64_t stallLimitMs) = 0;
  // True once the line is seen gone without reading (a hang-up on the descriptor).
  virtual bool HungUp() { return false; }
  // The carrier as the modem lines show it; true where there are none.
  virtual bool CarrierDetected() { return true; }
  virtual void SetDtr(bool /*on*/) {}
  // Drops what the system holds received but unread, where it can.
  virtual void DiscardInput() {}
  // Waits, at most limitMs, until what was sent has left the door's side.
  virtual void Drain(int /*limitMs*/) {}
  // How often the waiter must wake to look at the carrier, whose loss wakes no
  // wait (DCD on some serial devices); -1 when a loss wakes the wait itself.
  virtual int CarrierCheckMs() const { return -1; }
  // Whether the caller's side erases with DEL (a terminal whose erase
  // character is DEL): the line then reads DEL as backspace, the door's one.
  virtual bool ErasesWithDel() const { return false; }
  // A convention of the stream itself, put over it next to telnet (CR LF as one
  // CR on a BBS's standard handles); null when there is none.
  virtual std::unique_ptr<StreamFilter> StreamConvention() { return nullptr; }

 protected:
  std::string failure_;
};

}  // namespace platform
