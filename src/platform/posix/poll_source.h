// What the waiter needs from a thing it waits on: the descriptors to poll, and
// whether input is already held in memory (then waiting would be wrong).
#pragma once

#include <poll.h>
#include <vector>

namespace platform::posix {

class PollSource {
 public:
  virtual ~PollSource() = default;
  virtual void AddPollFds(std::vector<pollfd>& fds) = 0;
  virtual bool HasBufferedInput() = 0;
  // Called before every wait and pause: a line writes out what it gathered.
  virtual void BeforeWait() {}
  // The longest the waiter may block for this source's sake; -1 = no limit.
  virtual int MaxWaitMs() { return -1; }
};

}  // namespace platform::posix
