// Measures how long a caller waits for the first screen: from the exec of the
// built door to its whole title screen (the art and its "Press (ENTER) to
// Continue" prompt) on a pseudo-terminal, in a remote session started as a BBS
// on Linux starts it (DOOR.SYS, "/FD", the pty on standard input and output and
// as the controlling terminal). The far end plays an ANSI terminal that answers
// the cursor-position request at once. The installation is made fresh by
// velmorathane-admin init in a temporary directory. --telnet starts the door
// on a socket instead (/CONNECT to the bench, /TELNET), the pseudo-terminal as
// the sysop's screen, and the far end answers as a real telnet client does:
// each option reply in a write of its own, then the cursor report apart.
// --clean-socket is the same socket without telnet. A plain program:
//   startup_bench [--samples N] [--door PATH] [--admin PATH] [--telnet | --clean-socket]
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr char kCursorRequest[] = "\x1b[6n";
constexpr char kCursorReport[] = "\x1b[24;80R";
constexpr char kTitleEnd[] = "to Continue ";  // the last words of the title's prompt
constexpr int kDeadlineMs = 20000;

struct Options {
  int samples = 20;
  bool socket = false;  // the line is a socket the door connects back to
  bool telnet = false;  // ... carrying raw telnet
  std::string door = std::string(VELMORATHANE_BINARY_DIR) + "/src/app/velmorathane";
  std::string admin = std::string(VELMORATHANE_BINARY_DIR) + "/tools/velmorathane-admin";
};

void WriteAll(int fd, const char* data, std::size_t length) {
  while (length > 0) {
    ssize_t n = ::write(fd, data, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    data += n;
    length -= static_cast<std::size_t>(n);
  }
}

// Reads what the door wrote, if anything arrives within ms; false at end of file.
bool ReadSome(int master, std::string& seen, int ms) {
  pollfd p{master, POLLIN, 0};
  int ready = ::poll(&p, 1, ms);
  if (ready < 0 && errno == EINTR) return true;
  if (ready <= 0) return true;
  char buffer[8192];
  ssize_t n = ::read(master, buffer, sizeof buffer);
  if (n < 0 && errno == EINTR) return true;
  if (n <= 0) return false;
  seen.append(buffer, static_cast<std::size_t>(n));
  return true;
}

bool MakeInstallation(const Options& options, const std::filesystem::path& dir) {
  std::fflush(nullptr);
  pid_t pid = ::fork();
  if (pid == 0) {
    int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDOUT_FILENO);
    ::execl(options.admin.c_str(), options.admin.c_str(), "init", dir.c_str(), static_cast<char*>(nullptr));
    _exit(92);
  }
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s init %s failed\n", options.admin.c_str(), dir.c_str());
    return false;
  }
  std::filesystem::copy_file(std::string(VELMORATHANE_SOURCE_DIR) + "/tests/fixtures/dropfiles/DOOR.SYS",
                             dir / "DOOR.SYS");
  std::ofstream(dir / "DOOR.CFG", std::ios::binary) << "DOOR.SYS\r\nBench BBS\r\nRowan\r\nVale\r\n";
  return true;
}

// One start: milliseconds from the exec to the whole title, or -1 when it never came.
double MeasureOnce(const Options& options, const std::filesystem::path& dir) {
  int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
    std::perror("posix_openpt");
    return -1;
  }
  const std::string slavePath = ::ptsname(master);

  int listener = -1;
  int port = 0;
  if (options.socket) {
    listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener, 1) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      std::perror("listen");
      return -1;
    }
    port = ntohs(address.sin_port);
  }
  const std::string connect = "/CONNECT=127.0.0.1:" + std::to_string(port);

  std::fflush(nullptr);
  const Clock::time_point start = Clock::now();
  pid_t pid = ::fork();
  if (pid < 0) {
    std::perror("fork");
    ::close(master);
    return -1;
  }
  if (pid == 0) {
    ::setsid();
    int line = ::open(slavePath.c_str(), O_RDWR);  // becomes the controlling terminal
    if (line < 0 || ::ioctl(line, TIOCSCTTY, 0) != 0) _exit(90);
    ::dup2(line, STDIN_FILENO);
    ::dup2(line, STDOUT_FILENO);
    int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDERR_FILENO);
    if (::chdir(dir.c_str()) != 0) _exit(91);
    if (options.telnet) {
      ::execl(options.door.c_str(), options.door.c_str(), "DOOR.CFG", connect.c_str(), "/TELNET",
              static_cast<char*>(nullptr));
    } else if (options.socket) {
      ::execl(options.door.c_str(), options.door.c_str(), "DOOR.CFG", connect.c_str(), static_cast<char*>(nullptr));
    } else {
      ::execl(options.door.c_str(), options.door.c_str(), "DOOR.CFG", "/FD", static_cast<char*>(nullptr));
    }
    _exit(92);
  }

  std::string seen;
  double ms = -1;
  bool answered = false;
  bool negotiated = false;
  const Clock::time_point deadline = start + std::chrono::milliseconds(kDeadlineMs);
  int line = master;  // where the caller's bytes come and go
  std::string sysopScreen;
  if (options.socket) {
    pollfd p{listener, POLLIN, 0};
    line = ::poll(&p, 1, kDeadlineMs) == 1 ? ::accept(listener, nullptr, nullptr) : -1;
    if (line < 0) std::fprintf(stderr, "the door never connected\n");
  }
  while (line >= 0 && Clock::now() < deadline) {
    if (options.socket) ReadSome(master, sysopScreen, 0);  // the sysop's screen is kept flowing
    if (!ReadSome(line, seen, options.socket ? 5 : 50)) break;
    if (options.telnet && !negotiated && seen.find("\xff\xfb\x01") != std::string::npos) {
      // A telnet client's replies to the door's offer, each a write of its own.
      for (const char* reply : {"\xff\xfd\x01", "\xff\xfd\x03", "\xff\xfb\x00", "\xff\xfd\x00"}) {
        WriteAll(line, reply, 3);
      }
      negotiated = true;
    }
    if (!answered && seen.find(kCursorRequest) != std::string::npos) {
      WriteAll(line, kCursorReport, std::strlen(kCursorReport));
      answered = true;
    }
    if (answered && seen.find(kTitleEnd) != std::string::npos) {
      ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      break;
    }
  }

  // A hang-up ends the session; the line is kept flowing until the door is gone.
  ::kill(pid, SIGHUP);
  int status = 0;
  const Clock::time_point endBy = Clock::now() + std::chrono::seconds(10);
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (Clock::now() > endBy) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      break;
    }
    ReadSome(master, seen, 20);
    if (options.socket && line >= 0) ReadSome(line, seen, 0);
  }
  if (options.socket) {
    if (line >= 0) ::close(line);
    ::close(listener);
  }
  ::close(master);
  return ms;
}

Options ParseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--samples" && i + 1 < argc) {
      options.samples = std::max(1, std::atoi(argv[++i]));
    } else if (a == "--door" && i + 1 < argc) {
      options.door = argv[++i];
    } else if (a == "--telnet") {
      options.socket = options.telnet = true;
    } else if (a == "--clean-socket") {
      options.socket = true;
    } else if (a == "--admin" && i + 1 < argc) {
      options.admin = argv[++i];
    } else {
      std::fprintf(stderr, "usage: startup_bench [--samples N] [--door PATH] [--admin PATH] [--telnet | --clean-socket]\n");
      std::exit(2);
    }
  }
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = ParseOptions(argc, argv);
  std::string pattern = (std::filesystem::temp_directory_path() / "startup_bench.XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    std::perror("mkdtemp");
    return 1;
  }
  const std::filesystem::path root = pattern;
  const std::filesystem::path dir = root / "door";

  int failures = 0;
  std::vector<double> times;
  if (MakeInstallation(options, dir)) {
    for (int i = 0; i < options.samples; ++i) {
      const double ms = MeasureOnce(options, dir);
      if (ms < 0) {
        ++failures;
      } else {
        times.push_back(ms);
      }
    }
  } else {
    ++failures;
  }
  std::error_code ignored;
  std::filesystem::remove_all(root, ignored);

  if (times.empty()) {
    std::fprintf(stderr, "the title never showed\n");
    return 1;
  }
  std::sort(times.begin(), times.end());
  const auto at = [&](double q) { return times[static_cast<std::size_t>(q * static_cast<double>(times.size() - 1))]; };
  std::printf("%s", options.telnet ? "telnet socket, negotiation answered first: " : options.socket ? "clean socket: " : "");
  std::printf("exec to the whole title screen, %zu starts: median %.1f ms, min %.1f ms, p90 %.1f ms, max %.1f ms\n",
              times.size(), at(0.5), times.front(), at(0.9), times.back());
  if (failures != 0) std::printf("%d starts never showed the title\n", failures);
  return failures == 0 ? 0 : 1;
}
