// A filter between a line's raw byte stream and the door: telnet (commands taken
// out of what arrives, IAC doubled in what leaves) or UTF-8 (code page 437 sent
// as UTF-8, UTF-8 keys taken back to code page 437). Pure code: fed bytes,
// returning bytes, with no I/O and no clock, so it is tested with tables and
// works over any stream a backend gives (socket, pipes, serial device).
#pragma once

#include <string>
#include <string_view>

namespace platform {

class StreamFilter {
 public:
  virtual ~StreamFilter() = default;
  // What to send the peer as soon as the stream is open (a telnet offer of options).
  virtual std::string Opening() { return {}; }
  // Bytes from the peer: what the door is to read is appended to toDoor; what
  // the protocol owes the peer (answers to a negotiation) is appended to toPeer,
  // to be sent before anything else. Input may end in the middle of a sequence;
  // the rest is held until the next call.
  virtual void Receive(std::string_view fromPeer, std::string& toDoor, std::string& toPeer) = 0;
  // Bytes from the door, encoded for the peer and appended to toPeer.
  virtual void Send(std::string_view fromDoor, std::string& toPeer) = 0;
  // A limit the peer's bytes ran into, in words for the sysop's log: given
  // once, when it is first hit, and empty otherwise.
  virtual std::string TakeNotice() { return {}; }
};

}  // namespace platform
