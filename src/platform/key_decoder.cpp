#include "platform/key_decoder.h"

#include "platform/keyboard.h"

namespace platform {
namespace {

constexpr std::uint8_t kEsc = 0x1B;
constexpr std::size_t kMaxSequence = 24;  // longer is garbage, not a key

struct Mapping {
  std::string_view body;  // what follows the introducer
  char scan;
};

// After ESC [.
constexpr Mapping kCsiKeys[] = {
    {"A", scan::kUp},    {"B", scan::kDown},  {"C", scan::kRight}, {"D", scan::kLeft},
    {"H", scan::kHome},  {"1~", scan::kHome}, {"7~", scan::kHome}, {"13~", scan::kF3},
    {"14~", scan::kF4},  {"15~", scan::kF5},  {"18~", scan::kF7},  {"19~", scan::kF8},
    {"20~", scan::kF9},  {"21~", scan::kF10},
};

// After ESC O.
constexpr Mapping kSs3Keys[] = {
    {"A", scan::kUp}, {"B", scan::kDown}, {"C", scan::kRight}, {"D", scan::kLeft},
    {"H", scan::kHome}, {"R", scan::kF3}, {"S", scan::kF4},
};

// After ESC [ [ (the linux console's F1-F5).
constexpr Mapping kLinuxKeys[] = {{"C", scan::kF3}, {"D", scan::kF4}, {"E", scan::kF5}};

template <std::size_t N>
bool Find(const Mapping (&table)[N], std::string_view body, char& scanCode) {
  for (const Mapping& m : table) {
    if (m.body == body) {
      scanCode = m.scan;
      return true;
    }
  }
  return false;
}

}  // namespace

void KeyDecoder::Feed(std::string_view bytes, std::int64_t elapsedMs) {
  if (state_ != State::Ground) {
    pendingAgeMs_ += elapsedMs > 0 ? elapsedMs : 0;
    if (pendingAgeMs_ >= kEscapeWaitMs) Settle();
  }
  for (char c : bytes) Byte(static_cast<std::uint8_t>(c));
}

std::string KeyDecoder::NextKey() {
  if (keys_.empty()) return {};
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

std::int64_t KeyDecoder::MsUntilSettled() const {
  if (state_ == State::Ground) return -1;
  return pendingAgeMs_ >= kEscapeWaitMs ? 0 : kEscapeWaitMs - pendingAgeMs_;
}

void KeyDecoder::Clear() {
  Drop();
  keys_.clear();
}

void KeyDecoder::Emit(std::string key) { keys_.push_back(std::move(key)); }

void KeyDecoder::Start(State state, std::uint8_t b) {
  state_ = state;
  pending_.assign(1, static_cast<char>(b));
  pendingAgeMs_ = 0;
}

void KeyDecoder::Settle() {
  // Nothing more came: a lone ESC is the ESC key, a lone 0xEE is Alt-N, and a
  // sequence cut short is nobody's key.
  if (state_ == State::Escape) {
    Emit(std::string(1, static_cast<char>(kEsc)));
  } else if (state_ == State::MetaN) {
    Emit(ExtendedKey(scan::kAltN));
  }
  Drop();
}

void KeyDecoder::Ground(std::uint8_t b) {
  if (b == kEsc) {
    Start(State::Escape, b);
  } else if (b == 0x7F) {
    Emit(std::string(1, '\x08'));
  } else if (b == 0xF8) {
    Emit(ExtendedKey(scan::kAltX));
  } else if (b == 0xEE) {
    // Meta-n, or the first byte of a three-byte UTF-8 character: the next byte tells.
    Start(State::MetaN, b);
    utf8_.Start(b);
  } else if (b >= 0x80) {
    // The first byte of a UTF-8 character; a stray byte of none is dropped.
    if (utf8_.Start(b)) Start(State::Utf8, b);
  } else {
    Emit(std::string(1, static_cast<char>(b)));
  }
}

void KeyDecoder::Byte(std::uint8_t b) {
  switch (state_) {
    case State::Ground:
      Ground(b);
      return;

    case State::Escape:
      if (b == '[') {
        state_ = State::Csi;
        pending_.push_back('[');
      } else if (b == 'O') {
        state_ = State::Ss3;
        pending_.push_back('O');
      } else if (b == 'x' || b == 'X') {
        Drop();
        Emit(ExtendedKey(scan::kAltX));
      } else if (b == 'n' || b == 'N') {
        Drop();
        Emit(ExtendedKey(scan::kAltN));
      } else if (b == kEsc) {
        // ESC ESC: the first was a key of its own; the second may start a sequence.
        Emit(std::string(1, static_cast<char>(kEsc)));
        Start(State::Escape, b);
      } else if (b >= 0x20 && b <= 0x7F) {
        Drop();  // Alt with another key: not one the door knows
      } else {
        // ESC then a control key: two keys.
        Drop();
        Emit(std::string(1, static_cast<char>(kEsc)));
        Ground(b);
      }
      return;

    case State::Csi:
      if (pending_.size() == 2 && b == '[') {
        state_ = State::LinuxFunction;
        pending_.push_back('[');
      } else if ((b >= 0x40 && b <= 0x7E) || b == '$') {
        // rxvt ends shifted keys with '$'; it is a final byte here.
        pending_.push_back(static_cast<char>(b));
        EmitCsi();
      } else if (b >= 0x20 && b <= 0x3F) {
        pending_.push_back(static_cast<char>(b));
        if (pending_.size() > kMaxSequence) state_ = State::CsiDiscard;
      } else {
        Drop();
        Ground(b);
      }
      return;

    case State::CsiDiscard:
      if ((b >= 0x40 && b <= 0x7E) || b == '$') {
        Drop();
      } else if (b < 0x20 || b > 0x7E) {
        Drop();
        Ground(b);
      }
      return;

    case State::Ss3:
      if (b >= '0' && b <= ';') {
        // Modifier digits (ESC O 5 R and the like): part of an unknown key.
        pending_.push_back(static_cast<char>(b));
        if (pending_.size() > kMaxSequence) Drop();
      } else if (b >= 0x40 && b <= 0x7E) {
        pending_.push_back(static_cast<char>(b));
        EmitSs3();
      } else {
        Drop();
        Ground(b);
      }
      return;

    case State::LinuxFunction: {
      Drop();
      char scanCode = 0;
      if (b >= 0x40 && b <= 0x7E) {
        if (Find(kLinuxKeys, std::string_view(reinterpret_cast<const char*>(&b), 1), scanCode)) {
          Emit(ExtendedKey(scanCode));
        }
      } else {
        Ground(b);
      }
      return;
    }

    case State::MetaN:
      if (utf8_.Continues(b)) {
        state_ = State::Utf8;
        utf8_.Next(b);
        pending_.push_back(static_cast<char>(b));
      } else {
        Drop();
        Emit(ExtendedKey(scan::kAltN));
        Ground(b);
      }
      return;

    case State::Utf8:
      switch (utf8_.Next(b)) {
        case Utf8Decoder::Step::More:
          pending_.push_back(static_cast<char>(b));
          return;
        case Utf8Decoder::Step::Done: {
          const char32_t character = utf8_.value();
          Drop();
          if (auto byte = DoorByteFor(character)) Emit(std::string(1, static_cast<char>(*byte)));
          return;
        }
        case Utf8Decoder::Step::Broken:
          Drop();
          Ground(b);
          return;
      }
      return;
  }
}

void KeyDecoder::EmitCsi() {
  char scanCode = 0;
  bool known = Find(kCsiKeys, std::string_view(pending_).substr(2), scanCode);
  Drop();
  if (known) Emit(ExtendedKey(scanCode));
}

void KeyDecoder::EmitSs3() {
  char scanCode = 0;
  bool known = Find(kSs3Keys, std::string_view(pending_).substr(2), scanCode);
  Drop();
  if (known) Emit(ExtendedKey(scanCode));
}

}  // namespace platform
