// What a test's end of a door's line (a pseudo-terminal, a socket) does with
// the bytes the door sends: waits on the screen model they are read into, the
// answers an ANSI terminal gives to cursor-position requests, and UTF-8 shown
// in code page 437. Free of any operating system: the reading is a callback.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "platform/screen_model.h"

namespace testsupport {

// Milliseconds on the steady clock, for deadlines.
long long NowMs();

// Reads once, waiting up to the milliseconds given; false when nothing more
// can come (the line closed or ended).
using ReadOnceFor = std::function<bool(int timeoutMs)>;

// Reads until done(screen) holds or timeoutMs passes or nothing more can come;
// whether done holds at the end.
bool WaitForScreenThrough(const platform::ScreenModel& screen,
                          const std::function<bool(const platform::ScreenModel&)>& done, int timeoutMs,
                          const ReadOnceFor& read);
// Reads for timeoutMs without waiting for anything, or until nothing more can come.
void ReadForTime(int timeoutMs, const ReadOnceFor& read);
// True when some row of the screen holds text.
bool ScreenShows(const platform::ScreenModel& screen, const std::string& text);

// Calls answer once for every cursor-position request (ESC [6n) in output from
// answeredUpTo on; the position to search from next time, a little before the
// end, since a request may arrive split.
std::size_t AnswerCursorRequests(const std::string& output, std::size_t answeredUpTo,
                                 const std::function<void()>& answer);

// Takes the whole UTF-8 sequences off the front of pending, as code page 437
// ('?' for a character it lacks); an incomplete sequence at the end stays.
std::string TakeUtf8AsCp437(std::string& pending);

}  // namespace testsupport
