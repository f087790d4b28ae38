// A filter for a BBS that sends each CR of its caller as CR LF (Synchronet's
// Standard I/O on Windows): the LF right after a CR is dropped, so the door
// reads one CR, as from any other line; a LF on its own stays. Output passes
// unchanged. Pure code.
#pragma once

#include "platform/stream_filter.h"

namespace platform {

class CrLfFilter : public StreamFilter {
 public:
  void Receive(std::string_view fromPeer, std::string& toDoor, std::string& toPeer) override;
  void Send(std::string_view fromDoor, std::string& toPeer) override { toPeer += fromDoor; }

 private:
  bool afterCr_ = false;  // the last byte was CR, maybe at the end of the previous piece
};

}  // namespace platform
