#include "platform/win32/win32_line.h"

#include "platform/cr_lf_filter.h"
#include "platform/telnet_filter.h"
#include "platform/utf8_filter.h"
#include "platform/win32/termination.h"

namespace platform::win32 {

bool Win32Line::Open(const LineOpenRequest& request) {
  if (backend_ != nullptr) return true;
  std::unique_ptr<LineBackend> backend;
  switch (request.kind) {
    case LineKind::InheritedSocket:
    case LineKind::ConnectTcp:
    case LineKind::ConnectUnix:
      backend = MakeSocketBackend();
      break;
    case LineKind::StandardHandles:
      backend = MakeStandardHandlesBackend();
      break;
    case LineKind::SerialPort:
    case LineKind::InheritedSerial:
      backend = MakeSerialBackend(environment_);
      break;
  }
  if (backend == nullptr || !backend->Open(request)) {
    failure_ = backend != nullptr ? backend->failure() : "no such kind of line";
    return false;
  }
  backend_ = std::move(backend);
  filters_.Clear();
  if (request.telnet) filters_.Add(std::make_unique<TelnetFilter>());
  if (request.kind == LineKind::StandardHandles) filters_.Add(std::make_unique<CrLfFilter>());
  if (request.utf8) filters_.Add(std::make_unique<Utf8Filter>());
  received_.clear();
  taken_ = 0;
  lost_ = false;
  lossReported_ = false;
  failure_.clear();
  std::string opening = filters_.Opening();
  if (!opening.empty() && !SendRaw(opening)) lost_ = true;
  return true;
}

void Win32Line::Close() {
  if (backend_ == nullptr) return;
  backend_->Close();
  backend_.reset();
  filters_.Clear();
  received_.clear();
  taken_ = 0;
}

void Win32Line::Refresh() {
  if (backend_ != nullptr) backend_->Refresh();
}

void Win32Line::Fill() {
  if (backend_ == nullptr || lost_) return;
  if (taken_ >= received_.size()) {
    received_.clear();
    taken_ = 0;
  }
  std::string bytes;
  if (!backend_->Receive(bytes)) lost_ = true;
  if (bytes.empty()) return;
  std::string answers;
  filters_.Receive(std::move(bytes), received_, answers);
  if (!answers.empty() && !SendRaw(answers)) lost_ = true;
}

void Win32Line::PurgeInput() {
  if (backend_ == nullptr) return;
  Fill();
  received_.clear();
  taken_ = 0;
}

bool Win32Line::CharsWaiting() {
  if (backend_ == nullptr) return false;
  if (taken_ >= received_.size()) Fill();
  return taken_ < received_.size();
}

int Win32Line::ReadChar() {
  if (!CharsWaiting()) return -1;
  return static_cast<unsigned char>(received_[taken_++]);
}

bool Win32Line::SendRaw(std::string_view bytes) {
  if (!backend_->Transmit(bytes, stallLimitMs_)) {
    lost_ = true;
    return false;
  }
  return true;
}

bool Win32Line::Send(std::string_view bytes) {
  if (backend_ == nullptr || CarrierGone()) return false;
  return SendRaw(filters_.Send(bytes));
}

bool Win32Line::CarrierGone() {
  if (backend_ == nullptr) return false;
  if (lost_ || TerminationRequested()) {
    lossReported_ = true;
    return true;
  }
  return !backend_->CarrierDetected();
}

void Win32Line::SetDtr(bool on) {
  if (backend_ != nullptr) backend_->SetDtr(on);
}

void Win32Line::Drain(int limitMs) {
  if (backend_ != nullptr && !lost_) backend_->Drain(limitMs);
}

void Win32Line::AddWaitHandles(std::vector<HANDLE>& handles) {
  // A line known to be gone is not waited on: its signal would wake the waiter every time.
  if (backend_ == nullptr || lost_) return;
  if (taken_ >= received_.size()) Fill();
  if (lost_) return;
  HANDLE h = backend_->WaitHandle();
  if (h != nullptr) handles.push_back(h);
}

}  // namespace platform::win32
