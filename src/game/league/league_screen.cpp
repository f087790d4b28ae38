// The league standings screen, its menu line and its bulletins.
#include "game/league/league_screen.h"

#include "doorkit/continue_prompts.h"
#include "doorkit/display_text.h"
#include "doorkit/text_utils.h"
#include "game/league/league_config.h"
#include "game/league/league_exchange.h"
#include "game/play_screen.h"
#include "game/player_record.h"
#include "platform/files.h"

namespace velmorathane {
namespace {

using namespace colour;

// Draws the league for callers in two forms: a paged screen inside the game and two bulletin files
// for showing outside it. Both start from a State, have ComputeStandings merge it and take their
// table lines from LeagueLine, so the columns agree. The screen loads its state from the current
// folder and falls back to an empty one on failure, while the bulletin functions work on the state
// they are handed.
constexpr int kFirstRow = 5;
constexpr int kLastRow = 21;
// Rows 5 to 21 inclusive: 21 - 5 + 1 = 17 lines. Row 22 below them holds the time of the last
// change.
constexpr int kLinesPerPage = kLastRow - kFirstRow + 1;
constexpr int kBulletinPlaces = 15;
constexpr std::int16_t kLightRed = 12;
constexpr std::int16_t kLightCyan = 11;
constexpr std::int16_t kWhite = 15;
const std::string kLineEnd = "\r\n";

std::string Named(const league::Entry& e) { return e.player.name + " of " + e.tag; }

std::string HighKingText(const league::Standings& t) {
  if (!t.hasHighKing) return "No King reigns in the league yet.";
  return "High King: " + Named(t.highKing) + ", " + t.highKing.player.gold + " gold";
}

// The High King's columns, lined up with the players' lines.
std::string HighKingColumns(const league::Entry& king) {
  std::string line = league::LeagueLine(king);
  // The level column starts after the name column and the two spaces LeagueLine puts between them.
  // A change to that gap must be made here as well.
  return line.replace(kPlayerNameWidth + 2, kPlayerLevelWidth, lintrove::FitText("High King", kPlayerLevelWidth));
}

std::string Ranked(const league::Standings& t, int k) {
  // k counts from 1. A place beyond the table gives an empty text, so a bulletin still prints the
  // number of an unfilled place.
  if (k < 1 || static_cast<std::size_t>(k) > t.players.size()) return std::string();
  return league::LeagueLine(t.players[static_cast<std::size_t>(k - 1)]);
}

std::string Place(int n) { return std::to_string(n) + ". "; }

// The state of the installation, or an empty one when none can be read: the
// screen shows what it has and the session goes on.
league::State CurrentState() {
  try {
    return league::LoadInstallationState(".");
  } catch (const std::exception&) {
    return league::State{};
  }
}

std::string LeagueName() {
  try {
    return league::ParseConfig(platform::ReadFile(platform::ResolveFileName(league::kConfigName))).league;
  } catch (const std::exception&) {
    // The name is only a heading, so a settings file that cannot be read or parsed costs the
    // caller the name and not the screen.
    return "The league";
  }
}

}  // namespace

bool LeagueConfigured() { return platform::FileExists(platform::ResolveFileName(league::kConfigName)); }

void DrawLeagueMenuLine(Game& game) {
  // The four pieces start at columns 29, 30, 31 and 32, so they read as one word in changing
  // colours.
  WriteAt(game, "[", 15, 29, kRed, kGrey);
  WriteAt(game, "L", 15, 30, kLightCyan, kGrey);
  WriteAt(game, "]", 15, 31, kRed, kGrey);
  WriteAt(game, "eague standings", 15, 32, kYellow, kGrey);
}

std::vector<std::string> LeagueScreenLines(const league::State& state) {
  const league::Standings table = league::ComputeStandings(state);
  std::vector<std::string> lines;
  for (const league::Entry& e : table.players) lines.push_back(league::LeagueLine(e));
  // An empty table still gives one line, so the screen is not left blank above the hall.
  if (table.players.empty()) lines.push_back("No standings have arrived yet.");
  if (!state.hall.empty()) {
    lines.push_back("");
    lines.push_back("Hall of seasons");
  }
  for (const league::HallEntry& h : state.hall) {
    lines.push_back("Season " + std::to_string(h.season) + ": " +
                    (h.hasKing ? "High King " + Named(h.king) + ", " + h.king.player.gold + " gold" : "no High King"));
    for (std::size_t i = 0; i < h.top.size(); ++i) {
      lines.push_back("   " + Place(static_cast<int>(i + 1)) + Named(h.top[i]) + ", " + h.top[i].player.gold + " gold");
    }
  }
  return lines;
}

void ShowLeagueStandings(Game& game) {
  // Loaded once, so the headings and the table below come from the same state even if an exchange
  // replaces the file meanwhile.
  const league::State state = CurrentState();
  const league::Standings table = league::ComputeStandings(state);
  const std::vector<std::string> lines = LeagueScreenLines(state);
  lintrove::ClearScreen(game.door);
  WriteAt(game, "L e a g u e   S t a n d i n g s", 1, 24, kLightMagenta, kBlack);
  WriteAt(game, LeagueName() + ", season " + std::to_string(state.season), 2, 3, kWhite, kBlack);
  WriteAt(game, HighKingText(table), 3, 3, kLightRed, kBlack);
  WriteAt(game, "Name", 4, 3, kYellow, kBlack);
  WriteAt(game, "Level", 4, 35, kYellow, kBlack);
  WriteAt(game, "Gold", 4, 47, kYellow, kBlack);
  WriteAt(game, "Exp.", 4, 57, kYellow, kBlack);
  WriteAt(game, "Board", 4, 67, kYellow, kBlack);
  WriteAt(game, table.changed.empty() ? std::string("The standings have not changed yet.")
                                      : "Standings last changed " + table.changed,
          22, 3, kGrey, kBlack);

  int onPage = 0;
  bool severalPages = false;
  for (const std::string& line : lines) {
    // The test comes before a line is drawn, so the prompt appears only when more follows: 17
    // lines fit without it, and the 18th brings it up and starts the next page at row 5.
    if (onPage == kLinesPerPage) {
      lintrove::PressEnterOrExit(game.door);
      if (lintrove::UpperCase(game.door.session.inputText) == "E") return;
      onPage = 0;
      severalPages = true;
    }
    // Padding to 74 characters wipes what the previous page had in the row.
    WriteAt(game, lintrove::FitText(line, 74), kFirstRow + onPage, 3, kLightMagenta, kBlack);
    ++onPage;
  }
  if (severalPages) {
    // A short last page leaves old lines below it. With 20 lines the second page fills rows 5 to
    // 7, and rows 8 to 21 are blanked here.
    for (int row = kFirstRow + onPage; row <= kLastRow; ++row) WriteAt(game, std::string(74, ' '), row, 3, kLightMagenta, kBlack);
  }
  lintrove::PressEnter(game.door);
}

std::string LeagueAnsiBulletin(const league::State& state) {
  const league::Standings t = league::ComputeStandings(state);
  const std::string e = "\x1b[";
  std::string out;
  auto line = [&out](const std::string& text) { out += text + kLineEnd; };
  line(e + "40m" + e + "2J" + e + "22C" + e + "0;1;35mV e l m o r a t h a n e   L e a g u e");
  const std::string season = "( Season " + std::to_string(state.season) + " )";
  // Moves right so that the text is centred on 80 columns: "( Season 7 )" has 12 characters, so 40
  // - 6 = 34.
  line(e + std::to_string(40 - season.size() / 2) + "C" + e + "37m" + season);
  line("");
  line("    " + e + "33mName" + e + "28CLevel" + e + "7CGold" + e + "6CExp." + e + "6CBoard");
  if (t.hasHighKing) {
    // The King takes place 1 in red, and the table's players move down one: place n shows player n
    // - 1, so 14 of them fit. The white set for place 2 stays on for the lines after it.
    line(" " + e + "31m" + Place(1) + HighKingColumns(t.highKing));
    line(" " + e + "37m" + Place(2) + Ranked(t, 1));
    // Numbers below 10 get a leading space, so " 9. " and "10. " are both four characters wide and
    // the names line up under the heading.
    for (int n = 3; n <= 10; ++n) line(" " + Place(n) + Ranked(t, n - 1));
    for (int n = 11; n <= kBulletinPlaces; ++n) line(Place(n) + Ranked(t, n - 1));
  } else {
    for (int n = 1; n <= 9; ++n) line(" " + e + "37m" + Place(n) + Ranked(t, n));
    for (int n = 10; n <= kBulletinPlaces; ++n) line(Place(n) + Ranked(t, n));
  }
  return out;
}

std::string LeagueAsciiBulletin(const league::State& state) {
  const league::Standings t = league::ComputeStandings(state);
  std::string out;
  auto line = [&out](const std::string& text) { out += text + kLineEnd; };
  line(std::string(22, ' ') + "V e l m o r a t h a n e   L e a g u e");
  const std::string season = "( Season " + std::to_string(state.season) + " )";
  // Spaces do here what the cursor move does in the ANSI form, with the same centring.
  line(std::string(40 - season.size() / 2, ' ') + season);
  line("");
  line("    Name                            Level       Gold      Exp.      Board");
  if (t.hasHighKing) {
    line(" " + Place(1) + HighKingColumns(t.highKing));
    // One loop covers both number widths, since there are no colours to switch between places.
    for (int n = 2; n <= kBulletinPlaces; ++n) line((n < 10 ? " " : "") + Place(n) + Ranked(t, n - 1));
  } else {
    for (int n = 1; n <= kBulletinPlaces; ++n) line((n < 10 ? " " : "") + Place(n) + Ranked(t, n));
  }
  return out;
}

void WriteLeagueBulletins(const std::string& dataDir, const league::State& state) {
  // The names are appended to dataDir as it stands, so it must already end with its separator.
  platform::ReplaceFile(dataDir + "LEAGUE.ANS", LeagueAnsiBulletin(state));
  platform::ReplaceFile(dataDir + "LEAGUE.ASC", LeagueAsciiBulletin(state));
}

}  // namespace velmorathane
