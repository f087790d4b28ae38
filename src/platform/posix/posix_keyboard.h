// The sysop's keyboard: the sysop terminal in raw mode, read without waiting,
// its bytes turned into keys by the KeyDecoder. Without a sysop terminal no key
// ever comes.
#pragma once

#include <cstdint>

#include "platform/clock.h"
#include "platform/key_decoder.h"
#include "platform/keyboard.h"
#include "platform/posix/poll_source.h"
#include "platform/posix/sysop_terminal.h"

namespace platform::posix {

class PosixKeyboard : public Keyboard, public PollSource {
 public:
  // terminal may be null (headless).
  PosixKeyboard(SysopTerminal* terminal, Clock& clock);

  std::string ReadKey() override;
  void Drain() override;

  void AddPollFds(std::vector<pollfd>& fds) override;
  bool HasBufferedInput() override { return decoder_.HasKey(); }
  int MaxWaitMs() override;

 private:
  bool Usable() const;
  void Pump();

  SysopTerminal* terminal_;
  Clock& clock_;
  KeyDecoder decoder_;
  std::int64_t lastFeedMs_;
  bool closed_ = false;  // the terminal went away; stop polling it
};

}  // namespace platform::posix
