#include "platform/stream_line.h"

#include "platform/telnet_filter.h"
#include "platform/utf8_filter.h"

namespace platform {

StreamLine::~StreamLine() {
  if (backend_ == nullptr) return;
  Flush();
  backend_->Close();
}

bool StreamLine::Open(const LineOpenRequest& request) {
  if (backend_ != nullptr) return true;
  failure_.clear();
  std::unique_ptr<LineBackend> backend = MakeBackend(request);
  if (backend == nullptr) {
    failure_ = "no backend for a " + std::string(LineKindName(request.kind));
    return false;
  }
  if (!backend->Open(request)) {
    failure_ = backend->failure();
    return false;
  }
  backend_ = std::move(backend);
  received_.clear();
  taken_ = 0;
  arrived_ = 0;
  lost_ = false;
  wakeForLoss_ = false;
  eraseIsDel_ = backend_->ErasesWithDel();
  filters_.Clear();
  if (request.telnet) filters_.Add(std::make_unique<TelnetFilter>());
  if (std::unique_ptr<StreamFilter> convention = backend_->StreamConvention()) filters_.Add(std::move(convention));
  if (request.utf8) filters_.Add(std::make_unique<Utf8Filter>());
  Transmit(filters_.Opening());
  return true;
}

void StreamLine::Close() {
  if (backend_ == nullptr) return;
  Flush();
  backend_->Close();
  backend_.reset();
  filters_.Clear();
  gathered_.clear();
  received_.clear();
  taken_ = 0;
}

void StreamLine::Refresh() {
  if (backend_ != nullptr) backend_->Refresh();
}

void StreamLine::Filter(std::string raw, std::string& toDoor) {
  arrived_ += raw.size();
  if (eraseIsDel_) {
    for (char& c : raw) {
      if (c == '\x7f') c = '\x08';
    }
  }
  std::string answers;
  filters_.Receive(std::move(raw), toDoor, answers);
  if (answers.empty()) return;
  gathered_ += answers;
  Flush();
}

void StreamLine::Fill() {
  if (backend_ == nullptr || lost_) return;
  if (taken_ >= received_.size()) {
    received_.clear();
    taken_ = 0;
  }
  std::string bytes;
  if (!backend_->Receive(bytes)) MarkLost();
  if (!bytes.empty()) Filter(std::move(bytes), received_);
}

void StreamLine::PurgeInput() {
  if (backend_ == nullptr) return;
  received_.clear();
  taken_ = 0;
  backend_->DiscardInput();
  // What the system still holds (a pipe or a socket has no flush) is read and
  // dropped, through the filters, so that a telnet negotiation is still answered.
  for (int i = 0; i < kPurgeReads && !lost_; ++i) {
    std::string bytes;
    if (!backend_->Receive(bytes)) MarkLost();
    if (bytes.empty()) break;
    std::string dropped;
    Filter(std::move(bytes), dropped);
  }
}

bool StreamLine::CharsWaiting() {
  if (backend_ == nullptr) return false;
  if (taken_ >= received_.size()) Fill();
  return taken_ < received_.size();
}

int StreamLine::ReadChar() {
  if (!CharsWaiting()) return -1;
  return static_cast<unsigned char>(received_[taken_++]);
}

bool StreamLine::Transmit(std::string_view bytes) {
  if (bytes.empty()) return true;
  if (lost_ || !backend_->Transmit(bytes, stallLimitMs_)) {
    MarkLost();
    return false;
  }
  return true;
}

bool StreamLine::Send(std::string_view bytes) {
  if (backend_ == nullptr || CarrierGone()) return false;
  gathered_ += filters_.Send(bytes);
  if (gathered_.size() < kGatherBytes) return true;
  Flush();
  return !lost_;
}

void StreamLine::Flush() {
  if (backend_ == nullptr || gathered_.empty()) return;
  std::string bytes;
  bytes.swap(gathered_);
  Transmit(bytes);
}

void StreamLine::MarkLost() {
  if (!lost_) wakeForLoss_ = true;
  lost_ = true;
}

int StreamLine::NextWaitCapMs() {
  if (wakeForLoss_) {
    wakeForLoss_ = false;
    return 0;
  }
  return WorthWaitingOn() ? backend_->CarrierCheckMs() : -1;
}

bool StreamLine::CarrierGone() {
  if (backend_ == nullptr) return false;
  if (!lost_ && backend_->HungUp()) MarkLost();
  if (lost_) {
    wakeForLoss_ = false;  // the door has heard of it
    return true;
  }
  return TerminationRequested() || !backend_->CarrierDetected();
}

void StreamLine::Drain(int limitMs) {
  Flush();
  if (backend_ != nullptr && !lost_) backend_->Drain(limitMs);
}

void StreamLine::SetDtr(bool on) {
  if (backend_ != nullptr) backend_->SetDtr(on);
}

}  // namespace platform
