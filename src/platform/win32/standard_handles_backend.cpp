// The caller on the standard input and output the BBS handed over. Anonymous
// pipes cannot be waited on, so a thread of the backend's own reads standard
// input and hands the bytes over, signalling an event; writes go straight out.
#include <memory>
#include <mutex>
#include <string>

#include "platform/win32/line_backend.h"

namespace platform::win32 {
namespace {

// What the reading thread and the line share; kept alive by whichever of the
// two ends last (a thread stuck in ReadFile may outlive the line).
struct Inbox {
  std::mutex mutex;
  std::string bytes;
  bool ended = false;  // end of file or a broken pipe
  HANDLE event = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
  ~Inbox() { ::CloseHandle(event); }
};

struct ReaderStart {
  HANDLE input;
  std::shared_ptr<Inbox> inbox;
};

DWORD WINAPI ReadStandardInput(void* parameter) {
  std::unique_ptr<ReaderStart> start(static_cast<ReaderStart*>(parameter));
  char buffer[4096];
  for (;;) {
    DWORD got = 0;
    BOOL ok = ::ReadFile(start->input, buffer, sizeof buffer, &got, nullptr);
    std::lock_guard<std::mutex> lock(start->inbox->mutex);
    if (!ok || got == 0) {
      start->inbox->ended = true;
      ::SetEvent(start->inbox->event);
      return 0;
    }
    start->inbox->bytes.append(buffer, got);
    ::SetEvent(start->inbox->event);
  }
}

class StandardHandlesBackend : public LineBackend {
 public:
  ~StandardHandlesBackend() override { Close(); }

  bool Open(const LineOpenRequest&) override {
    HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
    output_ = ::GetStdHandle(STD_OUTPUT_HANDLE);
    if (input == nullptr || input == INVALID_HANDLE_VALUE || output_ == nullptr || output_ == INVALID_HANDLE_VALUE) {
      failure_ = "the door was started without standard input and output";
      return false;
    }
    inbox_ = std::make_shared<Inbox>();
    auto* start = new ReaderStart{input, inbox_};
    thread_ = ::CreateThread(nullptr, 0, ReadStandardInput, start, 0, nullptr);
    if (thread_ == nullptr) {
      delete start;
      failure_ = "standard input cannot be read";
      return false;
    }
    return true;
  }

  void Close() override {
    if (thread_ == nullptr) return;
    // The thread is in ReadFile: cancel that read, and leave the thread be if
    // it does not end soon (the process ends after the door anyway).
    ::CancelSynchronousIo(thread_);
    ::WaitForSingleObject(thread_, 100);
    ::CloseHandle(thread_);
    thread_ = nullptr;
  }

  bool Receive(std::string& bytes) override {
    if (inbox_ == nullptr) return false;
    std::lock_guard<std::mutex> lock(inbox_->mutex);
    bytes += inbox_->bytes;
    inbox_->bytes.clear();
    if (inbox_->ended) return false;
    ::ResetEvent(inbox_->event);
    return true;
  }

  bool Transmit(std::string_view bytes, std::int64_t) override {
    // A pipe blocks a write until the BBS reads; a broken one fails.
    std::size_t sent = 0;
    while (sent < bytes.size()) {
      DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - sent, 65536));
      DWORD written = 0;
      if (!::WriteFile(output_, bytes.data() + sent, chunk, &written, nullptr) || written == 0) return false;
      sent += written;
    }
    return true;
  }

  HANDLE WaitHandle() override { return inbox_ != nullptr ? inbox_->event : nullptr; }

 private:
  HANDLE output_ = INVALID_HANDLE_VALUE;
  HANDLE thread_ = nullptr;
  std::shared_ptr<Inbox> inbox_;
};

}  // namespace

std::unique_ptr<LineBackend> MakeStandardHandlesBackend() { return std::make_unique<StandardHandlesBackend>(); }

}  // namespace platform::win32
