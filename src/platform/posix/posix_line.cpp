#include "platform/posix/posix_line.h"

#include "platform/posix/fd_io.h"
#include "platform/posix/signals.h"
#include "platform/posix/socket_backend.h"
#include "platform/telnet_filter.h"
#include "platform/utf8_filter.h"

namespace platform::posix {
namespace {

// The kinds of line, tried in order; the first that takes the request is used.
struct BackendKind {
  bool (*takes)(const LineOpenRequest& request);
  std::unique_ptr<LineBackend> (*make)(Environment& environment);
};

const BackendKind kBackendKinds[] = {
    {[](const LineOpenRequest& r) { return r.kind == LineKind::StandardHandles; },
     [](Environment&) -> std::unique_ptr<LineBackend> { return std::make_unique<StandardHandlesBackend>(); }},
    {[](const LineOpenRequest& r) { return r.kind == LineKind::SerialPort || r.kind == LineKind::InheritedSerial; },
     [](Environment& e) -> std::unique_ptr<LineBackend> { return std::make_unique<SerialBackend>(e); }},
    {[](const LineOpenRequest& r) {
       return r.kind == LineKind::InheritedSocket || r.kind == LineKind::ConnectTcp || r.kind == LineKind::ConnectUnix;
     },
     [](Environment&) -> std::unique_ptr<LineBackend> { return std::make_unique<SocketBackend>(); }},
};

}  // namespace

bool PosixLine::Open(const LineOpenRequest& request) {
  if (backend_ != nullptr) return true;
  openFailure_.clear();
  for (const BackendKind& kind : kBackendKinds) {
    if (!kind.takes(request)) continue;
    std::unique_ptr<LineBackend> backend = kind.make(environment_);
    if (!backend->Open(request)) {
      openFailure_ = backend->OpenFailure();
      return false;
    }
    backend_ = std::move(backend);
    received_.clear();
    taken_ = 0;
    lost_ = false;
    wakeForLoss_ = false;
    filters_.Clear();
    if (request.telnet) filters_.Add(std::make_unique<TelnetFilter>());
    if (request.utf8) filters_.Add(std::make_unique<Utf8Filter>());
    WriteRaw(filters_.Opening());
    return true;
  }
  openFailure_ = "no backend for a " + std::string(LineKindName(request.kind));
  return false;
}

void PosixLine::Filter(std::string raw, std::string& toDoor) {
  backend_->DecodeInput(raw);
  std::string replies;
  filters_.Receive(std::move(raw), toDoor, replies);
  WriteRaw(replies);
}

bool PosixLine::WriteRaw(std::string_view bytes) {
  if (bytes.empty()) return true;
  int error = WriteAll(backend_->writeFd(), bytes, [this](std::int64_t stalledMs) {
    return !TerminationRequested() && stalledMs < stallLimitMs_;
  });
  if (error != 0) {
    MarkLost();
    return false;
  }
  return true;
}

void PosixLine::Close() {
  if (backend_ == nullptr) return;
  backend_->Close();
  backend_.reset();
  filters_.Clear();
  received_.clear();
  taken_ = 0;
}

void PosixLine::Refresh() {
  if (backend_ != nullptr) backend_->Refresh();
}

void PosixLine::Fill() {
  if (backend_ == nullptr || lost_) return;
  if (taken_ >= received_.size()) {
    received_.clear();
    taken_ = 0;
  }
  std::string bytes;
  ReadResult r = ReadAvailable(backend_->readFd(), bytes);
  if (r == ReadResult::Closed) MarkLost();
  if (bytes.empty()) return;
  Filter(std::move(bytes), received_);
}

void PosixLine::PurgeInput() {
  if (backend_ == nullptr) return;
  received_.clear();
  taken_ = 0;
  backend_->DiscardInput();
  // What the system still held (a pipe or socket has no flush): read and
  // drop, through the filters so that a telnet negotiation is still answered.
  for (int i = 0; i < 64; ++i) {
    std::string bytes;
    ReadResult r = ReadAvailable(backend_->readFd(), bytes);
    if (r == ReadResult::Closed) MarkLost();
    if (r != ReadResult::Data) break;
    std::string dropped;
    Filter(std::move(bytes), dropped);
  }
}

bool PosixLine::CharsWaiting() {
  if (backend_ == nullptr) return false;
  if (taken_ >= received_.size()) Fill();
  return taken_ < received_.size();
}

int PosixLine::ReadChar() {
  if (!CharsWaiting()) return -1;
  return static_cast<unsigned char>(received_[taken_++]);
}

bool PosixLine::Send(std::string_view bytes) {
  if (backend_ == nullptr || CarrierGone()) return false;
  return WriteRaw(filters_.Send(backend_->EncodeOutput(bytes)));
}

void PosixLine::MarkLost() {
  if (!lost_) wakeForLoss_ = true;
  lost_ = true;
}

int PosixLine::MaxWaitMs() {
  // A loss found while reading (a socket's end of file wakes no poll once
  // the line is no longer polled) ends the next wait at once, so the door
  // notices it now; only once, so that no wait spins on a dead line.
  if (wakeForLoss_) {
    wakeForLoss_ = false;
    return 0;
  }
  return backend_ != nullptr && !lost_ ? backend_->CarrierCheckMs() : -1;
}

bool PosixLine::CarrierGone() {
  if (backend_ == nullptr) return false;
  if (lost_ || TerminationRequested()) return true;
  if (HungUp(backend_->readFd()) || (backend_->writeFd() != backend_->readFd() && HungUp(backend_->writeFd()))) {
    MarkLost();
    return true;
  }
  return !backend_->CarrierDetected();
}

void PosixLine::SetDtr(bool on) {
  if (backend_ != nullptr) backend_->SetDtr(on);
}

void PosixLine::Drain(int limitMs) {
  if (backend_ != nullptr && !lost_) backend_->Drain(limitMs);
}

void PosixLine::AddPollFds(std::vector<pollfd>& fds) {
  // A line known to be gone is not polled: its hang-up would wake the waiter
  // at once, every time.
  if (backend_ == nullptr || lost_) return;
  fds.push_back(pollfd{backend_->readFd(), POLLIN, 0});
}

}  // namespace platform::posix
