// libFuzzer target for the UTF-8 filter. Input from a caller's terminal, split
// at a point the first byte chooses, must give what it gives whole, never more
// bytes than came, and owe the peer nothing; the rest of the input, sent by
// the door as code page 437, must come back byte for byte when read again.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/utf8_filter.h"

namespace {

[[noreturn]] void Finding(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::size_t split = bytes.empty() ? 0 : data[0] % (bytes.size() + 1);

  platform::Utf8Filter whole;
  std::string wholeToDoor, owed;
  whole.Receive(bytes, wholeToDoor, owed);
  platform::Utf8Filter parts;
  std::string partsToDoor;
  parts.Receive(bytes.substr(0, split), partsToDoor, owed);
  parts.Receive(bytes.substr(split), partsToDoor, owed);
  if (partsToDoor != wholeToDoor) Finding("input split in two reads differently");
  if (wholeToDoor.size() > bytes.size()) Finding("more bytes reached the door than arrived");
  if (!owed.empty()) Finding("the filter owed the peer an answer");

  platform::Utf8Filter out;
  std::string wire;
  out.Send(bytes, wire);
  if (wire.size() > 3 * bytes.size()) Finding("a code page byte left as more than three bytes");
  platform::Utf8Filter back;
  std::string again;
  back.Receive(wire, again, owed);
  if (again != bytes) Finding("what the door sent does not read back as it was");
  return 0;
}
