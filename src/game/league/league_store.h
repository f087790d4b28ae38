// What a board knows of the league, kept in LEAGUE.DAT in the installation:
// the season, the newest snapshot of every board (its own among them), the
// hall of seasons, and the counters of its own snapshots and packets. The
// file is replaced whole, so a crash leaves it old or new.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/league/league_types.h"

namespace velmorathane::league {

struct State {
  std::int64_t season = 1;
  std::uint64_t ownSequence = 0;  // the sequence of this board's newest snapshot
  std::uint64_t exported = 0;     // numbers this board's packet names
  std::vector<Snapshot> boards;   // by tag
  std::vector<HallEntry> hall;    // the newest season first
};

std::string FormatState(const State& state);
// Throws std::runtime_error when the text is not a whole state file.
State ParseState(std::string_view text);
// An absent file is a fresh state.
State LoadState(const std::string& path);
void StoreState(const std::string& path, const State& state);

// Keeps the snapshot when it is newer than the one held for its board: an
// older or repeated one changes nothing. True when it was kept.
bool MergeSnapshot(State& state, const Snapshot& snapshot);

// The merged table (see Standings).
Standings ComputeStandings(const State& state);

// Ends the state's season: its High King and top three go to the front of the
// hall (which keeps kHallSeasons), every snapshot is dropped, and newSeason
// begins. Local games are not touched.
void CloseSeason(State& state, std::int64_t newSeason);

// This board's part from its PLAYERS.DAT (none when the file is absent): its
// King and its best players (kTablePlaces at most) in the order of its
// high-score list, names cleaned; tag, sequence and time left empty. The file
// is read a chunk at a time and what is held stays bounded whatever its size.
Snapshot LocalSnapshot(const std::string& playersPath);
// The same King and players.
bool SameStandings(const Snapshot& a, const Snapshot& b);

// A table line, 74 characters: name, level, gold and experience at the
// high-score list's columns, then the board's tag where it has the date.
std::string LeagueLine(const Entry& entry);

}  // namespace velmorathane::league
