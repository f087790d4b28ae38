// The three-board league of the exchange tests.
#include "league_fixture.h"

#include <filesystem>

#include "doorkit/text_utils.h"
#include "game/league/league_config.h"
#include "game/league/league_screen.h"
#include "platform/files.h"

namespace velmorathane::testing {
namespace fs = std::filesystem;

const std::vector<std::string>& LeagueBoards::Boards() {
  static const std::vector<std::string> boards = {"hub", "alpha", "beta"};
  return boards;
}

std::string LeagueBoards::Outbox(const std::string& board) const { return Dir(board) + "/out"; }
std::string LeagueBoards::HubBoxFor(const std::string& member) const { return Dir("hub") + "/out-" + member; }
std::string LeagueBoards::Key(const std::string& member) const { return std::string(32, member[0]); }

LeagueBoards::LeagueBoards() {
  league::Config hub;
  hub.league = "Test League";
  hub.role = league::Role::Hub;
  hub.tag = "HUB";
  hub.address = "21:1/100";
  hub.inbound = Inbound("hub");
  for (const std::string& m : {std::string("alpha"), std::string("beta")}) {
    hub.members.push_back({lintrove::UpperCase(m), "21:1/10" + std::to_string(hub.members.size() + 1), Key(m),
                           HubBoxFor(m)});
    league::Config member;
    member.league = hub.league;
    member.role = league::Role::Member;
    member.tag = lintrove::UpperCase(m);
    member.inbound = Inbound(m);
    member.hubTag = "HUB";
    member.hubAddress = hub.address;
    member.key = Key(m);
    member.outbound = Outbox(m);
    fs::create_directories(member.inbound);
    dir.Write(m + "/" + league::kConfigName, league::FormatConfig(member));
    fs::create_directories(Dir(m) + "/data");
  }
  fs::create_directories(hub.inbound);
  fs::create_directories(Dir("hub") + "/data");
  dir.Write(std::string("hub/") + league::kConfigName, league::FormatConfig(hub));
}

void LeagueBoards::SetPlayers(const std::string& board, const std::vector<std::pair<std::string, int>>& players) {
  std::string file;
  for (const auto& [name, gold] : players) {
    const bool king = !name.empty() && name[0] == '*';
    file += lintrove::FitText(king ? name.substr(1) : name, 30) + lintrove::FitText(std::to_string(gold), 7) +
            lintrove::FitText("100", 7) + lintrove::FitText(king ? "Lord" : "Squire", 10) + (king ? "Y" : "N") +
            "12-20-2026";
  }
  dir.Write(board + "/data/PLAYERS.DAT", file);
}

league::ExchangeReport LeagueBoards::Exchange(const std::string& board) {
  clock += 60;
  league::ExchangeTime now;
  now.unixSeconds = clock;
  now.utcText = league::UtcText(clock);
  return league::RunExchange(Dir(board), Dir(board) + "/data/", now);
}

void LeagueBoards::Carry(const std::vector<std::string>& offline) {
  auto move = [](const std::string& from, const std::string& to) {
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(from, ec)) {
      const std::string name = e.path().filename().string();
      if (name[0] != '.') fs::rename(e.path(), fs::path(to) / name);
    }
  };
  for (const std::string& m : {std::string("alpha"), std::string("beta")}) {
    if (std::find(offline.begin(), offline.end(), m) != offline.end()) continue;
    move(Outbox(m), Inbound("hub"));
    move(HubBoxFor(m), Inbound(m));
  }
}

void LeagueBoards::Round(const std::vector<std::string>& offline) {
  for (const std::string& m : {std::string("alpha"), std::string("beta")}) Exchange(m);
  Carry(offline);
  Exchange("hub");
  Carry(offline);
  for (const std::string& m : {std::string("alpha"), std::string("beta")}) Exchange(m);
}

std::string LeagueBoards::Table(const std::string& board) const {
  const league::State state = State(board);
  const league::Standings t = league::ComputeStandings(state);
  std::string text = "season " + std::to_string(state.season) + "\n";
  text += t.hasHighKing ? "High King " + t.highKing.player.name + " of " + t.highKing.tag + "\n" : "no High King\n";
  text += "changed " + t.changed + "\n";
  for (const std::string& line : LeagueScreenLines(state)) text += lintrove::TrimRight(line) + "\n";
  return text;
}

std::vector<std::string> LeagueBoards::Files(const std::string& folder) const {
  std::vector<std::string> names;
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace velmorathane::testing
