// A build made without libsodium (a cross build whose sysroot lacks it): the
// league cannot sign or check packets, and says so.
#include <stdexcept>

#include "platform/hmac.h"

namespace platform {
namespace {

[[noreturn]] void Unavailable() {
  throw std::runtime_error("this build has no HMAC library (libsodium); the league cannot run");
}

}  // namespace

bool HmacAvailable() { return false; }
Hmac HmacSha256(std::string_view, std::string_view) { Unavailable(); }
bool VerifyHmacSha256(std::string_view, std::string_view, const Hmac&) { Unavailable(); }
std::string RandomBytes(std::size_t) { Unavailable(); }

}  // namespace platform
