// The caller's line on this machine. Open() picks the backend for the request
// (the standard handles, a serial device, a socket) from a table of kinds and
// puts the request's filters over its stream (telnet next to the wire, then
// UTF-8); the reading, writing and carrier rules are the same for all: reads
// never wait, sends are written out completely, the filters' answers to the
// peer go out as they arise, and the carrier is gone on end of file, a
// hang-up, a write error, DCD low, or once SIGHUP/SIGTERM arrived.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/environment.h"
#include "platform/filter_chain.h"
#include "platform/line.h"
#include "platform/posix/line_backend.h"
#include "platform/posix/poll_source.h"

namespace platform::posix {

class PosixLine : public Line, public PollSource {
 public:
  explicit PosixLine(Environment& environment) : environment_(environment) {}
  ~PosixLine() override { Close(); }

  bool Open(const LineOpenRequest& request) override;
  std::string OpenFailure() const override { return openFailure_; }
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

  void AddPollFds(std::vector<pollfd>& fds) override;
  bool HasBufferedInput() override { return IsOpen() && !received_.empty(); }
  int MaxWaitMs() override;

  // A send that gets nothing out for this long finds the line dead (a caller
  // who sent XOFF and hung up, a stuck pseudo-terminal).
  static constexpr std::int64_t kStallLimitMs = 60000;
  void SetStallLimitMs(std::int64_t ms) { stallLimitMs_ = ms; }

  // The backend in use, for inspection; null while closed.
  LineBackend* backend() { return backend_.get(); }

 private:
  void Fill();
  // Raw bytes from the wire through the filters; what is for the door is
  // appended to toDoor, the filters' answers are sent to the peer.
  void Filter(std::string raw, std::string& toDoor);
  bool WriteRaw(std::string_view bytes);
  void MarkLost();

  Environment& environment_;
  std::unique_ptr<LineBackend> backend_;
  FilterChain filters_;
  std::string openFailure_;
  std::string received_;  // read from the line, not yet taken
  std::size_t taken_ = 0;
  bool lost_ = false;  // end of file, hang-up or a failed write was seen
  bool wakeForLoss_ = false;  // the loss was found since the last wait began
  std::int64_t stallLimitMs_ = kStallLimitMs;
};

}  // namespace platform::posix
