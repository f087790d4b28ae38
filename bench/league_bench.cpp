// The league's costs by the board's player count: the bytes of the snapshot
// packet a member sends and the time of one member exchange (read PLAYERS.DAT,
// take the table, sign, store, write), and one hub exchange forwarding to 20
// members. Prints a table; not a ctest.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "game/league/league_config.h"
#include "game/league/league_exchange.h"
#include "game/player_record.h"
#include "platform/files.h"

namespace {
namespace fs = std::filesystem;
namespace lg = velmorathane::league;

std::string Players(int count) {
  std::mt19937 random(static_cast<std::mt19937::result_type>(count));
  std::uniform_int_distribution<int> gold(0, 9999999);
  std::string bytes;
  for (int i = 1; i <= count; ++i) {
    bytes += velmorathane::FormatPlayerRecord({"Player number " + std::to_string(i), std::to_string(gold(random)),
                                               "900", "Squire", i == 1 ? "Y" : "N", "12-01-2026"});
  }
  return bytes;
}

double MedianMs(std::vector<double> runs) {
  std::sort(runs.begin(), runs.end());
  return runs[runs.size() / 2];
}

std::int64_t FolderBytes(const fs::path& folder) {
  std::int64_t total = 0;
  for (const fs::directory_entry& e : fs::directory_iterator(folder)) total += static_cast<std::int64_t>(e.file_size());
  return total;
}

// Seven exchanges of the installation in dir, a second apart on the league's
// clock: the median time of one.
double MedianExchangeMs(const fs::path& dir, std::int64_t& clock) {
  std::vector<double> runs;
  for (int run = 0; run < 7; ++run) {
    lg::ExchangeTime now;
    now.unixSeconds = ++clock;
    now.utcText = lg::UtcText(clock);
    const auto start = std::chrono::steady_clock::now();
    lg::RunExchange(dir.string(), (dir / "data").string() + "/", now);
    runs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  return MedianMs(runs);
}

}  // namespace

int main() {
  const fs::path root = fs::temp_directory_path() / ("velmorathane-league-bench-" + std::to_string(::getpid()));
  std::printf("%10s %14s %18s\n", "players", "packet bytes", "exchange ms (med)");
  std::int64_t clock = 1800000000;
  for (int players : {10, 100, 1000, 10000, 100000}) {
    const fs::path dir = root / std::to_string(players);
    fs::create_directories(dir / "data");
    lg::Config c;
    c.league = "Bench League";
    c.role = lg::Role::Member;
    c.tag = "BENCH";
    c.inbound = (dir / "in").string();
    c.hubTag = "HUB";
    c.hubAddress = "21:1/100";
    c.key = std::string(32, 'k');
    c.outbound = (dir / "out").string();
    fs::create_directories(c.inbound);
    platform::ReplaceFile((dir / lg::kConfigName).string(), lg::FormatConfig(c));
    platform::ReplaceFile((dir / "data" / "PLAYERS.DAT").string(), Players(players));
    const double ms = MedianExchangeMs(dir, clock);
    std::printf("%10d %14lld %18.2f\n", players, static_cast<long long>(FolderBytes(dir / "out")), ms);
  }

  // The hub of 20 members, each snapshot full: one exchange writes 20 packets.
  const fs::path hubDir = root / "hub";
  fs::create_directories(hubDir / "data");
  lg::Config hub;
  hub.league = "Bench League";
  hub.role = lg::Role::Hub;
  hub.tag = "HUB";
  hub.inbound = (hubDir / "in").string();
  fs::create_directories(hub.inbound);
  for (int m = 1; m <= 20; ++m) {
    hub.members.push_back({"M" + std::to_string(m), "21:1/" + std::to_string(100 + m), std::string(32, 'a'),
                           (hubDir / ("to-m" + std::to_string(m))).string()});
  }
  platform::ReplaceFile((hubDir / lg::kConfigName).string(), lg::FormatConfig(hub));
  platform::ReplaceFile((hubDir / "data" / "PLAYERS.DAT").string(), Players(10000));
  lg::State state;
  for (int m = 1; m <= 20; ++m) {
    lg::Snapshot s{"M" + std::to_string(m), 1, "2027-01-01 00:00 UTC", true, {"King", "Lord", "90000", "1", ""}, {}};
    for (std::size_t i = 0; i < lg::kTablePlaces; ++i) {
      s.players.push_back({"Player number " + std::to_string(i), "Squire", std::to_string(1000 + i), "900", "12-01-2026"});
    }
    lg::MergeSnapshot(state, s);
  }
  platform::ReplaceFile((hubDir / lg::kStateName).string(), lg::FormatState(state));
  const double hubMs = MedianExchangeMs(hubDir, clock);
  std::printf("hub of 20 members (10000 players of its own): exchange %.2f ms (median), packet to one member %lld bytes\n",
              hubMs, static_cast<long long>(FolderBytes(hubDir / "to-m1")));
  fs::remove_all(root);
  return 0;
}
