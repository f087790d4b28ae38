// The caller on the standard input and output the BBS handed over. Anonymous
// pipes cannot be waited on, so a thread of the backend's own reads standard
// input and hands the bytes over, signalling an event. A pipe's write cannot
// be given a time limit either, so a second thread writes what the line hands
// it while the line waits for it with the stall limit; a write that does not
// end within it is cancelled and the line counts as gone.
#include <algorithm>
#include <memory>
#include <mutex>
#include <string>

#include "platform/cr_lf_filter.h"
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

// What the line hands the writing thread and what comes back; shared like the Inbox.
struct Outbox {
  HANDLE output = INVALID_HANDLE_VALUE;
  std::string bytes;   // to write; the thread owns it between work and done
  bool ok = true;      // whether the last write sent everything
  bool quit = false;   // the line is closing
  HANDLE work = ::CreateEventA(nullptr, FALSE, FALSE, nullptr);  // bytes (or quit) are there
  HANDLE done = ::CreateEventA(nullptr, TRUE, TRUE, nullptr);    // the thread is idle
  ~Outbox() {
    ::CloseHandle(work);
    ::CloseHandle(done);
  }
};

DWORD WINAPI WriteStandardOutput(void* parameter) {
  std::shared_ptr<Outbox> outbox(*static_cast<std::shared_ptr<Outbox>*>(parameter));
  delete static_cast<std::shared_ptr<Outbox>*>(parameter);
  for (;;) {
    ::WaitForSingleObject(outbox->work, INFINITE);
    if (outbox->quit) return 0;
    // A pipe blocks a write until the BBS reads; a broken one fails.
    std::size_t sent = 0;
    bool ok = true;
    while (ok && sent < outbox->bytes.size()) {
      DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(outbox->bytes.size() - sent, 65536));
      DWORD written = 0;
      ok = ::WriteFile(outbox->output, outbox->bytes.data() + sent, chunk, &written, nullptr) && written != 0;
      sent += written;
    }
    outbox->ok = ok;
    ::SetEvent(outbox->done);
  }
}

class StandardHandlesBackend : public Win32Backend {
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
    outbox_ = std::make_shared<Outbox>();
    outbox_->output = output_;
    auto* shared = new std::shared_ptr<Outbox>(outbox_);
    writer_ = ::CreateThread(nullptr, 0, WriteStandardOutput, shared, 0, nullptr);
    if (writer_ == nullptr) {
      delete shared;
      outbox_.reset();
      Close();
      failure_ = "standard output cannot be written";
      return false;
    }
    return true;
  }

  void Close() override {
    if (writer_ != nullptr) {
      // An idle writer ends at once; one stuck in a write is cancelled, or left be.
      outbox_->quit = true;
      ::SetEvent(outbox_->work);
      ::CancelSynchronousIo(writer_);
      ::WaitForSingleObject(writer_, 100);
      ::CloseHandle(writer_);
      writer_ = nullptr;
    }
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
    const std::size_t take = std::min(inbox_->bytes.size(), kReceiveChunk);
    bytes.append(inbox_->bytes, 0, take);
    inbox_->bytes.erase(0, take);
    // What came before the end is read first.
    if (!inbox_->bytes.empty()) return true;
    if (inbox_->ended) return false;
    ::ResetEvent(inbox_->event);
    return true;
  }

  // Synchronet's Standard I/O ends each line the caller types with CR LF.
  std::unique_ptr<StreamFilter> StreamConvention() override { return std::make_unique<CrLfFilter>(); }

  bool Transmit(std::string_view bytes, std::int64_t stallLimitMs) override {
    if (writer_ == nullptr || stalled_) return false;
    if (bytes.empty()) return true;
    outbox_->bytes.assign(bytes);
    ::ResetEvent(outbox_->done);
    ::SetEvent(outbox_->work);
    // One limit for the whole text: a write the BBS keeps blocked that long finds the line dead.
    if (::WaitForSingleObject(outbox_->done, static_cast<DWORD>(std::max<std::int64_t>(stallLimitMs, 0))) !=
        WAIT_OBJECT_0) {
      stalled_ = true;
      ::CancelSynchronousIo(writer_);
      return false;
    }
    return outbox_->ok;
  }

  HANDLE WaitHandle() override { return inbox_ != nullptr ? inbox_->event : nullptr; }

 private:
  HANDLE output_ = INVALID_HANDLE_VALUE;
  HANDLE thread_ = nullptr;
  std::shared_ptr<Inbox> inbox_;
  HANDLE writer_ = nullptr;
  std::shared_ptr<Outbox> outbox_;
  bool stalled_ = false;  // a write outlived the stall limit: nothing more is sent
};

}  // namespace

std::unique_ptr<Win32Backend> MakeStandardHandlesBackend() { return std::make_unique<StandardHandlesBackend>(); }

}  // namespace platform::win32
