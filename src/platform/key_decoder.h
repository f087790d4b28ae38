// Turns what a terminal sends for a key press into the keys the door reads: one
// character for an ordinary key, NUL + scan code (platform::scan) for the
// extended keys the door acts on. Pure code: fed bytes and the milliseconds
// that passed, it never reads a clock, so tests drive the timing.
//
// Understood: cursor keys and Home as CSI or SS3 (ESC[A, ESCOA, ESC[H, ESCOH,
// ESC[1~, ESC[7~), F3-F5 and F7-F10 in the xterm, VT220, rxvt and linux-console
// forms (ESCOR, ESC[13~, ESC[[C, ESC[15~, ESC[18~..ESC[21~), Alt-X and Alt-N as
// ESC + letter or as 8-bit meta (0xF8, 0xEE). A lone ESC, with nothing after it
// for kEscapeWaitMs, is the ESC key. Any other sequence is dropped whole. DEL is
// read as backspace (8), as a PC keyboard gives it, and UTF-8 is read by
// Utf8Decoder's rule, the one of the caller's line: characters the code page
// has become their CP437 byte.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "platform/utf8_decoder.h"

namespace platform {

class KeyDecoder {
 public:
  static constexpr std::int64_t kEscapeWaitMs = 50;

  // Bytes that arrived elapsedMs after the previous call.
  void Feed(std::string_view bytes, std::int64_t elapsedMs);
  // Time passing without input: settles an unfinished sequence once it has waited long enough.
  void Elapse(std::int64_t elapsedMs) { Feed({}, elapsedMs); }

  bool HasKey() const { return !keys_.empty(); }
  // The oldest decoded key, "" when none.
  std::string NextKey();
  // Milliseconds until an unfinished sequence settles by itself; -1 when none is waiting.
  std::int64_t MsUntilSettled() const;
  // Forgets decoded keys and any unfinished sequence.
  void Clear();

 private:
  enum class State { Ground, Escape, Csi, CsiDiscard, Ss3, LinuxFunction, Utf8, MetaN };

  void Byte(std::uint8_t b);
  void Ground(std::uint8_t b);
  void Start(State state, std::uint8_t b);
  void Emit(std::string key);
  void EmitCsi();
  void EmitSs3();
  void Drop() {
    state_ = State::Ground;
    pending_.clear();
    utf8_.Reset();
  }
  void Settle();

  State state_ = State::Ground;
  std::string pending_;            // bytes of the unfinished sequence
  std::int64_t pendingAgeMs_ = 0;  // how long it has waited
  Utf8Decoder utf8_;               // the character of State::Utf8 (and the 0xEE of State::MetaN)
  std::deque<std::string> keys_;
};

}  // namespace platform
