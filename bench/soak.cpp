// The many-node soak: ten built doors on one data directory, each with its
// caller on a pseudo-terminal, play three rounds of a full day at once, one
// caller of each round hanging up mid-question. The same calls are then made
// one after another on a single node, and the two outcomes must be the same:
// every player record, the King's payments in his record and his reign, and
// every drop file written back (but for the minutes left, which depend on the
// wall clock).
//
//   soak [NODES [ROUNDS [DOOR]]]   defaults 10, 3 and the door of this build;
//                                  exit status 0 when the outcomes agree
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "doorkit/text_utils.h"
#include "game/player_record.h"
#include "game/question_record.h"
#include "support/built_door.h"
#include "support/door_fixture.h"
#include "support/pty_process.h"

namespace {

namespace fs = std::filesystem;
using testsupport::PtyProcess;
using testsupport::PtyTerminal;
using testsupport::Lines;
using testsupport::ReadFileBytes;

constexpr int kWaitMs = 120000;
// The door program the calls run: this build's, unless the command line names one.
std::string& DoorProgram() {
  static std::string program = testsupport::BuiltDoorPath();
  return program;
}
// DOOR.SYS line 19: the minutes left, from the wall clock.
constexpr int kTimeLines[] = {19};

void WriteAll(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string PlayerName(int node) { return "Soak Player " + std::to_string(node); }

std::string DoorSysFor(int node) { return testsupport::FixtureDoorSysWith({{10, PlayerName(node)}}); }

std::string Fixed(const std::string& text, std::size_t width) { return lintrove::FitText(text, width); }

// A King no player can outdo, so that every missed question pays him whatever
// the order of the calls; and his open reign.
void MakeInstallation(const fs::path& root, int nodes) {
  fs::create_directories(root / "data");
  WriteAll(root / "data" / "VQQUEST1.DAT", testsupport::AllTheAnswerQuestions());
  WriteAll(root / "data" / "PLAYERS.DAT",
           Fixed("The King", 30) + Fixed("5000000", 7) + Fixed("90000", 7) + Fixed("Lord", 10) + "Y12-01-2026");
  WriteAll(root / "data" / "KINGSLST.DAT",
           Fixed("The King", 30) + Fixed("5000000", 7) + Fixed("90000", 7) + Fixed("C", 3) + "12-01-2026");
  for (int n = 1; n <= nodes; ++n) {
    const fs::path node = root / ("node" + std::to_string(n));
    fs::create_directories(node);
    WriteAll(node / "SETUP.DAT", testsupport::SetupDatNaming((root / "data").string()));
    WriteAll(node / "DOOR.CFG", testsupport::DoorCfgFor("DOOR.SYS", "Soak BBS"));
  }
}

// The next day for every player: the once-a-day rule would refuse the next
// round's play on the same date.
void StartTheNextDay(const fs::path& root) {
  std::string players = ReadFileBytes(root / "data" / "PLAYERS.DAT");
  for (std::size_t at = velmorathane::kPlayerDateOffset; at + velmorathane::kPlayerDateWidth <= players.size();
       at += velmorathane::kPlayerRecordLength) {
    players.replace(at, velmorathane::kPlayerDateWidth, "12-01-2026");
  }
  WriteAll(root / "data" / "PLAYERS.DAT", players);
}

bool WaitForMenu(PtyTerminal& t) { return testsupport::WaitForMenu(t, kWaitMs); }

bool WaitForPrompt(PtyTerminal& t, int question, int attempt) {
  return t.WaitForScreen(
      [&](const platform::ScreenModel& s) {
        return testsupport::AtAnswerPrompt(s, question) && lintrove::Trim(s.Text(4, 46, 3)) == std::to_string(attempt);
      },
      kWaitMs);
}

struct Call {
  int round;
  int node;
  bool hangsUp() const { return node == (round - 1) % 10 + 1; }
  // Questions whose three tries all miss: two a day, a different two per
  // player and round, so that the King is paid by every day played.
  bool misses(int question) const { return (question + node + round) % 5 == 0; }
};

// One call from the title to the door's end; an empty text when it went as
// scripted, else what went wrong.
std::string Play(PtyProcess& door, const Call& call) {
  PtyTerminal& t = door.terminal();
  if (!t.WaitForText("Press (ENTER) to Continue", kWaitMs)) return "no title";
  t.Send("\r");
  if (!WaitForMenu(t)) return "no menu";
  t.Send("p");
  for (int q = 1; q <= 10; ++q) {
    if (!WaitForPrompt(t, q, 1)) return "no question " + std::to_string(q);
    if (q == 4 && call.hangsUp()) {
      t.Send("the ans");
      t.Close();
      return door.WaitForExit(kWaitMs) == 0 ? "" : "the door did not end after the hang-up";
    }
    if (!call.misses(q)) {
      t.Send("the answer\r");
      continue;
    }
    for (int attempt = 1; attempt <= 3; ++attempt) {
      if (attempt > 1 && !WaitForPrompt(t, q, attempt)) return "no try " + std::to_string(attempt);
      t.Send("wrong\r");
    }
  }
  if (!t.WaitForText("We can continue your journey tomorrow.", kWaitMs)) return "no end of the day";
  if (!WaitForMenu(t)) return "no menu after the day";
  t.Send("q");
  if (!t.WaitForText("Thank you for playing!", kWaitMs)) return "no farewell";
  t.Send("\r");
  return door.WaitForExit(kWaitMs) == 0 ? "" : "the door did not end normally";
}

std::unique_ptr<PtyProcess> StartCall(const fs::path& root, const Call& call) {
  const fs::path node = root / ("node" + std::to_string(call.node));
  WriteAll(node / "DOOR.SYS", DoorSysFor(call.node));
  auto door = std::make_unique<PtyProcess>(DoorProgram(), std::vector<std::string>{"DOOR.CFG", "/FD"}, node.string());
  door->terminal().ActAsCaller();
  return door;
}

void KeepDropFile(const fs::path& root, const Call& call) {
  const fs::path node = root / ("node" + std::to_string(call.node));
  fs::copy_file(node / "DOOR.SYS", root / ("round" + std::to_string(call.round) + "-node" +
                                           std::to_string(call.node) + ".SYS"),
                fs::copy_options::overwrite_existing);
}

// Every round's calls at once (nodes > 1) or one after another (one node).
bool RunRounds(const fs::path& root, int nodes, int rounds, bool together) {
  bool ok = true;
  for (int round = 1; round <= rounds; ++round) {
    std::vector<Call> calls;
    for (int n = 1; n <= nodes; ++n) calls.push_back({round, n});
    std::vector<std::string> failures(calls.size());
    if (together) {
      std::vector<std::unique_ptr<PtyProcess>> doors;
      for (const Call& call : calls) doors.push_back(StartCall(root, call));
      std::vector<std::thread> callers;
      for (std::size_t i = 0; i < calls.size(); ++i) {
        callers.emplace_back([&, i] { failures[i] = Play(*doors[i], calls[i]); });
      }
      for (std::thread& caller : callers) caller.join();
    } else {
      for (std::size_t i = 0; i < calls.size(); ++i) {
        std::unique_ptr<PtyProcess> door = StartCall(root, calls[i]);
        failures[i] = Play(*door, calls[i]);
      }
    }
    for (std::size_t i = 0; i < calls.size(); ++i) {
      if (!failures[i].empty()) {
        std::printf("round %d node %d: %s\n", round, calls[i].node, failures[i].c_str());
        ok = false;
      }
      KeepDropFile(root, calls[i]);
    }
    if (round < rounds) StartTheNextDay(root);
  }
  return ok;
}

// PLAYERS.DAT as a map from name to record: the nodes append new players in
// the order they finish, a single node in its own order.
std::map<std::string, std::string> Records(const fs::path& root, bool& whole) {
  const std::string bytes = ReadFileBytes(root / "data" / "PLAYERS.DAT");
  whole = bytes.size() % velmorathane::kPlayerRecordLength == 0;
  std::map<std::string, std::string> records;
  for (std::size_t at = 0; at + velmorathane::kPlayerRecordLength <= bytes.size();
       at += velmorathane::kPlayerRecordLength) {
    std::string record = bytes.substr(at, velmorathane::kPlayerRecordLength);
    std::string name = lintrove::Trim(record.substr(0, velmorathane::kPlayerNameWidth));
    if (records.count(name) != 0) whole = false;  // one player stored twice
    records[name] = record;
  }
  return records;
}

bool SameDropFile(const std::string& a, const std::string& b) {
  std::vector<std::string> x = Lines(a);
  std::vector<std::string> y = Lines(b);
  if (x.size() != y.size()) return false;
  for (std::size_t i = 0; i < x.size(); ++i) {
    bool timeLine = false;
    for (int line : kTimeLines) timeLine = timeLine || static_cast<int>(i) + 1 == line;
    if (!timeLine && x[i] != y[i]) return false;
  }
  return true;
}

int Compare(const fs::path& many, const fs::path& one, int nodes, int rounds) {
  int differences = 0;
  bool wholeMany = false;
  bool wholeOne = false;
  const auto a = Records(many, wholeMany);
  const auto b = Records(one, wholeOne);
  if (!wholeMany) {
    std::printf("PLAYERS.DAT of the nodes is torn or stores a player twice\n");
    ++differences;
  }
  for (const auto& [name, record] : b) {
    auto it = a.find(name);
    if (it == a.end() || it->second != record) {
      std::printf("record of %s:\n  nodes:  %s\n  single: %s\n", name.c_str(),
                  it == a.end() ? "(missing)" : it->second.c_str(), record.c_str());
      ++differences;
    }
  }
  if (a.size() != b.size()) {
    std::printf("%zu records from the nodes, %zu from the single node\n", a.size(), b.size());
    ++differences;
  }
  if (ReadFileBytes(many / "data" / "KINGSLST.DAT") != ReadFileBytes(one / "data" / "KINGSLST.DAT")) {
    std::printf("KINGSLST.DAT differs:\n  nodes:  %s\n  single: %s\n", ReadFileBytes(many / "data" / "KINGSLST.DAT").c_str(),
                ReadFileBytes(one / "data" / "KINGSLST.DAT").c_str());
    ++differences;
  }
  for (int round = 1; round <= rounds; ++round) {
    for (int n = 1; n <= nodes; ++n) {
      const std::string name = "round" + std::to_string(round) + "-node" + std::to_string(n) + ".SYS";
      if (!SameDropFile(ReadFileBytes(many / name), ReadFileBytes(one / name))) {
        std::printf("drop file %s differs\n", name.c_str());
        ++differences;
      }
    }
  }
  return differences;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  const int nodes = argc > 1 ? std::atoi(argv[1]) : 10;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
  if (argc > 3) DoorProgram() = argv[3];
  if (nodes < 1 || rounds < 1) {
    std::fprintf(stderr, "usage: soak [NODES [ROUNDS [DOOR]]]\n");
    return 2;
  }
  testsupport::TempDir dir;
  const fs::path many = dir.path() / "nodes";
  const fs::path one = dir.path() / "single";
  MakeInstallation(many, nodes);
  MakeInstallation(one, nodes);

  auto start = std::chrono::steady_clock::now();
  const bool manyOk = RunRounds(many, nodes, rounds, true);
  const double manySeconds = SecondsSince(start);
  std::printf("%d nodes x %d rounds at once: %.1f s%s\n", nodes, rounds, manySeconds,
              manyOk ? "" : " (calls went wrong)");
  start = std::chrono::steady_clock::now();
  const bool oneOk = RunRounds(one, nodes, rounds, false);
  std::printf("the same calls on one node: %.1f s%s\n", SecondsSince(start), oneOk ? "" : " (calls went wrong)");

  const int differences = Compare(many, one, nodes, rounds);
  bool whole = false;
  const std::size_t players = Records(many, whole).size();
  std::printf("%zu player records, KINGSLST.DAT and %d drop files compared: %d differences\n", players,
              nodes * rounds, differences);
  return manyOk && oneOk && differences == 0 ? 0 : 1;
}
