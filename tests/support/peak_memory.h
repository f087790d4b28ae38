// The largest amount of memory the test process has held, for tests that show
// a reader stays bounded however large its file is.
#pragma once

#include <sys/resource.h>

namespace testsupport {

// Under the address sanitizer freed memory waits in a quarantine of up to
// 256 MB before it is reused, so the peak grows with what was freed and says
// nothing of what a reader holds at once.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kPeakMemoryShowsWhatIsHeld = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kPeakMemoryShowsWhatIsHeld = false;
#else
inline constexpr bool kPeakMemoryShowsWhatIsHeld = true;
#endif
#else
inline constexpr bool kPeakMemoryShowsWhatIsHeld = true;
#endif

// The peak resident set so far, in bytes.
inline long PeakMemory() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss * 1024L;
}

}  // namespace testsupport
