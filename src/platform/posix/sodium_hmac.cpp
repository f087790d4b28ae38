// HMAC-SHA256 and random bytes through libsodium.
#include <sodium.h>

#include <stdexcept>

#include "platform/hmac.h"

namespace platform {
namespace {

void StartSodium() {
  static const int started = sodium_init();
  if (started < 0) throw std::runtime_error("libsodium cannot be initialised");
}

const unsigned char* Bytes(std::string_view text) { return reinterpret_cast<const unsigned char*>(text.data()); }

}  // namespace

bool HmacAvailable() { return true; }

Hmac HmacSha256(std::string_view key, std::string_view message) {
  StartSodium();
  crypto_auth_hmacsha256_state state;
  crypto_auth_hmacsha256_init(&state, Bytes(key), key.size());
  crypto_auth_hmacsha256_update(&state, Bytes(message), message.size());
  Hmac mac{};
  crypto_auth_hmacsha256_final(&state, mac.data());
  sodium_memzero(&state, sizeof state);
  return mac;
}

bool VerifyHmacSha256(std::string_view key, std::string_view message, const Hmac& mac) {
  const Hmac expected = HmacSha256(key, message);
  return sodium_memcmp(expected.data(), mac.data(), kHmacSize) == 0;
}

std::string RandomBytes(std::size_t count) {
  StartSodium();
  std::string bytes(count, '\0');
  randombytes_buf(bytes.data(), count);
  return bytes;
}

}  // namespace platform
