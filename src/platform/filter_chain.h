// The stream filters of one line, in order from the wire to the door (telnet
// next to the wire, then UTF-8). What arrives passes through them outward; what
// the door sends passes through them inward; what a filter owes the peer (its
// opening offer, a negotiation answer) passes only through the filters nearer
// the wire. Pure code shared by every backend's line.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/stream_filter.h"

namespace platform {

class FilterChain {
 public:
  // Adds a filter on the door's side of those already there.
  void Add(std::unique_ptr<StreamFilter> filter) { filters_.push_back(std::move(filter)); }
  void Clear() { filters_.clear(); }
  // What the filters send the peer as the stream opens, encoded for the wire.
  std::string Opening();
  // Bytes from the wire: what the door reads is appended to toDoor, what the
  // filters answer the peer, encoded for the wire, to toWire.
  void Receive(std::string raw, std::string& toDoor, std::string& toWire);
  // Bytes from the door, encoded for the wire.
  std::string Send(std::string_view bytes) { return EncodeFrom(filters_.size(), std::string(bytes)); }
  // The first filter's notice that is waiting (StreamFilter::TakeNotice); empty when none.
  std::string TakeNotice();

 private:
  // Bytes of the filter at level (or of the door, at the top) through every
  // filter nearer the wire.
  std::string EncodeFrom(std::size_t level, std::string bytes);

  std::vector<std::unique_ptr<StreamFilter>> filters_;  // [0] next to the wire
};

}  // namespace platform
