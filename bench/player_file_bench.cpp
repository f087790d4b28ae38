// PLAYERS.DAT at 1,000, 10,000 and 100,000 players: finding the caller at the
// start of a run, and the high-score key (collecting and sorting every player).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>

#include "doorkit/door.h"
#include "game/game.h"
#include "game/high_scores.h"
#include "game/player_file.h"
#include "game/player_record.h"
#include "platform/fake/fake_platform.h"
#include "platform/files.h"

namespace {

using velmorathane::Game;

// A data directory holding a PLAYERS.DAT of the given size, removed afterwards.
class PlayerFile {
 public:
  explicit PlayerFile(std::int64_t players) {
    dir_ = std::filesystem::temp_directory_path() /
           ("velmorathane-bench-" + std::to_string(::getpid()) + "-" + std::to_string(players));
    std::filesystem::create_directories(dir_);
    std::mt19937 random(static_cast<std::mt19937::result_type>(players));
    std::uniform_int_distribution<int> gold(0, 60000);
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(players) * velmorathane::kPlayerRecordLength);
    for (std::int64_t i = 1; i <= players; ++i) {
      bytes += velmorathane::FormatPlayerRecord({"Player number " + std::to_string(i), std::to_string(gold(random)),
                                                 "900", "Squire", "N", "12-01-2026"});
    }
    platform::ReplaceFile(path(), bytes);
  }
  ~PlayerFile() { std::filesystem::remove_all(dir_); }
  std::string path() const { return (dir_ / "PLAYERS.DAT").string(); }

 private:
  std::filesystem::path dir_;
};

struct BenchGame {
  explicit BenchGame(const std::string& playersPath) {
    game.state.playersFilePath = playersPath;
    game.state.collectingForBulletins = true;  // no notice is drawn
  }
  platform::fake::FakePlatform fake;
  lintrove::Door door{fake.platform()};
  Game game{door, {}};
};

// The caller is the last player of the file: the whole file is scanned.
void BM_FindOrCreatePlayer(benchmark::State& state) {
  const PlayerFile file(state.range(0));
  BenchGame bench(file.path());
  bench.door.session.userFullName = "player number " + std::to_string(state.range(0));
  for (auto _ : state) {
    velmorathane::FindOrCreatePlayer(bench.game);
    benchmark::DoNotOptimize(bench.game.state.playerRecordNumber);
  }
  if (bench.game.state.isNewPlayer) state.SkipWithError("the caller was not found");
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FindOrCreatePlayer)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Main menu key H: every player collected into the table and sorted by gold.
void BM_HighScoreKey(benchmark::State& state) {
  const PlayerFile file(state.range(0));
  BenchGame bench(file.path());
  for (auto _ : state) {
    velmorathane::CollectHighScores(bench.game);
    benchmark::DoNotOptimize(bench.game.state.highScoreCount);
  }
  if (bench.game.state.highScoreCount != state.range(0)) state.SkipWithError("not every player was collected");
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_HighScoreKey)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
