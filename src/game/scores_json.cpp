// SCORES.JSON: the scoreboard for programs: the places that are held, the
// reigns in the order of the crownings. Numbers are JSON numbers (null
// where a stored field holds none), dates are ISO 8601, texts are UTF-8.
#include <cstdio>
#include <string>

#include "game/web_scores.h"
#include "platform/cp437.h"

namespace velmorathane {
namespace {

std::string Number(std::string_view stored) {
  std::optional<std::int64_t> n = StoredWholeNumber(stored);
  return n ? std::to_string(*n) : "null";
}

std::string Date(std::string_view stored) {
  std::optional<std::string> iso = IsoDate(stored);
  return iso ? "\"" + *iso + "\"" : "null";
}

std::string Place(const ScoreboardPlace& p) {
  std::string out = "    {\"rank\": " + std::to_string(p.rank);
  out += ", \"name\": " + JsonString(p.name) + ", \"level\": " + JsonString(p.level) + ", \"gold\": " +
         Number(p.gold) + ", \"experience\": " + Number(p.experience) + ", \"king\": " + (p.king ? "true" : "false") +
         ", \"lastPlayed\": " + Date(p.lastPlayed) + "}";
  return out;
}

std::string Reign(const KingRecord& r) {
  const bool open = r.IsOpen();
  return "    {\"name\": " + JsonString(r.reignName) + ", \"crowned\": " + Date(r.crownedDate) +
         ", \"reigning\": " + (open ? "true" : "false") + ", \"days\": " + (open ? "null" : Number(r.reignDays)) +
         ", \"gold\": " + Number(r.reignGold) + ", \"experience\": " + Number(r.reignExperience) + "}";
}

template <typename T, typename F>
std::string List(const std::vector<T>& items, F item) {
  if (items.empty()) return "[]";
  std::string out = "[\n";
  for (std::size_t i = 0; i < items.size(); ++i) out += item(items[i]) + (i + 1 < items.size() ? ",\n" : "\n");
  return out + "  ]";
}

}  // namespace

std::string JsonString(std::string_view cp437) {
  std::string out = "\"";
  for (char c : cp437) {
    const auto byte = static_cast<std::uint8_t>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || c == '<' || c == '>' || c == '&') {
      // Control bytes as such (not as their PC glyphs): a program reading the
      // file sees exactly which byte was stored.
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(byte));
      out += escaped;
    } else {
      platform::AppendUtf8(out, platform::Cp437ToUnicode(byte));
    }
  }
  return out + "\"";
}

std::string ScoresJson(const Scoreboard& board) {
  std::vector<ScoreboardPlace> players;
  for (const ScoreboardPlace& p : board.places) {
    if (p.held) players.push_back(p);
  }
  return "{\n  \"version\": " + std::to_string(kScoreboardVersion) + ",\n  \"game\": \"Velmorathane\",\n" +
         "  \"written\": \"" + IsoDateTime(board.written) + "\",\n" + "  \"players\": " + List(players, Place) + ",\n" +
         "  \"kings\": " + List(board.reigns, Reign) + "\n}\n";
}

}  // namespace velmorathane
