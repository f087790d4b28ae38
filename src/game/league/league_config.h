// LEAGUE.CFG, the league's configuration in an installation: the league's
// name, this board's tag and role, and the keys. On the hub it holds the
// season and a member table (tag, FTN address, key, the file box for that
// member); on a member the hub's tag and address, the member's own key and
// the two folders the mailer serves. It holds keys: written owner-only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmorathane::league {

inline constexpr const char* kConfigName = "LEAGUE.CFG";
inline constexpr const char* kStateName = "LEAGUE.DAT";

enum class Role { Hub, Member };

struct MemberLink {
  std::string tag;
  std::string address;
  std::string key;     // raw bytes
  std::string outbox;  // the hub's file box for this member
};

struct Config {
  std::string league;
  Role role = Role::Member;
  std::string tag;
  std::string address;
  std::string inbound;
  // The hub: the season it has begun and every member but itself.
  std::int64_t season = 1;
  std::vector<MemberLink> members;
  // A member: the hub and the key this member shares with it.
  std::string hubTag;
  std::string hubAddress;
  std::string key;  // raw bytes
  std::string outbound;
};

// Parses LEAGUE.CFG; throws std::runtime_error naming the line at fault.
Config ParseConfig(std::string_view text);
std::string FormatConfig(const Config& config);

// An FTN address zone:net/node with an optional .point and @domain.
bool ValidAddress(std::string_view address);

// The packets for the hub travel in a folder of their own; refused ones go to
// "bad" beside the inbound.
std::string BadFolderFor(const std::string& inbound);

}  // namespace velmorathane::league
