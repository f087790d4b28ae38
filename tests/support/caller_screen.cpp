#include "support/caller_screen.h"

#include <algorithm>
#include <chrono>

#include "platform/cp437.h"

namespace testsupport {
namespace {

constexpr char kCursorRequest[] = "\x1b[6n";

// Length of the UTF-8 sequence a lead byte starts (1 for ASCII and stray bytes).
std::size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

long long NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

bool WaitForScreenThrough(const platform::ScreenModel& screen,
                          const std::function<bool(const platform::ScreenModel&)>& done, int timeoutMs,
                          const ReadOnceFor& read) {
  const long long deadline = NowMs() + timeoutMs;
  for (;;) {
    if (done(screen)) return true;
    const long long left = deadline - NowMs();
    if (left <= 0 || !read(static_cast<int>(left))) return done(screen);
  }
}

void ReadForTime(int timeoutMs, const ReadOnceFor& read) {
  const long long deadline = NowMs() + timeoutMs;
  for (;;) {
    const long long left = deadline - NowMs();
    if (left <= 0 || !read(static_cast<int>(left))) return;
  }
}

bool ScreenShows(const platform::ScreenModel& screen, const std::string& text) {
  for (int row = 1; row <= platform::ScreenModel::kRows; ++row) {
    if (screen.RowText(row).find(text) != std::string::npos) return true;
  }
  return false;
}

std::size_t AnswerCursorRequests(const std::string& output, std::size_t answeredUpTo,
                                 const std::function<void()>& answer) {
  std::size_t from = answeredUpTo;
  for (std::size_t at = output.find(kCursorRequest, from); at != std::string::npos;
       at = output.find(kCursorRequest, from)) {
    answer();
    from = at + sizeof kCursorRequest - 1;
  }
  return output.size() >= 3 ? std::max(from, output.size() - 3) : from;
}

std::string TakeUtf8AsCp437(std::string& pending) {
  std::string cp437;
  std::size_t i = 0;
  while (i < pending.size()) {
    const unsigned char lead = static_cast<unsigned char>(pending[i]);
    const std::size_t length = SequenceLength(lead);
    if (i + length > pending.size()) break;
    if (length == 1) {
      cp437.push_back(static_cast<char>(lead));
    } else {
      char32_t ch = lead & (0x7F >> length);
      for (std::size_t k = 1; k < length; ++k) ch = (ch << 6) | (static_cast<unsigned char>(pending[i + k]) & 0x3F);
      auto byte = platform::UnicodeToCp437(ch);
      cp437.push_back(static_cast<char>(byte ? *byte : '?'));
    }
    i += length;
  }
  pending.erase(0, i);
  return cp437;
}

}  // namespace testsupport
