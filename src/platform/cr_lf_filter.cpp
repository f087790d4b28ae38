#include "platform/cr_lf_filter.h"

namespace platform {

void CrLfFilter::Receive(std::string_view fromPeer, std::string& toDoor, std::string& /*toPeer*/) {
  for (char c : fromPeer) {
    if (c == '\n' && afterCr_) {
      afterCr_ = false;
      continue;
    }
    afterCr_ = c == '\r';
    toDoor += c;
  }
}

}  // namespace platform
