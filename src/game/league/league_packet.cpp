// Writing, signing, checking and reading league packets.
#include "game/league/league_packet.h"

#include "doorkit/text_utils.h"
#include "game/league/league_text.h"
#include "platform/hmac.h"

namespace velmorathane::league {
namespace {

// Turns a Packet into signed text, and received bytes back into a Packet or a refusal. Writing
// lays out a fixed header, the snapshot and hall lines and an end line, then adds a signature line
// computed over all of them. Reading cuts that last line off by its fixed length, looks for the
// key that made it, and then takes the body line by line through a state machine. Both directions
// share the constants below and the order of the header lines, so a change on one side needs the
// same change on the other.
constexpr std::string_view kMagic = "VELMORATHANE LEAGUE 1";
constexpr std::string_view kSignatureWord = "sig\t";
// The word's 4 characters, 64 hex digits for the 32 bytes of a SHA-256 HMAC and the newline make
// 69.
constexpr std::size_t kSignatureLine = kSignatureWord.size() + 2 * platform::kHmacSize + 1;

PacketReading Refuse(std::string why) {
  PacketReading r;
  r.refusal = std::move(why);
  return r;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool ValidLeagueName(std::string_view name) {
  return !name.empty() && name.size() <= kMaxLeagueNameLength && lintrove::IsCleanName(name) &&
         name.find('\t') == std::string_view::npos && lintrove::Trim(name) == name;
}

std::string HexText(std::string_view bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  for (char c : bytes) {
    // Where char is signed, a byte of 0x80 or more would be negative and the shift would index
    // before kDigits. Byte 0xAF gives 10 and 15, so "af".
    const auto u = static_cast<unsigned char>(c);
    out += kDigits[u >> 4];
    out += kDigits[u & 15];
  }
  return out;
}

std::optional<std::string> HexBytes(std::string_view text) {
  if (text.size() % 2 != 0) return std::nullopt;
  std::string out;
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const int high = HexDigit(text[i]);
    const int low = HexDigit(text[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    out += static_cast<char>(high * 16 + low);
  }
  return out;
}

std::string WritePacket(const Packet& p, std::string_view key) {
  std::string body = std::string(kMagic) + "\n";
  body += "league\t" + p.league + "\n";
  body += "season\t" + std::to_string(p.season) + "\n";
  body += "from\t" + p.from + "\n";
  body += "to\t" + p.to + "\n";
  for (const Snapshot& s : p.boards) body += SnapshotLines(s);
  for (const HallEntry& h : p.hall) body += HallLines(h);
  body += "end\n";
  const platform::Hmac mac = platform::HmacSha256(key, body);
  return body + std::string(kSignatureWord) +
         HexText(std::string_view(reinterpret_cast<const char*>(mac.data()), mac.size())) + "\n";
}

PacketReading ReadPacket(std::string_view bytes, const std::vector<SigningKey>& keys) {
  if (bytes.size() > kMaxPacketBytes) return Refuse("oversized");
  // The size test also keeps the subtraction on the next line from wrapping round.
  if (bytes.size() < kSignatureLine || bytes.back() != '\n') return Refuse("truncated");
  const std::string_view body = bytes.substr(0, bytes.size() - kSignatureLine);
  const std::string_view sigLine = bytes.substr(body.size());
  // The signature must start on a line of its own. The parsing loop relies on this too: with a
  // newline at the body's end, its find never returns npos.
  if (!body.empty() && body.back() != '\n') return Refuse("truncated");
  if (sigLine.substr(0, kSignatureWord.size()) != kSignatureWord) return Refuse("truncated");
  // HexBytes gets exactly 64 characters here, so a result has 32 bytes and the copy loop stays
  // within both buffers.
  const auto macBytes = HexBytes(sigLine.substr(kSignatureWord.size(), 2 * platform::kHmacSize));
  if (!macBytes) return Refuse("malformed signature");
  platform::Hmac mac{};
  for (std::size_t i = 0; i < platform::kHmacSize; ++i) mac[i] = static_cast<std::uint8_t>((*macBytes)[i]);

  PacketReading r;
  bool signedByOne = false;
  for (std::size_t i = 0; i < keys.size() && !signedByOne; ++i) {
    if (platform::VerifyHmacSha256(keys[i].key, body, mac)) {
      signedByOne = true;
      // An index into keys, through which the caller can find the signing board's tag.
      r.signer = i;
    }
  }
  if (!signedByOne) return Refuse("bad signature");

  // Signed by a member: now the fields, each against its bounds.
  Packet& p = r.packet;
  SectionReader sections;
  // The state names the line expected next. Each header line must come once and in this order;
  // only Sections stays put for more than one line.
  enum class At { Magic, League, Season, From, To, Sections, Ended } at = At::Magic;
  std::size_t start = 0;
  while (start < body.size()) {
    const std::size_t end = body.find('\n', start);
    const std::string_view line = body.substr(start, end - start);
    start = end + 1;
    if (line.size() > kMaxLineLength) return Refuse("malformed: a line longer than " + std::to_string(kMaxLineLength));
    const std::vector<std::string_view> f = Fields(line);
    switch (at) {
      case At::Magic:
        if (line != kMagic) return Refuse("malformed: not a league packet");
        at = At::League;
        continue;
      case At::League:
        if (f.size() != 2 || f[0] != "league" || !ValidLeagueName(f[1])) return Refuse("malformed: league");
        p.league = std::string(f[1]);
        at = At::Season;
        continue;
      case At::Season: {
        const auto season = f.size() == 2 && f[0] == "season" ? Count(f[1]) : std::nullopt;
        if (!season || *season == 0 || *season > 1000000000) return Refuse("malformed: season");
        p.season = static_cast<std::int64_t>(*season);
        at = At::From;
        continue;
      }
      case At::From:
        if (f.size() != 2 || f[0] != "from" || !ValidTag(f[1])) return Refuse("malformed: sender");
        p.from = std::string(f[1]);
        at = At::To;
        continue;
      case At::To:
        if (f.size() != 2 || f[0] != "to" || !ValidTag(f[1])) return Refuse("malformed: recipient");
        p.to = std::string(f[1]);
        at = At::Sections;
        continue;
      case At::Sections:
        if (line == "end") {
          at = At::Ended;
          continue;
        }
        // Take turns down a line it does not know, while failed reports one it knew but could not
        // accept, so both need a test.
        if (!sections.Take(f)) return Refuse("malformed: unknown line");
        if (sections.failed()) return Refuse("malformed: " + sections.why());
        continue;
      case At::Ended:
        return Refuse("malformed: lines after the end");
    }
  }
  if (at != At::Ended) return Refuse("malformed: no end line");
  p.boards = std::move(sections.boards());
  p.hall = std::move(sections.hall());
  // Set only after the end line was seen. Each refusal returns a new PacketReading, so half-read
  // fields never reach the caller.
  r.accepted = true;
  return r;
}

}  // namespace velmorathane::league
