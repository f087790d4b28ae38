#include "platform/line_policy.h"

#include <cerrno>
#include <cstring>

namespace platform::line_policy {

bool WorthAnotherConnectTry(int errnoValue) {
  return errnoValue == ECONNREFUSED || errnoValue == ENOENT || errnoValue == EAGAIN;
}

std::string Reason(int errnoValue) {
  // The network's reasons, worded alike everywhere: not every C library
  // knows them (the Windows one calls them all "Unknown error").
  struct Words {
    int errnoValue;
    const char* text;
  };
  static constexpr Words kNetwork[] = {
      {ECONNREFUSED, "Connection refused"},   {ETIMEDOUT, "Connection timed out"},
      {ECONNRESET, "Connection reset by peer"}, {EHOSTUNREACH, "No route to host"},
      {ENETUNREACH, "Network is unreachable"}, {EADDRNOTAVAIL, "Cannot assign requested address"},
      {ENOTSOCK, "Socket operation on non-socket"}, {ENOTCONN, "Transport endpoint is not connected"},
  };
  for (const Words& words : kNetwork) {
    if (words.errnoValue == errnoValue) return words.text;
  }
  return std::strerror(errnoValue);
}

std::string Failure(const std::string& target, int errnoValue) { return target + ": " + Reason(errnoValue); }

std::string NobodyAnswers(const std::string& target, int errnoValue) {
  return "nobody answers at " + Failure(target, errnoValue);
}

}  // namespace platform::line_policy
