// One kind of caller's line behind Win32Line: how it is opened and given back,
// how bytes come in and go out, and the handle that is signalled when it has
// something to say. Win32Line does the buffering, filtering and carrier
// bookkeeping that all kinds share.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/environment.h"
#include "platform/line.h"
#include "platform/win32/windows_headers.h"

namespace platform::win32 {

class LineBackend {
 public:
  virtual ~LineBackend() = default;
  virtual bool Open(const LineOpenRequest& request) = 0;
  virtual void Close() = 0;
  virtual void Refresh() {}
  // Appends what has arrived, without waiting; false once the line is gone
  // (the peer closed, the pipe broke, an error).
  virtual bool Receive(std::string& bytes) = 0;
  // Sends every byte; false when the line is gone or nothing went out for stallLimitMs.
  virtual bool Transmit(std::string_view bytes, std::int64_t stallLimitMs) = 0;
  // The carrier as the modem lines show it; true where there are none.
  virtual bool CarrierDetected() { return true; }
  virtual void SetDtr(bool /*on*/) {}
  // Waits for what was sent to leave, at most limitMs. Windows shows no send
  // queue of a socket, pipe or port that could be read without waiting on
  // it, so this is a short fixed wait in which the BBS can take the bytes.
  virtual void Drain(int limitMs) {
    if (limitMs > 0) ::Sleep(static_cast<DWORD>(limitMs < kUnobservedDrainMs ? limitMs : kUnobservedDrainMs));
  }
  // Signalled when Receive may have something, or the line's state changed.
  virtual HANDLE WaitHandle() = 0;
  // Why Open failed, for the sysop.
  const std::string& failure() const { return failure_; }

 protected:
  std::string failure_;
};

// A connected stream socket: inherited from the BBS by handle (left open at the
// end: it is the BBS's), or connected back to the BBS (closed at the end).
std::unique_ptr<LineBackend> MakeSocketBackend();
// The standard input and output the BBS handed over: pipes or anything else
// ReadFile takes, read on a thread of their own since pipes cannot be waited on.
std::unique_ptr<LineBackend> MakeStandardHandlesBackend();
// A serial port: port n is \\.\COMn unless VELMORATHANE_PORT<n> names another device.
std::unique_ptr<LineBackend> MakeSerialBackend(Environment& environment);

}  // namespace platform::win32
