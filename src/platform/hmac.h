// Message authentication for the league's packets: HMAC-SHA256 from a
// well-kept library (libsodium on POSIX, CNG's BCrypt on Windows), never code
// of our own, and random bytes for new keys from the same library. A build
// without the library says so through HmacAvailable(); the other calls then
// throw std::runtime_error.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

inline constexpr std::size_t kHmacSize = 32;
using Hmac = std::array<std::uint8_t, kHmacSize>;

bool HmacAvailable();

// HMAC-SHA256 of message under key (any length).
Hmac HmacSha256(std::string_view key, std::string_view message);

// True when mac is message's HMAC under key, compared in constant time.
bool VerifyHmacSha256(std::string_view key, std::string_view message, const Hmac& mac);

// count bytes from the system's cryptographic random source.
std::string RandomBytes(std::size_t count);

}  // namespace platform
