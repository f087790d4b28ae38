// The caller's line over any backend on any system. Open() takes the backend
// the system's line makes for the request and puts the request's filters over
// its stream (telnet next to the wire, the stream's own convention, then
// UTF-8). The rules are the same everywhere: reads never wait and take in at
// most one chunk at a time; what the door sends is gathered and written out
// in one piece when the door next waits or pauses (the waiter flushes), when
// kGatherBytes are held, or at Close, so that a screen update leaves in one
// write and a relaying BBS that holds small segments back (Nagle) has nothing
// to hold; each write goes out completely within the stall limit; the
// filters' answers to the peer go out as they arise, with what was gathered; a purge drains what
// the system holds through the filters, bounded; DEL reads as backspace where
// the caller's side erases with DEL; and the carrier is gone once a read found
// the end, the line hung up, a write failed, the modem lines say so, or the
// process was asked to end.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/filter_chain.h"
#include "platform/line.h"
#include "platform/line_backend.h"
#include "platform/line_policy.h"

namespace platform {

class StreamLine : public Line {
 public:
  static constexpr std::int64_t kStallLimitMs = line_policy::kStallLimitMs;
  // A purge reads at most this many chunks: a caller who never stops sending
  // cannot hold it.
  static constexpr int kPurgeReads = 64;
  // What is gathered leaves at once when it reaches this size.
  static constexpr std::size_t kGatherBytes = 8192;

  ~StreamLine() override;

  bool Open(const LineOpenRequest& request) override;
  std::string OpenFailure() const override { return failure_; }
  void Close() override;
  void Refresh() override;
  bool IsOpen() const override { return backend_ != nullptr; }
  void PurgeInput() override;
  bool CharsWaiting() override;
  int ReadChar() override;
  bool Send(std::string_view bytes) override;
  void Flush() override;
  bool CarrierGone() override;
  void SetDtr(bool on) override;
  void Drain(int limitMs) override;
  std::string TakeNotice() override { return filters_.TakeNotice(); }

  std::uint64_t BytesArrived() const override { return arrived_; }

  void SetStallLimitMs(std::int64_t ms) { stallLimitMs_ = ms; }

 protected:
  // The backend for the request on this system; null when no kind takes it.
  virtual std::unique_ptr<LineBackend> MakeBackend(const LineOpenRequest& request) = 0;
  // Whether the process was asked to end (a hang-up signal, a close event).
  virtual bool TerminationRequested() = 0;

  LineBackend* openBackend() const { return backend_.get(); }
  // What the waiter needs. Whether input is held already; whether the line is
  // still worth waiting on (a line known gone would wake every wait); and the
  // longest the next wait may last for the line's sake: 0 once a loss was
  // found (a read's end of file wakes no wait once the line is no longer
  // waited on), so the door hears of it now, until one wait has ended for it
  // or CarrierGone has said so; else the backend's carrier check.
  bool HasBufferedInput() const { return backend_ != nullptr && taken_ < received_.size(); }
  bool WorthWaitingOn() const { return backend_ != nullptr && !lost_; }
  int NextWaitCapMs();
  // Takes in what has arrived when nothing is held (the Windows waiter asks
  // before it waits, since a handle's signal may already be spent).
  void FillIfEmpty() {
    if (backend_ != nullptr && taken_ >= received_.size()) Fill();
  }

 private:
  void Fill();
  // Raw bytes through the filters; what is for the door is appended to toDoor,
  // the filters' answers go to the peer.
  void Filter(std::string raw, std::string& toDoor);
  bool Transmit(std::string_view bytes);
  void MarkLost();

  std::unique_ptr<LineBackend> backend_;
  FilterChain filters_;
  std::string failure_;
  std::string gathered_;  // sent by the door, encoded for the wire, not yet written
  std::string received_;  // filtered, not yet taken
  std::size_t taken_ = 0;
  std::uint64_t arrived_ = 0;  // raw bytes taken in since the line opened
  bool eraseIsDel_ = false;
  bool lost_ = false;         // a read found the end, the line hung up, or a write failed
  bool wakeForLoss_ = false;  // the loss was found since the last wait began
  std::int64_t stallLimitMs_ = kStallLimitMs;
};

}  // namespace platform
