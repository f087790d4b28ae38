#include "platform/fake/fake_input.h"

namespace platform::fake {

bool FakeLine::Open(const LineOpenRequest& request) {
  lastOpen_ = request;
  ++openCount_;
  if (!openSucceeds_) return false;
  open_ = true;
  dtr_ = true;
  return true;
}

int FakeLine::ReadChar() {
  if (pending_.empty()) return -1;
  unsigned char c = static_cast<unsigned char>(pending_.front());
  pending_.erase(0, 1);
  return c;
}

bool FakeLine::Send(std::string_view bytes) {
  if (carrierLost_) return false;
  sent_.append(bytes);
  if (!answerRequest_.empty() && bytes.find(answerRequest_) != std::string_view::npos) {
    if (answerIgnored_ > 0) {
      --answerIgnored_;
    } else {
      pending_.append(answerReply_);
      answerRequest_.clear();
    }
  }
  return true;
}

std::string FakeKeyboard::ReadKey() {
  if (keys_.empty()) return {};
  std::string key = keys_.front();
  keys_.pop_front();
  return key;
}

bool FakeWaiter::InputPending() { return line_.CharsWaiting() || keyboard_.HasKeys(); }

void FakeWaiter::Release(InputScript::Step& step) {
  switch (step.source) {
    case InputScript::Source::Line:
      line_.Deliver(step.bytes);
      break;
    case InputScript::Source::Absorbed:
      line_.Absorb(step.bytes);
      break;
    case InputScript::Source::Keyboard:
      keyboard_.Deliver(step.bytes);
      break;
    case InputScript::Source::CarrierDrop:
      line_.LoseCarrier();
      break;
    case InputScript::Source::Terminate:
      terminated_ = true;
      break;
  }
}

void FakeWaiter::WaitForInput(int timeoutMs) {
  ++waitCount_;
  if (timeoutMs < 0) timeoutMs = 0;
  if (InputPending() || terminated_) return;
  if (script_.empty()) {
    if (dryStartMs_ < 0) dryStartMs_ = clock_.MonotonicMs();
    if (clock_.MonotonicMs() - dryStartMs_ > dryLimitMs_) {
      throw ScriptRanDry("the program waits for input but the script has nothing left");
    }
    clock_.Advance(timeoutMs);
    return;
  }
  dryStartMs_ = -1;
  InputScript::Step& step = script_.steps().front();
  if (!stepArmed_) {
    stepArmed_ = true;
    stepDueMs_ = clock_.MonotonicMs() + step.delayMs;
  }
  if (stepDueMs_ <= clock_.MonotonicMs() + timeoutMs) {
    if (stepDueMs_ > clock_.MonotonicMs()) clock_.Advance(stepDueMs_ - clock_.MonotonicMs());
    InputScript::Step released = step;
    script_.steps().pop_front();
    stepArmed_ = false;
    Release(released);
    return;
  }
  clock_.Advance(timeoutMs);
}

void FakeWaiter::Sleep(int ms) {
  if (ms > 0) {
    clock_.Advance(ms);
    sleptMs_ += ms;
  }
}

}  // namespace platform::fake
