// HMAC-SHA256 and random bytes through Windows' CNG (bcrypt.dll).
#include "platform/win32/windows_headers.h"

#include <bcrypt.h>

#include <stdexcept>

#include "platform/hmac.h"

namespace platform {
namespace {

// An NTSTATUS is negative for warnings and errors; success and informational codes pass.
void Check(NTSTATUS status, const char* what) {
  if (status < 0) throw std::runtime_error(std::string("CNG: ") + what + " failed");
}

PUCHAR Bytes(std::string_view text) {
  // CNG takes input buffers as non-const pointers without writing to them.
  return reinterpret_cast<PUCHAR>(const_cast<char*>(text.data()));
}

// Owns the algorithm handle. If opening fails the constructor throws, and the destructor, which
// would close the handle, does not run.
class HmacProvider {
 public:
  HmacProvider() {
    Check(BCryptOpenAlgorithmProvider(&handle_, BCRYPT_SHA256_ALGORITHM, nullptr, BCRYPT_ALG_HANDLE_HMAC_FLAG),
          "opening HMAC-SHA256");
  }
  ~HmacProvider() { BCryptCloseAlgorithmProvider(handle_, 0); }
  HmacProvider(const HmacProvider&) = delete;
  HmacProvider& operator=(const HmacProvider&) = delete;
  BCRYPT_ALG_HANDLE handle() const { return handle_; }

 private:
  BCRYPT_ALG_HANDLE handle_ = nullptr;
};

}  // namespace

bool HmacAvailable() { return true; }

Hmac HmacSha256(std::string_view key, std::string_view message) {
  // Opened on the first call and kept until the process exits. If opening throws, the next call
  // tries again.
  static HmacProvider provider;
  BCRYPT_HASH_HANDLE hash = nullptr;
  // The key is bound here, so each call needs its own hash object. The null buffer with size 0
  // lets CNG allocate the object's memory itself.
  Check(BCryptCreateHash(provider.handle(), &hash, nullptr, 0, Bytes(key), static_cast<ULONG>(key.size()), 0),
        "creating the HMAC");
  Hmac mac{};
  NTSTATUS status = BCryptHashData(hash, Bytes(message), static_cast<ULONG>(message.size()), 0);
  if (status >= 0) status = BCryptFinishHash(hash, mac.data(), static_cast<ULONG>(mac.size()), 0);
  // The status is checked only after the hash is destroyed; throwing earlier would leak it.
  BCryptDestroyHash(hash);
  Check(status, "computing the HMAC");
  return mac;
}

bool VerifyHmacSha256(std::string_view key, std::string_view message, const Hmac& mac) {
  const Hmac expected = HmacSha256(key, message);
  // Every byte is compared whatever the first difference, so the time says nothing.
  volatile std::uint8_t difference = 0;
  // Differing bits accumulate by OR: 5A against 5B leaves 1, and no later equal byte can clear it.
  for (std::size_t i = 0; i < kHmacSize; ++i) difference = static_cast<std::uint8_t>(difference | (expected[i] ^ mac[i]));
  return difference == 0;
}

std::string RandomBytes(std::size_t count) {
  std::string bytes(count, '\0');
  // The null algorithm handle is valid only together with the system-preferred flag.
  Check(BCryptGenRandom(nullptr, reinterpret_cast<PUCHAR>(bytes.data()), static_cast<ULONG>(count),
                        BCRYPT_USE_SYSTEM_PREFERRED_RNG),
        "random bytes");
  return bytes;
}

}  // namespace platform
