// The scoreboard for the BBS's web site, written beside the bulletins at the
// same moments: HIGH15.HTM, one self-contained page (no scripts, nothing
// fetched from elsewhere) with the bulletins' fifteen places and the King's
// list, and SCORES.JSON, the same data for programs. The two writers are pure
// (a Scoreboard in, bytes out); WriteWebScores gathers the data and puts the
// files in place.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/game.h"
#include "game/king_record.h"
#include "platform/clock.h"

namespace velmorathane {

inline constexpr int kScoreboardVersion = 1;
// The newest reigns shown; the file itself may hold more.
inline constexpr std::size_t kScoreboardReigns = 200;

// One of the fifteen places. Texts are CP437 as stored, trimmed of blanks; a
// place nobody holds has only its rank.
struct ScoreboardPlace {
  int rank = 0;
  bool held = false;
  bool king = false;
  std::string name;
  std::string level;  // the stored title (the King's too)
  std::string gold;
  std::string experience;
  std::string lastPlayed;  // MM-DD-YYYY
};

struct Scoreboard {
  std::vector<ScoreboardPlace> places;  // always fifteen, rank 1 first
  std::vector<KingRecord> reigns;       // in the order of the crownings
  platform::LocalTime written;
};

// The fifteen places as the bulletins number them, from a collected high-score
// table and King snapshot, with the reigns of KINGSLST.DAT (only the newest
// kScoreboardReigns are kept).
Scoreboard ScoreboardFrom(const GameState& state, std::vector<KingRecord> reigns, const platform::LocalTime& written);

std::string ScoreboardPage(const Scoreboard& board);
std::string ScoresJson(const Scoreboard& board);

// A CP437 text as UTF-8 for a web page: & < > " ' as character references.
std::string HtmlText(std::string_view cp437);
// A CP437 text as a JSON string literal, quotes included: UTF-8, with
// " \ and control characters escaped, and < > & as \u escapes so that the
// file cannot act as markup when a server sends it as a page.
std::string JsonString(std::string_view cp437);
// A stored whole number ("12750", blanks allowed) as a value, or nothing.
std::optional<std::int64_t> StoredWholeNumber(std::string_view text);
// YYYY-MM-DDTHH:MM:SS, the local time as the clock gives it.
std::string IsoDateTime(const platform::LocalTime& t);
// MM-DD-YYYY as YYYY-MM-DD, or nothing when the text is no such date.
std::optional<std::string> IsoDate(std::string_view mmddyyyy);

// After the ASCII bulletin: writes HIGH15.HTM and SCORES.JSON into the data
// directory from the table and snapshot the bulletins used, and copies both
// into the folder of each bulletin destination. Nothing is written when no
// player is ranked. File errors go to the game's error trap, as the
// bulletins' do; a failing copy is ignored, as theirs is.
void WriteWebScores(Game& game);

}  // namespace velmorathane
