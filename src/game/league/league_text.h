// The league's text lines, shared by packets and the state file: one record
// a line, fields separated by tabs (a cleaned name never holds one). Reading
// checks every field against its bounds and cleans names where they enter.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/league/league_types.h"

namespace velmorathane::league {

// A line's fields (split at tabs).
std::vector<std::string_view> Fields(std::string_view line);

// "king\t..." / "player\t..." lines: the record word, then the five columns.
std::string PlayerLine(std::string_view word, const Player& player);
std::string EntryLine(std::string_view word, const Entry& entry);
// The five columns starting at fields[first]; none when one breaks its bounds.
std::optional<Player> ParsePlayer(const std::vector<std::string_view>& fields, std::size_t first);

std::string SnapshotLines(const Snapshot& snapshot);
std::string HallLines(const HallEntry& entry);

// Collects "board" sections (each followed by its king and player lines) and
// "hall" sections (with their hallking and halltop lines) line by line; other
// words go back to the caller. Any line out of its bounds makes Failed true.
class SectionReader {
 public:
  // True when the line was a section line (taken, or refused: see failed()).
  bool Take(const std::vector<std::string_view>& fields);
  bool failed() const { return failed_; }
  const std::string& why() const { return why_; }
  std::vector<Snapshot>& boards() { return boards_; }
  std::vector<HallEntry>& hall() { return hall_; }

 private:
  bool Fail(std::string why);
  std::vector<Snapshot> boards_;
  std::vector<HallEntry> hall_;
  bool inBoard_ = false;
  bool failed_ = false;
  std::string why_;
};

// A whole number of up to 19 digits; none otherwise.
std::optional<std::uint64_t> Count(std::string_view text);

}  // namespace velmorathane::league
