// Measures the door on a real pseudo-terminal line: the CPU a door uses while
// it idles in InputField at a prompt, how often it wakes there (its voluntary
// context switches), and the time from a key written into the pty master to its
// echo read back. A plain program printing its figures:
//   line_bench [--idle-seconds N] [--echo-samples N] [--serial]
// --serial drives the pty's slave through the serial backend; the default is
// the standard-handles backend with the slave as standard input and output.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "doorkit/door.h"
#include "doorkit/input_field.h"
#include "doorkit/serial_port.h"
#include "doorkit/session_over.h"
#include "platform/local_console.h"
#include "platform/platform.h"
#include "platform/posix/posix_environment.h"
#include "platform/posix/posix_keyboard.h"
#include "platform/posix/posix_line.h"
#include "platform/posix/posix_line_probe.h"
#include "platform/posix/posix_shell.h"
#include "platform/posix/posix_waiter.h"
#include "platform/posix/real_clock.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
  int idleSeconds = 30;
  int echoSamples = 200;
  bool serial = false;
};

// What the door process reports about its idle phase.
struct IdleReport {
  double cpuSeconds = 0;
  double wallSeconds = 0;
  long wakeUps = 0;  // voluntary context switches: each is one sleep ended
  int exitCode = 0;  // 0: InputField returned normally
};

double CpuSeconds() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

long VoluntarySwitches() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_nvcsw;
}

void WriteAllTo(int fd, const void* data, std::size_t length) {
  const char* p = static_cast<const char*>(data);
  while (length > 0) {
    ssize_t n = ::write(fd, p, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    p += n;
    length -= static_cast<std::size_t>(n);
  }
}

// The door side: the real platform on the pty's slave, a remote ANSI caller,
// two InputField calls (the idle one, then the echo one), each ended by ENTER.
[[noreturn]] void RunDoorSide(const Options& options, const std::string& slavePath, int reportFd) {
  namespace posix = platform::posix;
  if (options.serial) {
    ::setenv("VELMORATHANE_PORT1", slavePath.c_str(), 1);
  } else {
    int slave = ::open(slavePath.c_str(), O_RDWR | O_NOCTTY);
    ::dup2(slave, STDIN_FILENO);
    ::dup2(slave, STDOUT_FILENO);
    ::close(slave);
  }
  const char* argv[] = {"line_bench"};
  posix::RealClock clock;
  platform::LocalConsole console;  // headless, as a door on a BBS machine without a sysop terminal
  posix::PosixKeyboard keyboard(nullptr, clock);
  posix::PosixEnvironment environment(1, argv);
  posix::PosixLine line(environment);
  posix::PosixLineProbe lineProbe;
  posix::PosixWaiter waiter({&line, &keyboard}, clock);
  posix::PosixShell shell(nullptr, nullptr, console, environment);
  platform::Platform platform{clock, console, keyboard, line, waiter, shell, environment, lineProbe};

  lintrove::Door door(platform);
  lintrove::DoorSession& s = door.session;
  platform::LocalTime now = clock.Now();
  s.ansiMode = lintrove::kTrue;
  s.colourMode = lintrove::kTrue;
  s.localMode = 0;
  s.localDisplay = lintrove::kTrue;
  s.crlf = "\r\n";
  s.escChar = "\x1b";
  s.spaceChar = " ";
  s.minutesLeftAtStart = 120;
  s.minutesLeft = 120;
  s.doorStartMinute = static_cast<std::int16_t>(now.hour * 60 + now.minute);
  s.logonMinute = s.doorStartMinute;
  s.useFossil = options.serial ? 0 : 1;
  s.comPort = 1;
  std::int16_t status = 0;
  lintrove::SerialOpen(door, 1, status, 0, 0, 0, 3, options.serial ? 0 : 1);
  if (!line.IsOpen()) ::_exit(20);

  IdleReport report;
  try {
    double cpu0 = CpuSeconds();
    long switches0 = VoluntarySwitches();
    auto wall0 = Clock::now();
    lintrove::InputField(door, 0, 0, 15, 0, 0, "Your answer: ", 11, 0, 0, 0, 1);
    // The ENTER that ended the wait counts as one wake-up too.
    report.wakeUps = VoluntarySwitches() - switches0;
    report.cpuSeconds = CpuSeconds() - cpu0;
    report.wallSeconds = std::chrono::duration<double>(Clock::now() - wall0).count();
    WriteAllTo(reportFd, &report, sizeof report);
    lintrove::InputField(door, 0, 0, 15, 0, 0, "Echo: ", 11, 0, 0, 0, 1);
  } catch (const lintrove::SessionOver& over) {
    report.exitCode = over.exitCode == 0 ? 30 : over.exitCode;
    WriteAllTo(reportFd, &report, sizeof report);
    ::_exit(report.exitCode);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "door side failed: %s\n", e.what());
    report.exitCode = 31;
    WriteAllTo(reportFd, &report, sizeof report);
    ::_exit(31);
  }
  line.Close();
  ::_exit(0);
}

// Reads what the door sent until `needle` appears or timeoutMs passes.
bool ReadUntil(int master, std::string& seen, const std::string& needle, int timeoutMs) {
  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (seen.find(needle) == std::string::npos) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd p{master, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left)) <= 0) continue;
    char buffer[4096];
    ssize_t n = ::read(master, buffer, sizeof buffer);
    if (n <= 0) return false;
    seen.append(buffer, static_cast<std::size_t>(n));
  }
  return true;
}

Options ParseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--idle-seconds" && i + 1 < argc) {
      options.idleSeconds = std::atoi(argv[++i]);
    } else if (a == "--echo-samples" && i + 1 < argc) {
      options.echoSamples = std::max(1, std::atoi(argv[++i]));
    } else if (a == "--serial") {
      options.serial = true;
    }
  }
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  Options options = ParseOptions(argc, argv);
  int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
    std::perror("posix_openpt");
    return 1;
  }
  std::string slavePath = ::ptsname(master);
  int reportPipe[2];
  if (::pipe(reportPipe) != 0) return 1;

  std::fflush(nullptr);
  pid_t door = ::fork();
  if (door == 0) {
    ::close(master);
    ::close(reportPipe[0]);
    RunDoorSide(options, slavePath, reportPipe[1]);
  }
  ::close(reportPipe[1]);

  std::printf("line: %s backend on a pseudo-terminal (%s)\n", options.serial ? "serial" : "standard-handles",
              slavePath.c_str());
  std::string seen;
  if (!ReadUntil(master, seen, "Your answer: ", 5000)) {
    std::printf("the door never showed its prompt\n");
    ::kill(door, SIGKILL);
    return 1;
  }

  // (1) Idle: nothing typed for idleSeconds, then ENTER.
  std::this_thread::sleep_for(std::chrono::seconds(options.idleSeconds));
  WriteAllTo(master, "\r", 1);
  IdleReport report;
  ssize_t got = ::read(reportPipe[0], &report, sizeof report);
  if (got != static_cast<ssize_t>(sizeof report) || report.exitCode != 0) {
    std::printf("the door ended during the idle phase (code %d)\n", report.exitCode);
    return 1;
  }
  double percent = 100.0 * report.cpuSeconds / report.wallSeconds;
  std::printf("idle in InputField: %.3f s CPU over %.1f s = %.4f%% of one core (goal < 0.5%%)\n", report.cpuSeconds,
              report.wallSeconds, percent);
  std::printf("idle wake-ups: %ld voluntary context switches over %.1f s = %.2f a second (goal <= 2)\n",
              report.wakeUps, report.wallSeconds, static_cast<double>(report.wakeUps) / report.wallSeconds);

  // (2) Echo latency: one key at a time, timed from the write to its echo.
  seen.clear();
  if (!ReadUntil(master, seen, "Echo: ", 5000)) {
    std::printf("the door never showed the echo prompt\n");
    return 1;
  }
  std::vector<double> micros;
  for (int i = 0; i < options.echoSamples; ++i) {
    char key = static_cast<char>('a' + i % 26);
    seen.clear();
    auto t0 = Clock::now();
    WriteAllTo(master, &key, 1);
    if (!ReadUntil(master, seen, std::string(1, key), 2000)) {
      std::printf("no echo for key %d\n", i);
      return 1;
    }
    micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    // Let the door settle back into its wait, as between a person's keys.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  WriteAllTo(master, "\r", 1);
  std::sort(micros.begin(), micros.end());
  auto at = [&](double q) { return micros[static_cast<std::size_t>(q * static_cast<double>(micros.size() - 1))]; };
  std::printf("key to echo over %zu keys: median %.0f us, p90 %.0f us, p99 %.0f us, max %.0f us (goal: median < 2 ms)\n",
              micros.size(), at(0.5), at(0.9), at(0.99), micros.back());

  int status = 0;
  ::waitpid(door, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
}
