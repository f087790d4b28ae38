// HIGH15.HTM: the fifteen places and the King's list as one page in the game's
// colours on black. The page holds no script and loads nothing: its policy
// forbids both, so even a name that slipped past escaping could not run.
#include <string>

#include "game/web_scores.h"
#include "platform/cp437.h"

namespace velmorathane {
namespace {

// The PC palette the bulletins are drawn in.
constexpr const char* kStyle =
    "html{background:#000}"
    "body{margin:1.5em auto;max-width:52em;padding:0 1em;background:#000;color:#aaa;"
    "font-family:\"Px437 IBM VGA 8x16\",\"Perfect DOS VGA 437\",\"Less Perfect DOS VGA\",\"Fixedsys Excelsior\","
    "\"Terminus\",\"Lucida Console\",\"DejaVu Sans Mono\",\"Consolas\",\"Courier New\",monospace;"
    "font-size:16px;line-height:1.25}"
    "h1,h2{font-size:1em;font-weight:normal;letter-spacing:.6ch;text-align:center;margin:.5em 0}"
    "h1{color:#f5f}h2{color:#f55}.top{color:#fff;text-align:center;margin:0 0 1em}"
    "table{border-collapse:collapse;width:100%;margin-bottom:2em}"
    "caption{color:#5ff;text-align:left;padding-bottom:.5em}"
    "th{color:#ff5;font-weight:normal;text-align:left;padding:0 1ch}"
    "td{color:#fff;padding:0 1ch;white-space:pre}"
    "tr.king td{color:#f55}"
    ".kings td{color:#f5f}"
    "footer{color:#555;text-align:center}";

std::string Cell(std::string_view cp437) { return "<td>" + HtmlText(cp437) + "</td>"; }

std::string PlaceRow(const ScoreboardPlace& p) {
  std::string row = p.king ? "<tr class=\"king\">" : "<tr>";
  row += "<td>" + std::to_string(p.rank) + ".</td>";
  if (p.held) {
    row += Cell(p.name) + Cell(p.king ? "King" : p.level) + Cell(p.gold) + Cell(p.experience) + Cell(p.lastPlayed);
  } else {
    row += "<td></td><td></td><td></td><td></td><td></td>";
  }
  return row + "</tr>\n";
}

std::string ReignRow(const KingRecord& r) {
  std::string days = r.IsOpen() ? "<td><abbr title=\"still reigning\">C</abbr></td>" : Cell(r.reignDays);
  return "<tr>" + Cell(r.reignName) + Cell(r.crownedDate) + days + Cell(r.reignGold) + Cell(r.reignExperience) +
         "</tr>\n";
}

}  // namespace

std::string HtmlText(std::string_view cp437) {
  std::string out;
  for (char c : cp437) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: platform::AppendUtf8(out, platform::Cp437ToUnicode(static_cast<std::uint8_t>(c)));
    }
  }
  return out;
}

std::string ScoreboardPage(const Scoreboard& board) {
  const platform::LocalTime& t = board.written;
  const std::string when = IsoDateTime(t);
  std::string page =
      "<!DOCTYPE html>\n"
      "<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'unsafe-inline'; "
      "base-uri 'none'; form-action 'none'\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<meta name=\"color-scheme\" content=\"dark\">\n"
      "<title>Velmorathane High Scores</title>\n<style>";
  page += kStyle;
  page +=
      "</style>\n</head>\n<body>\n<main>\n"
      "<h1>Velmorathane High Scores</h1>\n<p class=\"top\">( Top 15 )</p>\n"
      "<table>\n<caption>The fifteen best players of Vellingrad, the King first</caption>\n"
      "<thead><tr><th scope=\"col\">Place</th><th scope=\"col\">Name</th><th scope=\"col\">Level</th>"
      "<th scope=\"col\">Gold</th><th scope=\"col\">Exp.</th><th scope=\"col\">Last Played</th></tr></thead>\n"
      "<tbody>\n";
  for (const ScoreboardPlace& p : board.places) page += PlaceRow(p);
  page += "</tbody>\n</table>\n<h2>The King's List</h2>\n";
  if (board.reigns.empty()) {
    page += "<p class=\"top\">Nobody has ever been crowned King.</p>\n";
  } else {
    page +=
        "<table class=\"kings\">\n<caption>Every reign, the newest first</caption>\n"
        "<thead><tr><th scope=\"col\">Name</th><th scope=\"col\">Crowned</th><th scope=\"col\">Days</th>"
        "<th scope=\"col\">Gold</th><th scope=\"col\">Exp.</th></tr></thead>\n<tbody>\n";
    for (auto it = board.reigns.rbegin(); it != board.reigns.rend(); ++it) page += ReignRow(*it);
    page += "</tbody>\n</table>\n";
  }
  page += "</main>\n<footer>Written <time datetime=\"" + when + "\">" + platform::DateText(t) + " " +
          platform::TimeText(t) + "</time></footer>\n</body>\n</html>\n";
  return page;
}

}  // namespace velmorathane
