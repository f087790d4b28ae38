#include "platform/filter_chain.h"

namespace platform {

std::string FilterChain::Opening() {
  std::string toWire;
  for (std::size_t level = 0; level < filters_.size(); ++level) {
    std::string opening = filters_[level]->Opening();
    if (!opening.empty()) toWire += EncodeFrom(level, std::move(opening));
  }
  return toWire;
}

void FilterChain::Receive(std::string raw, std::string& toDoor, std::string& toWire) {
  for (std::size_t level = 0; level < filters_.size(); ++level) {
    std::string out;
    std::string reply;
    filters_[level]->Receive(raw, out, reply);
    if (!reply.empty()) toWire += EncodeFrom(level, std::move(reply));
    raw.swap(out);
  }
  toDoor += raw;
}

std::string FilterChain::TakeNotice() {
  for (const std::unique_ptr<StreamFilter>& filter : filters_) {
    std::string notice = filter->TakeNotice();
    if (!notice.empty()) return notice;
  }
  return {};
}

std::string FilterChain::EncodeFrom(std::size_t level, std::string bytes) {
  for (std::size_t i = level; i-- > 0;) {
    std::string out;
    filters_[i]->Send(bytes, out);
    bytes.swap(out);
  }
  return bytes;
}

}  // namespace platform
