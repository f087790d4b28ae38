// A league packet: one signed text file between a member and the hub. It
// names the league, the season, the sender and the recipient, and carries
// snapshots (a member's own; from the hub, every board's newest) and, from
// the hub, the hall of seasons. The last line is the HMAC-SHA256 of all
// before it under the key the member shares with the hub.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/league/league_types.h"

namespace velmorathane::league {

struct Packet {
  std::string league;
  std::int64_t season = 0;
  std::string from;
  std::string to;
  std::vector<Snapshot> boards;
  std::vector<HallEntry> hall;
};

// The packet's bytes, signed with key.
std::string WritePacket(const Packet& packet, std::string_view key);

struct SigningKey {
  std::string tag;  // the board the key belongs to
  std::string key;
};

struct PacketReading {
  bool accepted = false;
  std::string refusal;  // why not, in words for the sysop's log
  std::size_t signer = 0;  // which of the keys signed it
  Packet packet;
};

// Reads a packet: the size bound first, then the signature against each of
// the keys, then every field against its bounds. Nothing in an unsigned or
// wrongly signed packet is looked at.
PacketReading ReadPacket(std::string_view bytes, const std::vector<SigningKey>& keys);

// A league's name as LEAGUE.CFG and packets carry it: 1 to 40 printable
// characters, no tab.
bool ValidLeagueName(std::string_view name);

// Hex text of bytes, and back (none unless it is exactly even hex digits).
std::string HexText(std::string_view bytes);
std::optional<std::string> HexBytes(std::string_view text);

}  // namespace velmorathane::league
