// libFuzzer target for the league's packet reader and state file. Each input
// is read three ways: as a packet as it arrives (the signature is checked
// before anything else), as the body of a packet signed with the member's
// key (so the field reader sees it), and as LEAGUE.DAT. A refusal or a
// std::runtime_error is the expected way out; a crash, a hang or a sanitizer
// report is a finding.
// With VELMORATHANE_FUZZ_LEAGUE_SEED=PATH in the environment the target
// writes a valid signed packet to PATH and exits: the seed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>

#include "game/league/league_packet.h"
#include "game/league/league_store.h"
#include "platform/hmac.h"

namespace {

using namespace velmorathane::league;

const std::string kKey(32, 'k');

std::string Signed(const std::string& body) {
  const platform::Hmac mac = platform::HmacSha256(kKey, body);
  return body + "sig\t" + HexText(std::string(reinterpret_cast<const char*>(mac.data()), mac.size())) + "\n";
}

void WriteSeed(const char* path) {
  Packet p{"Fuzz League", 2, "ALPHA", "HUB", {}, {}};
  Snapshot s{"ALPHA", 7, "2027-01-02 04:00 UTC", true, {"A King", "Lord", "90000", "900", "12-20-2026"}, {}};
  s.players.push_back({"Ann", "Squire", "7000", "100", "12-20-2026"});
  p.boards.push_back(s);
  p.hall.push_back({1, true, {{"Old", "Lord", "1", "1", ""}, "BETA"}, {{{"Top", "Knight", "5", "5", ""}, "HUB"}}});
  std::ofstream(path, std::ios::binary) << WritePacket(p, kKey);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (const char* seed = std::getenv("VELMORATHANE_FUZZ_LEAGUE_SEED")) {
    WriteSeed(seed);
    std::exit(0);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::vector<SigningKey> keys = {{"ALPHA", kKey}};
  (void)ReadPacket(input, keys);
  const std::size_t sig = input.rfind("sig\t");
  (void)ReadPacket(Signed(sig == std::string::npos ? input : input.substr(0, sig)), keys);
  try {
    (void)ParseState(input);
  } catch (const std::runtime_error&) {
  }
  return 0;
}
