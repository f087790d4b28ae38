// libFuzzer target for the key decoder. The input is framed in pieces: a byte
// giving the piece's length (modulo 16) and one giving the milliseconds since
// the last piece, then the piece's bytes. Every key decoded must be one
// character or NUL and a scan code, no more keys than bytes may come out, and
// once time has passed with nothing more, nothing may be left unsettled.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/key_decoder.h"

namespace {

[[noreturn]] void Finding(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

std::size_t TakeKeys(platform::KeyDecoder& decoder) {
  std::size_t keys = 0;
  while (decoder.HasKey()) {
    const std::string key = decoder.NextKey();
    const bool ordinary = key.size() == 1;
    const bool extended = key.size() == 2 && key[0] == '\0' && key[1] != '\0';
    if (!ordinary && !extended) Finding("a key that is neither a character nor NUL and a scan code");
    ++keys;
  }
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::KeyDecoder decoder;
  std::size_t fed = 0;
  std::size_t keys = 0;
  std::size_t at = 0;
  while (at + 2 <= size) {
    std::size_t length = data[at] % 16;
    const std::int64_t elapsedMs = data[at + 1];
    at += 2;
    if (length > size - at) length = size - at;
    decoder.Feed(std::string_view(reinterpret_cast<const char*>(data + at), length), elapsedMs);
    at += length;
    fed += length;
    keys += TakeKeys(decoder);
  }
  decoder.Elapse(platform::KeyDecoder::kEscapeWaitMs + 1);
  keys += TakeKeys(decoder);
  if (decoder.MsUntilSettled() != -1) Finding("a sequence is left unsettled after the wait");
  if (keys > fed) Finding("more keys than bytes");
  return 0;
}
