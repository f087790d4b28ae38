// Scripted input for tests: what the caller types on the line and the sysop on
// the keyboard, in one ordered script. Each step is released when the program
// waits for input and everything before it has been read, after the step's own
// delay; so a script reads like a person answering prompts as they appear.
#pragma once

#include <cstdint>
#include <deque>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fake/fake_clock.h"
#include "platform/keyboard.h"
#include "platform/line.h"
#include "platform/waiter.h"

namespace platform::fake {

// Thrown when the program waits longer than the script allows with nothing
// left to give it: a test that would otherwise wait forever fails instead.
class ScriptRanDry : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class InputScript {
 public:
  enum class Source { Line, Absorbed, Keyboard, CarrierDrop, Terminate };
  struct Step {
    Source source;
    std::string bytes;
    std::int64_t delayMs;
  };

  InputScript& Caller(std::string_view bytes, std::int64_t delayMs = 0) {
    steps_.push_back({Source::Line, std::string(bytes), delayMs});
    return *this;
  }
  // Bytes that arrive on the line and that its filters take in (a telnet
  // client's answers to the negotiation): nothing for the door to read.
  InputScript& Absorbed(std::string_view bytes, std::int64_t delayMs = 0) {
    steps_.push_back({Source::Absorbed, std::string(bytes), delayMs});
    return *this;
  }
  // A sysop key: one character, or ExtendedKey(scan) for an extended key.
  InputScript& Sysop(std::string_view key, std::int64_t delayMs = 0) {
    steps_.push_back({Source::Keyboard, std::string(key), delayMs});
    return *this;
  }
  InputScript& DropCarrier(std::int64_t delayMs = 0) {
    steps_.push_back({Source::CarrierDrop, {}, delayMs});
    return *this;
  }
  InputScript& Terminate(std::int64_t delayMs = 0) {
    steps_.push_back({Source::Terminate, {}, delayMs});
    return *this;
  }

  bool empty() const { return steps_.empty(); }
  std::size_t remaining() const { return steps_.size(); }
  std::deque<Step>& steps() { return steps_; }

 private:
  std::deque<Step> steps_;
};

class FakeLine : public Line {
 public:
  bool Open(const LineOpenRequest& request) override;
  std::string OpenFailure() const override { return openSucceeds_ ? std::string() : openFailure_; }
  void Close() override { open_ = false; ++closeCount_; }
  void Refresh() override { ++refreshCount_; }
  bool IsOpen() const override { return open_; }
  void PurgeInput() override { pending_.clear(); }
  bool CharsWaiting() override { return !pending_.empty(); }
  int ReadChar() override;
  bool Send(std::string_view bytes) override;
  bool CarrierGone() override { return open_ && carrierLost_; }
  void SetDtr(bool on) override { dtr_ = on; }
  void Drain(int limitMs) override { drains_.push_back(limitMs); }
  std::uint64_t BytesArrived() const override { return arrived_; }
  std::string TakeNotice() override {
    if (notices_.empty()) return {};
    std::string notice = std::move(notices_.front());
    notices_.pop_front();
    return notice;
  }

  // Test side.
  // A notice from the line's filters, as a telnet negotiation bound gives one.
  void AddNotice(std::string notice) { notices_.push_back(std::move(notice)); }
  void Deliver(std::string_view bytes) {
    pending_.append(bytes);
    arrived_ += bytes.size();
  }
  // Bytes the line's filters took in: they arrived, and nothing is for the door.
  void Absorb(std::string_view bytes) { arrived_ += bytes.size(); }
  void LoseCarrier() { carrierLost_ = true; }
  void SetOpenSucceeds(bool ok) { openSucceeds_ = ok; }
  // Open fails and gives this reason.
  void FailOpen(std::string reason) {
    openSucceeds_ = false;
    openFailure_ = std::move(reason);
  }
  // A terminal that answers a query: the first send containing request after
  // `ignored` such sends is answered with reply, as if it had arrived at once.
  void AnswerRequest(std::string_view request, std::string_view reply, int ignored = 0) {
    answerRequest_ = request;
    answerReply_ = reply;
    answerIgnored_ = ignored;
  }
  // Everything sent to the caller since the start (or the last TakeSent).
  const std::string& sent() const { return sent_; }
  std::string TakeSent() { std::string s; s.swap(sent_); return s; }
  const LineOpenRequest& lastOpen() const { return lastOpen_; }
  int openCount() const { return openCount_; }
  int closeCount() const { return closeCount_; }
  int refreshCount() const { return refreshCount_; }
  bool dtr() const { return dtr_; }
  bool carrierLost() const { return carrierLost_; }
  // The limits of every Drain asked for, in order.
  const std::vector<int>& drains() const { return drains_; }

 private:
  bool open_ = false;
  bool openSucceeds_ = true;
  bool carrierLost_ = false;
  bool dtr_ = false;
  std::vector<int> drains_;
  std::string pending_;
  std::uint64_t arrived_ = 0;
  std::string sent_;
  std::deque<std::string> notices_;
  std::string openFailure_;
  std::string answerRequest_;
  std::string answerReply_;
  int answerIgnored_ = 0;
  LineOpenRequest lastOpen_;
  int openCount_ = 0;
  int closeCount_ = 0;
  int refreshCount_ = 0;
};

class FakeKeyboard : public Keyboard {
 public:
  std::string ReadKey() override;
  void Drain() override { keys_.clear(); }
  void Deliver(std::string_view key) { keys_.emplace_back(key); }
  bool HasKeys() const { return !keys_.empty(); }

 private:
  std::deque<std::string> keys_;
};

// Advances the virtual clock while the program waits, releasing script steps.
class FakeWaiter : public Waiter {
 public:
  FakeWaiter(FakeClock& clock, InputScript& script, FakeLine& line, FakeKeyboard& keyboard)
      : clock_(clock), script_(script), line_(line), keyboard_(keyboard) {}

  void WaitForInput(int timeoutMs) override;
  void Sleep(int ms) override;
  bool TerminationRequested() override { return terminated_; }
  // As if SIGHUP or SIGTERM arrived now (from inside a fake shell, say).
  void RequestTermination() { terminated_ = true; }

  // How long the program may wait with an empty script before the test fails.
  void SetDryLimitMs(std::int64_t ms) { dryLimitMs_ = ms; }
  int waitCount() const { return waitCount_; }
  std::int64_t sleptMs() const { return sleptMs_; }

 private:
  bool InputPending();
  void Release(InputScript::Step& step);

  FakeClock& clock_;
  InputScript& script_;
  FakeLine& line_;
  FakeKeyboard& keyboard_;
  bool terminated_ = false;
  bool stepArmed_ = false;
  std::int64_t stepDueMs_ = 0;
  std::int64_t dryLimitMs_ = 4LL * 3600 * 1000;
  std::int64_t dryStartMs_ = -1;
  int waitCount_ = 0;
  std::int64_t sleptMs_ = 0;
};

}  // namespace platform::fake
