// Measures how a screen update reaches a caller behind a relaying BBS: the
// door connects back (/CONNECT) to a relay that, like most BBS packages'
// socket hand-offs, forwards each read it gets as one write and leaves Nagle
// on; the caller is a client on loopback with the system's delayed ACKs. For
// three updates (the board after P, the high-score screen after H, a judged
// answer after ENTER) it counts the door's writes (data segments the relay
// received, from TCP_INFO) and times key to complete update on the caller's
// screen. --direct connects the caller to the door without the relay.
//   update_bench [--sessions N] [--door PATH] [--direct]
#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/tcp.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "support/built_door.h"
#include "support/door_fixture.h"
#include "support/stream_caller.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
// The limit holds for each wait on its own, not for a whole session.
constexpr int kWaitMs = 10000;

struct Options {
  int sessions = 10;
  std::string door = testsupport::BuiltDoorPath();
  bool direct = false;
};

void WriteFile(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Data segments the socket has received so far.
std::uint32_t DataSegmentsIn(int fd) {
  // The kernel's count runs from the start of the connection and leaves out bare ACKs, so callers
  // take the difference of two readings.
  tcp_info info{};
  socklen_t length = sizeof info;
  if (::getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &length) != 0) return 0;
  return info.tcpi_data_segs_in;
}

// Forwards each read from one side as one write to the other, until either ends.
class Relay {
 public:
  Relay(int door, int caller) : door_(door), caller_(caller), thread_([this] { Run(); }) {}
  ~Relay() {
    // The thread is joined before the descriptors close, since it may still be polling or reading
    // them.
    stop_ = true;
    thread_.join();
    ::close(door_);
    ::close(caller_);
  }
  int doorSide() const { return door_; }

 private:
  void Run() {
    pollfd fds[2] = {{door_, POLLIN, 0}, {caller_, POLLIN, 0}};
    while (!stop_) {
      // The 50 ms limit lets an idle relay notice stop_; a timeout and an interrupted poll both
      // just go round again.
      if (::poll(fds, 2, 50) <= 0) continue;
      for (int i = 0; i < 2; ++i) {
        // A hang-up or error must also reach the read below, which then ends the loop; skipped, it
        // would make poll return at once again and again.
        if ((fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
        char buffer[65536];
        const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
        if (n <= 0) return;
        const int to = fds[i].fd == door_ ? caller_ : door_;
        // send may take less than it is offered: of 3000 bytes it might take 2000, and the next
        // turn offers the last 1000.
        for (ssize_t sent = 0; sent < n;) {
          const ssize_t w = ::send(to, buffer + sent, static_cast<std::size_t>(n - sent), MSG_NOSIGNAL);
          if (w <= 0) return;
          sent += w;
        }
      }
    }
  }

  int door_;
  int caller_;
  std::atomic<bool> stop_{false};
  // Must stay the last member: members are initialised in declaration order, and the thread starts
  // at once and uses the others.
  std::thread thread_;
};

// The connection completes in the listener's queue, so RunSession can connect first and accept
// afterwards on the same thread.
int ConnectTo(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// One timed update. Samples are pooled by label, so the menu, reached twice in a session, gives
// two under one name.
struct Sample {
  double ms;
  std::uint32_t writes;
};
using Samples = std::map<std::string, std::vector<Sample>>;

// One caller's session: title, menu, H and back, P, ten answers, the end.
bool RunSession(const Options& options, const fs::path& node, int session, Samples& samples) {
  WriteFile(node / "DOOR.SYS", testsupport::FixtureDoorSysWith({{10, "Bench Caller " + std::to_string(session)}}));
  // Listening starts before the fork, so the port is known to the child and open when the door
  // connects back.
  testsupport::Listener doorListener;
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int null = ::open("/dev/null", O_RDWR);
    for (int fd : {0, 1, 2}) ::dup2(null, fd);
    // The log is opened before chdir, so a relative path counts from the folder the bench was
    // started in. Each session truncates it, leaving the last one's errors.
    if (const char* log = std::getenv("UPDATE_BENCH_DOOR_ERR")) ::dup2(::open(log, O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
    if (::chdir(node.c_str()) != 0) _exit(91);
    const std::string connect = "/CONNECT=127.0.0.1:" + std::to_string(doorListener.port());
    ::execl(options.door.c_str(), options.door.c_str(), "DOOR.CFG", connect.c_str(), static_cast<char*>(nullptr));
    // Reached only if execl fails; _exit keeps the child from running the parent's exit handlers
    // or flushing its copied output.
    _exit(92);
  }
  const int doorEnd = testsupport::AcceptWithin(doorListener.fd(), kWaitMs);
  bool ok = doorEnd >= 0;
  if (!ok) std::fprintf(stderr, "the door never connected\n");
  std::unique_ptr<Relay> relay;
  int callerFd = doorEnd;
  int counted = doorEnd;  // where the door's segments are counted
  if (ok && !options.direct) {
    // The listener is needed only until the accept; the accepted connection outlives it.
    testsupport::Listener callerListener;
    const int client = ConnectTo(callerListener.port());
    const int relayCallerSide = testsupport::AcceptWithin(callerListener.fd(), kWaitMs);
    relay = std::make_unique<Relay>(doorEnd, relayCallerSide);
    callerFd = client;
    // Counting stays on the door's side of the relay, because the caller's socket would show the
    // relay's segments instead.
    counted = relay->doorSide();
  }
  if (ok) {
    testsupport::StreamCaller caller(callerFd);
    const auto timed = [&](const char* what, const std::string& key, auto done) {
      // Read before the key goes out so that no segment of the answer is missed. With 120 before
      // and 123 after, the update took 3 writes.
      const std::uint32_t before = DataSegmentsIn(counted);
      const Clock::time_point start = Clock::now();
      caller.Send(key);
      const bool came = caller.WaitForScreen(done, kWaitMs);
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      // An update that never completes leaves no sample, so the figures cover completed ones only.
      if (came) samples[what].push_back({ms, DataSegmentsIn(counted) - before});
      return came;
    };
    ok = caller.WaitForText("Press (ENTER) to Continue", kWaitMs);
    if (!ok) std::fprintf(stderr, "no title\n");
    ok = ok && timed("the menu after ENTER", "\r", testsupport::AtMenu);
    // The title used the same words, so the test looks at what row 23 shows now.
    const auto highScores = [](const platform::ScreenModel& s) {
      return s.RowText(23).find("Press (ENTER) to Continue") != std::string::npos;
    };
    ok = ok && timed("the H screen", "h", highScores);
    ok = ok && timed("the menu after ENTER", "\r", testsupport::AtMenu);
    ok = ok && timed("the board after P", "p", [](const platform::ScreenModel& s) {
      return testsupport::AtAnswerPrompt(s, 1);
    });
    for (int question = 1; ok && question <= 10; ++question) {
      // The typed text must be on screen before ENTER, which keeps its echo out of the timed
      // update.
      caller.Send("the answer");
      ok = caller.WaitForScreen([](const platform::ScreenModel& s) { return s.RowText(12).find("the answer") != std::string::npos; },
                                kWaitMs);
      if (question < 10) {
        // The judgement shows; the next question follows a pause later.
        const std::size_t seen = caller.output().size();
        // The search starts where the output ended before ENTER, so the "Correct!" of an earlier
        // question cannot match.
        ok = ok && timed("a judged answer", "\r", [&caller, seen](const platform::ScreenModel&) {
          return caller.output().find("Correct!", seen) != std::string::npos;
        });
        // This wait is untimed; it keeps the next answer from being typed during the pause.
        ok = ok && caller.WaitForScreen([question](const platform::ScreenModel& s) {
          return testsupport::AtAnswerPrompt(s, question + 1);
        }, kWaitMs);
      } else {
        // The tenth answer is sent but not timed, so a full session gives nine judged samples.
        caller.Send("\r");
      }
    }
    if (!ok) {
      for (int row = 1; row <= platform::ScreenModel::kRows; ++row) {
        std::fprintf(stderr, "%2d|%s\n", row, caller.screen().RowText(row).c_str());
      }
    }
    caller.Close();
  }
  // Joins the relay and closes the door's connection before the signal and the unlimited waitpid;
  // with --direct there is nothing to reset.
  relay.reset();
  ::kill(pid, SIGHUP);
  // Reaping the child also means the door is gone before the next session rewrites DOOR.SYS.
  int status = 0;
  ::waitpid(pid, &status, 0);
  return ok;
}

Options ParseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--sessions" && i + 1 < argc) {
      // atoi gives 0 for text that is no number, so "--sessions abc" runs one session.
      options.sessions = std::max(1, std::atoi(argv[++i]));
    } else if (a == "--door" && i + 1 < argc) {
      // Made absolute because the child changes folder before execl.
      options.door = fs::absolute(argv[++i]).string();
    } else if (a == "--direct") {
      options.direct = true;
    } else {
      std::fprintf(stderr, "usage: update_bench [--sessions N] [--door PATH] [--direct]\n");
      std::exit(2);
    }
  }
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = ParseOptions(argc, argv);
  ::signal(SIGPIPE, SIG_IGN);
  testsupport::TempDir dir;
  const fs::path root = dir.path();
  fs::create_directories(root / "data");
  WriteFile(root / "data" / "VQQUEST1.DAT", testsupport::AllTheAnswerQuestions());
  // Players for the high-score screen (65-byte records: name, gold, experience, rank, King flag, last played).
  std::string players;
  // Pads with spaces or cuts to the exact width, as the fields have no separators: 30 + 7 + 7 + 10
  // + 1 + 10 = 65.
  const auto fixed = [](std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
  };
  for (int n = 1; n <= 15; ++n) {
    players += fixed("Player " + std::to_string(n), 30) + fixed(std::to_string(n * 1000), 7) +
               fixed(std::to_string(n * 100), 7) + fixed("Squire", 10) + "N" + "12-01-2026";
  }
  WriteFile(root / "data" / "PLAYERS.DAT", players);
  const fs::path node = root / "node";
  fs::create_directories(node);
  WriteFile(node / "SETUP.DAT", testsupport::SetupDatNaming((root / "data").string()));
  WriteFile(node / "DOOR.CFG", testsupport::DoorCfgFor("DOOR.SYS", "Bench BBS"));

  Samples samples;
  int failures = 0;
  // A failed session does not stop the rest, and the samples it gathered before failing still
  // count.
  for (int session = 1; session <= options.sessions; ++session) {
    if (!RunSession(options, node, session, samples)) ++failures;
  }
  std::printf("%s, %d sessions\n", options.direct ? "caller connected to the door" : "through a relay with Nagle on",
              options.sessions);
  for (auto& [what, list] : samples) {
    std::vector<double> ms;
    std::vector<std::uint32_t> writes;
    for (const Sample& s : list) {
      ms.push_back(s.ms);
      writes.push_back(s.writes);
    }
    // The two lists are sorted apart, so a median time and a median write count may come from
    // different updates.
    std::sort(ms.begin(), ms.end());
    std::sort(writes.begin(), writes.end());
    // The index is rounded down: of 20 values the median is index 9 and the p95 index 18 (0.95 *
    // 19 = 18.05). A list is never empty, since a label is created only along with its first
    // sample.
    const auto at = [](const auto& v, double q) { return v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1))]; };
    std::printf("  %-22s %4zu updates: writes median %u (max %u); key to complete update median %.2f ms, p95 %.2f ms\n",
                what.c_str(), list.size(), at(writes, 0.5), writes.back(), at(ms, 0.5), at(ms, 0.95));
  }
  if (failures != 0) std::printf("%d sessions did not run to their end\n", failures);
  return failures == 0 ? 0 : 1;
}
