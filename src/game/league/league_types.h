// The league between boards: what one board tells the others (its snapshot:
// top players and King), the hall of past seasons, and the bounds every
// packet and state file is held to. A board's state is the newest snapshot of
// every board; newest sequence wins, so merging needs no acknowledgements.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace velmorathane::league {

// Places in the league table, and so players in a snapshot: the snapshot's
// size does not depend on the board's player count.
inline constexpr std::size_t kTablePlaces = 30;
inline constexpr std::size_t kMaxMembers = 64;
inline constexpr std::size_t kHallSeasons = 10;
inline constexpr std::size_t kHallTopPlaces = 3;
inline constexpr std::size_t kMaxTagLength = 8;
inline constexpr std::size_t kMaxLeagueNameLength = 40;
inline constexpr std::size_t kMaxLineLength = 256;
inline constexpr std::size_t kMaxPacketBytes = 256 * 1024;
inline constexpr std::size_t kKeyBytes = 32;

// A player's columns as the high-score list keeps them, blanks trimmed.
struct Player {
  std::string name;
  std::string level;
  std::string gold;
  std::string experience;
  std::string lastPlayed;
};

// A player with the tag of the board they play on.
struct Entry {
  Player player;
  std::string tag;
};

struct Snapshot {
  std::string tag;
  std::uint64_t sequence = 0;
  std::string changed;  // "YYYY-MM-DD HH:MM UTC": when this board's standings last changed
  bool hasKing = false;
  Player king;
  std::vector<Player> players;  // best first, at most kTablePlaces
};

struct HallEntry {
  std::int64_t season = 0;
  bool hasKing = false;
  Entry king;
  std::vector<Entry> top;  // at most kHallTopPlaces
};

// The merged table: the High King (the richest King of the members), the
// players best first in the order of the high-score list, and when any
// board's part of it last changed.
struct Standings {
  bool hasHighKing = false;
  Entry highKing;
  std::vector<Entry> players;
  std::string changed;
};

// A tag: 1 to kMaxTagLength of A-Z and 0-9.
bool ValidTag(std::string_view tag);

}  // namespace velmorathane::league
