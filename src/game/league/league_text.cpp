// Writing and reading the league's records, each field held to its bounds.
#include "game/league/league_text.h"

#include <algorithm>
#include <set>

#include "doorkit/text_utils.h"
#include "game/player_record.h"

namespace velmorathane::league {
namespace {

bool OnlyOf(std::string_view text, std::string_view allowed) {
  return std::all_of(text.begin(), text.end(), [&](char c) { return allowed.find(c) != std::string_view::npos; });
}

// A stored number as the player file keeps it: whole, at most 7 characters.
bool ValidNumber(std::string_view text) {
  return !text.empty() && text.size() <= kPlayerGoldWidth && lintrove::WholeNumber(text).has_value();
}

bool ValidChanged(std::string_view text) { return text.size() <= 24 && OnlyOf(text, "0123456789-: UTC"); }

}  // namespace

bool ValidTag(std::string_view tag) {
  return !tag.empty() && tag.size() <= kMaxTagLength && OnlyOf(tag, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
}

std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
    if (tab == std::string_view::npos) return fields;
    start = tab + 1;
  }
}

std::optional<std::uint64_t> Count(std::string_view text) {
  if (text.empty() || text.size() > 19 || !OnlyOf(text, "0123456789")) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) value = value * 10 + static_cast<std::uint64_t>(c - '0');
  return value;
}

std::string PlayerLine(std::string_view word, const Player& p) {
  return std::string(word) + "\t" + p.name + "\t" + p.level + "\t" + p.gold + "\t" + p.experience + "\t" +
         p.lastPlayed + "\n";
}

std::string EntryLine(std::string_view word, const Entry& e) {
  return PlayerLine(std::string(word) + "\t" + e.tag, e.player);
}

std::optional<Player> ParsePlayer(const std::vector<std::string_view>& f, std::size_t first) {
  if (f.size() != first + 5) return std::nullopt;
  Player p;
  // Names from another board are cleaned exactly as local ones are.
  p.name = lintrove::Trim(lintrove::CleanName(f[first]));
  p.level = lintrove::Trim(lintrove::CleanName(f[first + 1]));
  p.gold = std::string(f[first + 2]);
  p.experience = std::string(f[first + 3]);
  p.lastPlayed = std::string(f[first + 4]);
  if (p.name.empty() || f[first].size() > kPlayerNameWidth || f[first + 1].size() > kPlayerLevelWidth) {
    return std::nullopt;
  }
  if (!ValidNumber(p.gold) || !ValidNumber(p.experience)) return std::nullopt;
  if (p.lastPlayed.size() > kPlayerDateWidth || !OnlyOf(p.lastPlayed, "0123456789-")) return std::nullopt;
  return p;
}

std::string SnapshotLines(const Snapshot& s) {
  std::string out = "board\t" + s.tag + "\t" + std::to_string(s.sequence) + "\t" + s.changed + "\n";
  if (s.hasKing) out += PlayerLine("king", s.king);
  for (const Player& p : s.players) out += PlayerLine("player", p);
  return out;
}

std::string HallLines(const HallEntry& h) {
  std::string out = "hall\t" + std::to_string(h.season) + "\n";
  if (h.hasKing) out += EntryLine("hallking", h.king);
  for (const Entry& e : h.top) out += EntryLine("halltop", e);
  return out;
}

bool SectionReader::Fail(std::string why) {
  if (!failed_) why_ = std::move(why);
  failed_ = true;
  return true;
}

bool SectionReader::Take(const std::vector<std::string_view>& f) {
  const std::string_view word = f[0];
  if (word == "board") {
    if (f.size() != 4) return Fail("a board line without its three fields");
    if (boards_.size() == kMaxMembers) return Fail("more boards than a league holds");
    const auto sequence = Count(f[2]);
    if (!ValidTag(f[1]) || !sequence || !ValidChanged(f[3])) return Fail("a board line out of its bounds");
    for (const Snapshot& b : boards_) {
      if (b.tag == f[1]) return Fail("board " + std::string(f[1]) + " twice");
    }
    boards_.push_back({std::string(f[1]), *sequence, std::string(f[3]), false, {}, {}});
    inBoard_ = true;
    return true;
  }
  if (word == "king" || word == "player") {
    if (!inBoard_) return Fail("a player outside a board");
    Snapshot& b = boards_.back();
    const auto p = ParsePlayer(f, 1);
    if (!p) return Fail("a player line out of its bounds");
    if (word == "king") {
      if (b.hasKing || !b.players.empty()) return Fail("a second King, or a King after the players");
      b.hasKing = true;
      b.king = *p;
    } else {
      if (b.players.size() == kTablePlaces) return Fail("more players than the table shows");
      b.players.push_back(*p);
    }
    return true;
  }
  if (word == "hall") {
    inBoard_ = false;
    if (f.size() != 2) return Fail("a hall line without its season");
    if (hall_.size() == kHallSeasons) return Fail("more seasons in the hall than it keeps");
    const auto season = Count(f[1]);
    if (!season || *season > 1000000000) return Fail("a hall season out of its bounds");
    hall_.push_back({static_cast<std::int64_t>(*season), false, {}, {}});
    return true;
  }
  if (word == "hallking" || word == "halltop") {
    if (hall_.empty() || inBoard_) return Fail("a hall line outside the hall");
    HallEntry& h = hall_.back();
    if (f.size() < 2 || !ValidTag(f[1])) return Fail("a hall tag out of its bounds");
    const auto p = ParsePlayer(f, 2);
    if (!p) return Fail("a hall player out of its bounds");
    const Entry e{*p, std::string(f[1])};
    if (word == "hallking") {
      if (h.hasKing || !h.top.empty()) return Fail("a second High King in one season");
      h.hasKing = true;
      h.king = e;
    } else {
      if (h.top.size() == kHallTopPlaces) return Fail("more than three in a season's top");
      h.top.push_back(e);
    }
    return true;
  }
  return false;
}

}  // namespace velmorathane::league
