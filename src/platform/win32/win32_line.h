// The caller's line on Windows. Open() picks the backend for the request's
// kind (a socket, inherited or connected back; the standard handles; a serial
// port) and the filters it asks for (telnet, UTF-8; on standard handles the
// CR LF of Synchronet's Standard I/O taken as one CR). The rules are the same
// for all: reads never wait, sends go out completely, and the carrier is gone
// once the peer closed, the pipe broke, a write failed, RLSD dropped, or a
// close, logoff or shutdown event arrived.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/environment.h"
#include "platform/filter_chain.h"
#include "platform/line.h"
#include "platform/win32/line_backend.h"
#include "platform/win32/wait_source.h"

namespace platform::win32 {

class Win32Line : public Line, public WaitSource {
 public:
  explicit Win32Line(Environment& environment) : environment_(environment) {}
  ~Win32Line() override { Close(); }

  bool Open(const LineOpenRequest& request) override;
  std::string OpenFailure() const override { return failure_; }
  void Close() override;
  void Refresh() override;
  bool IsOpen() const override { return backend_ != nullptr; }
  void PurgeInput() override;
  bool CharsWaiting() override;
  int ReadChar() override;
  bool Send(std::string_view bytes) override;
  bool CarrierGone() override;
  void SetDtr(bool on) override;
  void Drain(int limitMs) override;
  std::string TakeNotice() override { return filters_.TakeNotice(); }

  void AddWaitHandles(std::vector<HANDLE>& handles) override;
  // Also true when the line was found gone and CarrierGone has not said so
  // yet: the waiter returns, so the door hears of it at once.
  bool HasBufferedInput() override { return IsOpen() && (taken_ < received_.size() || (lost_ && !lossReported_)); }

  // A send that gets nothing out for this long finds the line dead.
  static constexpr std::int64_t kStallLimitMs = 60000;
  void SetStallLimitMs(std::int64_t ms) { stallLimitMs_ = ms; }

 private:
  void Fill();
  // Sends bytes already encoded for the peer.
  bool SendRaw(std::string_view bytes);

  Environment& environment_;
  std::unique_ptr<LineBackend> backend_;
  FilterChain filters_;
  std::string received_;  // filtered, not yet taken
  std::size_t taken_ = 0;
  bool lost_ = false;
  bool lossReported_ = false;  // CarrierGone has said the line is lost
  std::int64_t stallLimitMs_ = kStallLimitMs;
  std::string failure_;
};

}  // namespace platform::win32
