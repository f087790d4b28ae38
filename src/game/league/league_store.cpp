// The league state: merging snapshots, the merged table, the seasons and LEAGUE.DAT.
#include "game/league/league_store.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "doorkit/text_utils.h"
#include "game/best_records.h"
#include "game/data_file.h"
#include "game/high_scores.h"
#include "game/league/league_config.h"
#include "game/league/league_text.h"
#include "game/player_record.h"
#include "platform/files.h"

namespace velmorathane::league {
namespace {

// Keeps a board's knowledge of the league: it reads and writes the state as text, merges snapshots
// into it, ranks the merged players and closes seasons. It also builds this board's own snapshot
// from its player file. ParseState sorts the boards by tag and MergeSnapshot keeps them so; the
// merge searches by that order and ComputeStandings settles ties by it. Rankings go through
// GoldKey and GoldRanking, so the local list and the league table order gold by the same rule.
constexpr std::string_view kMagic = "VELMORATHANE LEAGUE STATE 1";

// A gold text's key as the high-score list reads it from its column.
double GoldKey(const std::string& gold) {
  return lintrove::NumericValue(lintrove::Trim(lintrove::FitText(gold, kPlayerGoldWidth)));
}

// The order of the high-score list for a list of gold texts: indices, best
// first, as the game's own sort leaves equal golds.
std::vector<std::size_t> GoldOrder(const std::vector<std::string>& golds) {
  std::vector<double> keys;
  keys.reserve(golds.size());
  for (const std::string& gold : golds) keys.push_back(GoldKey(gold));
  return GoldRanking(std::move(keys));
}

Player FromRecord(const PlayerRecord& r) {
  Player p;
  p.name = lintrove::Trim(lintrove::CleanName(r.playerName));
  p.level = lintrove::Trim(lintrove::CleanName(r.levelTitle));
  // Reading the number and writing it again gives equal amounts the same text, which SamePlayer
  // relies on when it compares gold and experience as strings.
  p.gold = StoredNumberText(lintrove::NumericValue(lintrove::Trim(r.gold)));
  p.experience = StoredNumberText(lintrove::NumericValue(lintrove::Trim(r.experience)));
  p.lastPlayed = lintrove::Trim(r.lastPlayed);
  // A date with anything but digits and hyphens is dropped whole; the player is kept without one.
  if (p.lastPlayed.find_first_not_of("0123456789-") != std::string::npos) p.lastPlayed.clear();
  return p;
}

bool SamePlayer(const Player& a, const Player& b) {
  return a.name == b.name && a.level == b.level && a.gold == b.gold && a.experience == b.experience &&
         a.lastPlayed == b.lastPlayed;
}

std::uint64_t Header(const std::vector<std::string_view>& f, std::string_view word) {
  // A wrong word, a wrong number of fields and an unreadable count all end in the same error,
  // which names the line.
  const auto value = f.size() == 2 && f[0] == word ? Count(f[1]) : std::nullopt;
  if (!value) throw std::runtime_error(std::string(kStateName) + ": the " + std::string(word) + " line is damaged");
  return *value;
}

}  // namespace

std::string LeagueLine(const Entry& e) {
  using lintrove::FitText;
  return FitText(e.player.name, kPlayerNameWidth) + "  " + FitText(e.player.level, kPlayerLevelWidth) + "  " +
         FitText(e.player.gold, kPlayerGoldWidth) + "   " + FitText(e.player.experience, kPlayerExperienceWidth) +
         "   " + FitText(e.tag, kPlayerDateWidth);
}

std::string FormatState(const State& s) {
  std::string out = std::string(kMagic) + "\n";
  out += "season\t" + std::to_string(s.season) + "\n";
  out += "sequence\t" + std::to_string(s.ownSequence) + "\n";
  out += "exported\t" + std::to_string(s.exported) + "\n";
  for (const Snapshot& b : s.boards) out += SnapshotLines(b);
  for (const HallEntry& h : s.hall) out += HallLines(h);
  return out + "end\n";
}

State ParseState(std::string_view text) {
  const std::string damaged = std::string(kStateName) + " is damaged: ";
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    // Every line must end in a newline, so a text cut off within its last line is refused.
    if (end == std::string_view::npos) throw std::runtime_error(damaged + "it ends inside a line");
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  // The magic, three counters and the end line make 5, the least a state can have. The test also
  // makes the fixed indices below valid.
  if (lines.size() < 5 || lines.front() != kMagic || lines.back() != "end") {
    throw std::runtime_error(damaged + "not a whole state file");
  }
  State s;
  const std::uint64_t season = Header(Fields(lines[1]), "season");
  if (season < 1 || season > 1000000000) throw std::runtime_error(damaged + "the season is out of range");
  s.season = static_cast<std::int64_t>(season);
  s.ownSequence = Header(Fields(lines[2]), "sequence");
  s.exported = Header(Fields(lines[3]), "exported");
  SectionReader sections;
  // Stops before the last line, which was already checked to be "end".
  for (std::size_t i = 4; i + 1 < lines.size(); ++i) {
    if (lines[i].size() > kMaxLineLength || !sections.Take(Fields(lines[i]))) {
      // The index counts from 0, and the message gives the line as an editor numbers it.
      throw std::runtime_error(damaged + "line " + std::to_string(i + 1));
    }
    if (sections.failed()) throw std::runtime_error(damaged + sections.why());
  }
  s.boards = std::move(sections.boards());
  s.hall = std::move(sections.hall());
  // MergeSnapshot's binary search needs this order, whatever order the file had.
  std::sort(s.boards.begin(), s.boards.end(), [](const Snapshot& a, const Snapshot& b) { return a.tag < b.tag; });
  return s;
}

State LoadState(const std::string& path) {
  // Only an absent file counts as fresh. A damaged one throws, so it is not taken for a new league
  // and then overwritten.
  if (!platform::FileExists(path)) return State{};
  return ParseState(platform::ReadFile(path));
}

void StoreState(const std::string& path, const State& state) { platform::ReplaceFile(path, FormatState(state)); }

bool MergeSnapshot(State& s, const Snapshot& snapshot) {
  auto at = std::lower_bound(s.boards.begin(), s.boards.end(), snapshot.tag,
                             [](const Snapshot& b, const std::string& tag) { return b.tag < tag; });
  if (at != s.boards.end() && at->tag == snapshot.tag) {
    // With sequence 7 held, 6 and 7 are turned away and 8 replaces it, so reading the same packet
    // twice does no harm.
    if (snapshot.sequence <= at->sequence) return false;
    *at = snapshot;
    return true;
  }
  // A full state takes no new board, but the boards it already holds can still be updated above.
  if (s.boards.size() == kMaxMembers) return false;
  // The search stopped at the first larger tag, so inserting there keeps the list sorted.
  s.boards.insert(at, snapshot);
  return true;
}

Standings ComputeStandings(const State& s) {
  Standings table;
  std::vector<Entry> all;
  std::vector<std::string> golds;
  for (const Snapshot& b : s.boards) {  // by tag, so every board merges in one order
    // Only more gold displaces the King held so far, so between equals the board with the lower
    // tag wins. A King who loses is not added to the players.
    if (b.hasKing && (!table.hasHighKing || lintrove::NumericValue(b.king.gold) >
                                                lintrove::NumericValue(table.highKing.player.gold))) {
      table.hasHighKing = true;
      table.highKing = {b.king, b.tag};
    }
    for (const Player& p : b.players) {
      all.push_back({p, b.tag});
      // golds runs parallel to all, so an index from GoldOrder picks the matching entry.
      golds.push_back(p.gold);
    }
    // Compared as text: times written from year down to minute sort in time order, and an empty
    // one comes before them.
    table.changed = std::max(table.changed, b.changed);
  }
  for (std::size_t i : GoldOrder(golds)) {
    if (table.players.size() == kTablePlaces) break;
    table.players.push_back(all[i]);
  }
  return table;
}

void CloseSeason(State& s, std::int64_t newSeason) {
  // Must come before the boards are cleared, as the hall entry is made from them.
  const Standings table = ComputeStandings(s);
  HallEntry entry;
  entry.season = s.season;
  entry.hasKing = table.hasHighKing;
  entry.king = table.highKing;
  for (std::size_t i = 0; i < table.players.size() && i < kHallTopPlaces; ++i) entry.top.push_back(table.players[i]);
  // A season with neither King nor players leaves no entry, so it pushes no older season out of
  // the hall.
  if (entry.hasKing || !entry.top.empty()) {
    s.hall.insert(s.hall.begin(), entry);
    if (s.hall.size() > kHallSeasons) s.hall.resize(kHallSeasons);
  }
  // ownSequence and exported are left alone, so both counts run on into the new season.
  s.boards.clear();
  s.season = newSeason;
}

Snapshot LocalSnapshot(const std::string& playersPath) {
  Snapshot snapshot;
  if (!platform::FileExists(playersPath)) return snapshot;
  // The players are ranked as the high-score table ranks them: its best
  // kHighScoreTableSize (of equal gold the earlier), in file order, sorted as
  // the game sorts. The game's order of equal golds depends on every player
  // sorted, so fewer kept would change it; the file is read a chunk at a time.
  // A record is held as its bytes and made a player once it is in the table.
  using Bytes = std::array<char, kPlayerRecordLength>;
  BestRecords<Bytes> best(kHighScoreTableSize);
  ForEachRecord(playersPath, kPlayerRecordLength, [&](std::size_t number, std::string_view record) {
    const bool king =
        lintrove::UpperCase(lintrove::Trim(record.substr(kPlayerKingFlagOffset, kPlayerKingFlagWidth))) == "Y";
    // The first King in file order is kept. A later record with the flag is skipped altogether and
    // does not join the players either.
    if (king && snapshot.hasKing) return true;
    // Takes the same steps as FromRecord followed by GoldKey, so a player ranks here by the key
    // ComputeStandings will later use.
    const double key = GoldKey(StoredNumberText(
        lintrove::NumericValue(lintrove::Trim(record.substr(kPlayerGoldOffset, kPlayerGoldWidth)))));
    // Records that cannot make the list are dropped before the name is cleaned. A King is exempt,
    // as he is not ranked by gold.
    if (!king && !best.Admits(key)) return true;
    // This comes before the King is stored, so a nameless record with the flag does not take the
    // place of a real King further on.
    if (lintrove::Trim(lintrove::CleanName(record.substr(kPlayerNameOffset, kPlayerNameWidth))).empty()) {
      return true;  // nobody
    }
    if (king) {
      snapshot.hasKing = true;
      snapshot.king = FromRecord(ParsePlayerRecord(record));
    } else {
      Bytes bytes;
      // record is only a view, so its bytes are copied to outlast this call. The array has room
      // for exactly one record.
      std::copy(record.begin(), record.end(), bytes.begin());
      best.Add(number, key, bytes);
    }
    return true;
  });
  const std::vector<BestRecords<Bytes>::Kept> kept = std::move(best).Take();
  std::vector<double> keys;
  keys.reserve(kept.size());
  for (const auto& k : kept) keys.push_back(k.key);
  for (std::size_t i : GoldRanking(std::move(keys))) {
    // The cut to kTablePlaces comes after the sort, so the whole kept list has its say in the
    // order of equal golds.
    if (snapshot.players.size() == kTablePlaces) break;
    const std::string_view record(kept[i].item.data(), kPlayerRecordLength);
    snapshot.players.push_back(FromRecord(ParsePlayerRecord(record)));
  }
  return snapshot;
}

bool SameStandings(const Snapshot& a, const Snapshot& b) {
  // Tag, sequence and time are not compared, so a new LocalSnapshot, which leaves them empty, can
  // be held against a stored one. The Kings are compared only when both sides have one.
  if (a.hasKing != b.hasKing || (a.hasKing && !SamePlayer(a.king, b.king))) return false;
  if (a.players.size() != b.players.size()) return false;
  // Compared place by place: the same players in another order count as a change.
  for (std::size_t i = 0; i < a.players.size(); ++i) {
    if (!SamePlayer(a.players[i], b.players[i])) return false;
  }
  return true;
}

}  // namespace velmorathane::league
