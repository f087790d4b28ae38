// Every door command line a sysop is given, run against the built door: the
// per-BBS lines of the README and the command lines of the ready install files
// the release archives carry (data/install). Each line is read from its file,
// so a line changed there is a line tested here; the package's placeholders
// are filled in as the package fills them, the caller arrives as the package
// hands him over, sees the title and reaches the menu, hangs up, and the door
// ends with the drop file as the package wants it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/built_door.h"
#include "support/door_fixture.h"
#include "support/pty_process.h"
#include "support/stream_caller.h"

namespace {

using testsupport::PtyProcess;
using testsupport::PtyTerminal;
using testsupport::StreamCaller;

constexpr int kWaitMs = 30000;
const std::string kDoor = testsupport::BuiltDoorPath();
const std::string kSource = VELMORATHANE_SOURCE_DIR;

// How the package hands the caller over.
enum class Way { Stdio, Pair, Tcp, Unix };

// The DOOR32.SYS the package writes: lines 1, 2 ("$n" the handed-over
// socket), 4 and 9. No DOOR32.SYS: the sample DOOR.SYS (COM2:).
struct Door32 {
  const char* type;
  const char* handle;
  const char* bbs;
  const char* timeLeft;
};
const Door32 kSynchronetSocket{"2", "$n", "Synchronet BBS 3.20a", "60"};
const Door32 kSynchronetStdio{"0", "-1", "Synchronet BBS 3.20a", "60"};
const Door32 kMysticStdio{"2", "0", "Mystic BBS 1.12 A48", "60"};
const Door32 kMysticSocket{"2", "$n", "Mystic BBS 1.12 A48", "60"};
const Door32 kEnigma{"2", "-1", "ENiGMA 1/2 BBS", "546"};
const Door32 kWwivStdio{"0", "-1", "WWIV 5.9.0", "3600"};
const Door32 kWwivSocket{"2", "$n", "WWIV 5.9.0", "3600"};

struct PackageLine {
  const char* source;  // the file it is read from, under the source tree
  const char* line;    // the command line exactly as it stands there
  Way way;
  const Door32* door32;      // nullptr: DOOR.SYS
  bool inInstallation;       // the package starts the door in the installation
  const char* passed = "";   // a batch file's %*: what the BBS passes to it
};

const char* const kReadme = "README.md";
const char* const kXtrn = "data/install/install-xtrn.ini";
const char* const kEnigmaStdio = "data/install/enigma-stdio.hjson";
const char* const kEnigmaSocket = "data/install/enigma-socket.hjson";
const char* const kWwiv = "data/install/wwiv.txt";
const char* const kMystic = "data/install/mystic.txt";
const char* const kMagicka = "data/install/magicka.txt";
const char* const kMagickaScript = "data/install/magicka-socket.sh";
const char* const kBatch = "data/install/velmorathane.bat";

const PackageLine kLines[] = {
    // Synchronet: the start-up directory is the installation.
    {kReadme, "/path/to/door/velmorathane /path/to/door/DOOR.CFG /DROP=%f /SOCKET=%H /ALIAS", Way::Pair,
     &kSynchronetSocket, true},
    {kReadme, "/path/to/door/velmorathane /path/to/door/DOOR.CFG /DROP=%f /FD /ALIAS", Way::Stdio,
     &kSynchronetStdio, true},
    {kReadme, "/path/to/door/velmorathane /path/to/door/DOOR.CFG /DROP=%f /SOCKET=%H", Way::Pair, nullptr, true},
    {kReadme,
     "C:\\doors\\velmorathane\\velmorathane.exe C:\\doors\\velmorathane\\DOOR.CFG /DROP=%f /SOCKET=%H /ALIAS",
     Way::Pair, &kSynchronetSocket, true},
    {kReadme, "C:\\doors\\velmorathane\\velmorathane.exe C:\\doors\\velmorathane\\DOOR.CFG /DROP=%f /FD /ALIAS",
     Way::Stdio, &kSynchronetStdio, true},
    {kXtrn, "velmorathane%. DOOR.CFG /DROP=%f /SOCKET=%H /ALIAS", Way::Pair, &kSynchronetSocket, true},
    // Mystic.
    {kReadme, "/path/to/door/velmorathane /path/to/door/DOOR.CFG /DROP=%P/door32.sys /FD", Way::Stdio,
     &kMysticStdio, false},
    {kMystic, "/path/to/door/velmorathane /path/to/door/DOOR.CFG /DROP=%P/door32.sys /FD", Way::Stdio,
     &kMysticStdio, false},
    {kReadme, "C:\\doors\\velmorathane\\velmorathane.exe C:\\doors\\velmorathane\\DOOR.CFG /DROP=%Pdoor32.sys",
     Way::Pair, &kMysticSocket, false},
    {kMystic, "C:\\doors\\velmorathane\\velmorathane.exe C:\\doors\\velmorathane\\DOOR.CFG /DROP=%Pdoor32.sys",
     Way::Pair, &kMysticSocket, false},
    // ENiGMA½: cmd /path/to/door/velmorathane with these args.
    {kReadme, "[\"/path/to/door/DOOR.CFG\", \"/DROP={dropFilePath}\", \"/FD\"]", Way::Stdio, &kEnigma, false},
    {kReadme, "[\"/path/to/door/DOOR.CFG\", \"/DROP={dropFilePath}\", \"/CONNECT=127.0.0.1:{srvPort}\"]", Way::Tcp,
     &kEnigma, false},
    {kEnigmaStdio, "[ \"/path/to/door/DOOR.CFG\", \"/DROP={dropFilePath}\", \"/FD\" ]", Way::Stdio, &kEnigma, false},
    {kEnigmaSocket, "[ \"/path/to/door/DOOR.CFG\", \"/DROP={dropFilePath}\", \"/CONNECT=127.0.0.1:{srvPort}\" ]",
     Way::Tcp, &kEnigma, false},
    // WWIV runs a chain from its own folder: the full paths are needed.
    {kReadme, "/path/to/door/velmorathane /path/to/door/DOOR.CFG /DROP=%E /FD", Way::Stdio, &kWwivStdio, false},
    {kReadme, "/path/to/door/velmorathane /path/to/door/DOOR.CFG /DROP=%E /CONNECT=127.0.0.1:%Z", Way::Tcp,
     &kWwivStdio, false},
    {kReadme, "/path/to/door/velmorathane /path/to/door/DOOR.CFG /DROP=%E /CONNECT=%Z", Way::Unix, &kWwivStdio, false},
    {kReadme, "/path/to/door/velmorathane /path/to/door/DOOR.CFG /DROP=%E", Way::Pair, &kWwivSocket, false},
    {kReadme, "/path/to/door/velmorathane /path/to/door/DOOR.CFG /DROP=%E /SOCKET=%H /TELNET", Way::Pair,
     &kWwivSocket, false},
    {kReadme,
     "C:\\doors\\velmorathane\\velmorathane.exe C:\\doors\\velmorathane\\DOOR.CFG /DROP=%E /SOCKET=%H /TELNET",
     Way::Pair, &kWwivSocket, false},
    {kWwiv, "/path/to/door/velmorathane /path/to/door/DOOR.CFG /DROP=%E /FD", Way::Stdio, &kWwivStdio, false},
    {kWwiv, "/path/to/door/velmorathane /path/to/door/DOOR.CFG /DROP=%E /CONNECT=127.0.0.1:%Z", Way::Tcp,
     &kWwivStdio, false},
    {kWwiv, "/path/to/door/velmorathane /path/to/door/DOOR.CFG /DROP=%E /CONNECT=%Z", Way::Unix, &kWwivStdio, false},
    {kWwiv, "/path/to/door/velmorathane /path/to/door/DOOR.CFG /DROP=%E", Way::Pair, &kWwivSocket, false},
    // Magicka: DOOR.SYS named by DOOR.CFG.
    {kReadme, "/path/to/door/velmorathane /path/to/door/DOOR.CFG /FD", Way::Stdio, nullptr, false},
    {kReadme, "exec /path/to/door/velmorathane /path/to/door/DOOR.CFG /SOCKET=$2 /TELNET", Way::Pair, nullptr, false},
    {kMagicka, "/path/to/door/velmorathane /path/to/door/DOOR.CFG /FD", Way::Stdio, nullptr, false},
    {kMagicka, "/path/to/door/velmorathane /path/to/door/DOOR.CFG /SOCKET=$2 /TELNET", Way::Pair, nullptr, false},
    {kMagickaScript, "exec /path/to/door/velmorathane /path/to/door/DOOR.CFG /SOCKET=$2 /TELNET", Way::Pair, nullptr,
     false},
    // Any Windows BBS through the batch file, here as Synchronet calls it.
    {kBatch, "\"%~dp0..\\velmorathane.exe\" \"%~dp0..\\DOOR.CFG\" %*", Way::Pair, &kSynchronetSocket, false,
     "/DROP=%f /SOCKET=%H"},
    {kReadme, "C:\\doors\\velmorathane\\install\\velmorathane.bat /DROP=%f /SOCKET=%H", Way::Pair, &kSynchronetSocket,
     false},
};

// The beginnings by which a command line is known in a file.
const char* const kProgramWords[] = {"/path/to/door/velmorathane ", "C:\\doors\\velmorathane\\velmorathane.exe ",
                                     "C:\\doors\\velmorathane\\install\\velmorathane.bat ",
                                     "exec /path/to/door/velmorathane "};

bool StartsWithProgram(const std::string& text) {
  return std::any_of(std::begin(kProgramWords), std::end(kProgramWords),
                     [&](const char* word) { return text.rfind(word, 0) == 0; });
}

std::string Trimmed(std::string text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  const std::size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// The command lines a file holds. The README: every code span that starts with
// the program (a span wrapped over two lines is one line) or is an args array
// naming DOOR.CFG; a text file: from the program to the end of each line that
// names it; install-xtrn.ini: cmd; hjson: args (after checking cmd); the
// batch file: the line that runs velmorathane.exe.
std::vector<std::string> CommandLinesIn(const std::string& source) {
  const std::string text = testsupport::ReadFileBytes(kSource + "/" + source);
  std::vector<std::string> found;
  const std::string name = std::filesystem::path(source).filename().string();
  if (name == "README.md") {
    for (std::size_t open = text.find('`'); open != std::string::npos; open = text.find('`', open + 1)) {
      const std::size_t close = text.find('`', open + 1);
      if (close == std::string::npos) break;
      std::string span = text.substr(open + 1, close - open - 1);
      std::replace(span.begin(), span.end(), '\n', ' ');
      std::string collapsed;
      for (char c : span) {
        if (c == ' ' && !collapsed.empty() && collapsed.back() == ' ') continue;
        collapsed += c;
      }
      if (StartsWithProgram(collapsed) ||
          (collapsed.rfind("[", 0) == 0 && collapsed.find("DOOR.CFG") != std::string::npos)) {
        found.push_back(collapsed);
      }
      open = close;
    }
    return found;
  }
  for (const std::string& rawLine : testsupport::Lines(text)) {
    const std::string line = Trimmed(rawLine);
    if (name == "install-xtrn.ini") {
      if (line.rfind("cmd", 0) == 0 && line.find('=') != std::string::npos) {
        found.push_back(Trimmed(line.substr(line.find('=') + 1)));
      }
    } else if (name.size() > 6 && name.substr(name.size() - 6) == ".hjson") {
      if (line.rfind("cmd:", 0) == 0) {
        EXPECT_EQ(Trimmed(line.substr(4)), "/path/to/door/velmorathane") << source;
      }
      if (line.rfind("args:", 0) == 0) found.push_back(Trimmed(line.substr(5)));
    } else if (name.size() > 4 && name.substr(name.size() - 4) == ".bat") {
      if (line.find("velmorathane.exe") != std::string::npos) found.push_back(line);
    } else if (line.rfind("exec ", 0) == 0) {
      found.push_back(line);
    } else {
      for (const char* word : kProgramWords) {
        if (const std::size_t at = line.find(word); at != std::string::npos) {
          found.push_back(Trimmed(line.substr(at)));
          break;
        }
      }
    }
  }
  return found;
}

// The words of a command line, quotes taken off; an args array gets its program.
std::vector<std::string> Words(const std::string& line, const std::string& passed) {
  std::vector<std::string> words;
  if (line.rfind("[", 0) == 0) {
    words.push_back("/path/to/door/velmorathane");
    for (std::size_t open = line.find('"'); open != std::string::npos; open = line.find('"', open + 1)) {
      const std::size_t close = line.find('"', open + 1);
      words.push_back(line.substr(open + 1, close - open - 1));
      open = close;
    }
    return words;
  }
  std::string all = line;
  if (const std::size_t at = all.find("%*"); at != std::string::npos) all.replace(at, 2, passed);
  if (all.rfind("exec ", 0) == 0) all = all.substr(5);
  std::string word;
  for (char c : all + " ") {
    if (c == ' ') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else if (c != '"') {
      word += c;
    }
  }
  return words;
}

TEST(BbsPackageLines, EveryCommandLineGivenToASysopIsRunHere) {
  std::set<std::pair<std::string, std::string>> listed;
  for (const PackageLine& l : kLines) listed.insert({l.source, l.line});
  std::set<std::pair<std::string, std::string>> found;
  for (const char* source : {kReadme, kXtrn, kEnigmaStdio, kEnigmaSocket, kWwiv, kMystic, kMagicka, kMagickaScript,
                             kBatch}) {
    const std::vector<std::string> lines = CommandLinesIn(source);
    EXPECT_FALSE(lines.empty()) << source << " holds no command line";
    for (const std::string& line : lines) {
      found.insert({source, line});
      EXPECT_TRUE(listed.count({source, line}) == 1) << source << " has a line no case runs: " << line;
    }
  }
  for (const auto& entry : listed) {
    EXPECT_TRUE(found.count(entry) == 1) << entry.first << " no longer holds: " << entry.second;
  }
}

class BbsPackageLinesTest : public ::testing::Test {
 protected:
  BbsPackageLinesTest() {
    testsupport::WriteInstallation(dir_);
    std::filesystem::create_directories(dir_.path() / "node1");
    std::filesystem::create_directories(dir_.path() / "bbs");
  }

  testsupport::TempDir dir_;
};

std::string Door32Sys(const Door32& d, const std::string& handle) {
  return std::string(d.type) + "\n" + handle + "\n38400\n" + d.bbs + "\n7\nJane Caller\nJaney\n50\n" + d.timeLeft +
         "\n1\n1\n";
}

TEST_F(BbsPackageLinesTest, EachLineServesTheCallerAndHangingUpEndsTheDoor) {
  for (const PackageLine& c : kLines) {
    SCOPED_TRACE(std::string(c.source) + ": " + c.line);
    int doorEnd = -1;
    int testEnd = -1;
    std::unique_ptr<testsupport::Listener> listener;
    std::unique_ptr<PtyTerminal> stdioLine;
    const std::string socketPath = dir_.File("node1.sock");
    switch (c.way) {
      case Way::Stdio:
        stdioLine = std::make_unique<PtyTerminal>();
        stdioLine->ActAsCaller();
        break;
      case Way::Pair: {
        int pair[2];
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
        testEnd = pair[0];
        ::fcntl(testEnd, F_SETFD, FD_CLOEXEC);
        doorEnd = pair[1];
        break;
      }
      case Way::Tcp:
        listener = std::make_unique<testsupport::Listener>();
        break;
      case Way::Unix:
        std::filesystem::remove(socketPath);
        listener = std::make_unique<testsupport::Listener>(socketPath);
        break;
    }
    const std::string dropName = c.door32 != nullptr ? "door32.sys" : "door.sys";
    const std::string dropPath = dir_.File("node1/" + dropName);
    const std::string handle = std::to_string(doorEnd);
    const std::string installation = dir_.path().string() + "/";
    const std::string endpoint = c.way == Way::Unix ? socketPath
                                 : listener != nullptr ? std::to_string(listener->port())
                                                       : "";
    const std::pair<std::string, std::string> placeholders[] = {
        {"%~dp0..\\", installation}, {"C:\\doors\\velmorathane\\", installation}, {"/path/to/door/", installation},
        {"%f", dropPath},           {"%E", dropPath},                           {"{dropFilePath}", dropPath},
        {"%P", dir_.File("node1") + "/"}, {"%H", handle},                       {"$2", handle},
        {"%Z", endpoint},           {"{srvPort}", endpoint},                    {"%.", ""}};
    std::vector<std::string> args;
    for (std::string word : Words(c.line, c.passed)) {
      for (const auto& [name, value] : placeholders) {
        if (const std::size_t at = word.find(name); at != std::string::npos) word.replace(at, name.size(), value);
      }
      std::replace(word.begin(), word.end(), '\\', '/');  // a Windows line's paths, here on Linux
      args.push_back(word);
    }
    // The program the line names, in the installation; the build's door runs in its place.
    ASSERT_FALSE(args.empty());
    const std::string program = args.front();
    EXPECT_TRUE(program == installation + "velmorathane" || program == installation + "velmorathane.exe" ||
                program == installation + "install/velmorathane.bat" || program == "velmorathane")
        << program;
    args.erase(args.begin());
    if (program.size() > 4 && program.substr(program.size() - 4) == ".bat") {
      // The batch file puts the door and DOOR.CFG in front of what the BBS passes.
      args.insert(args.begin(), installation + "DOOR.CFG");
    }

    const bool dropOnCommandLine = std::any_of(args.begin(), args.end(), [](const std::string& a) {
      return a.rfind("/DROP=", 0) == 0;
    });
    const std::string bytes = c.door32 != nullptr ? Door32Sys(*c.door32, std::string(c.door32->handle) == "$n"
                                                                            ? handle
                                                                            : c.door32->handle)
                                                  : testsupport::FixtureDoorSys();
    // Where /DROP= names the drop file, DOOR.CFG names one that is not there.
    dir_.Write("DOOR.CFG", (dropOnCommandLine ? "node9/" + dropName : "node1/" + dropName) +
                               "\r\nPackage Test BBS\r\nSam\r\nSysop\r\n");
    dir_.Write("node1/" + dropName, bytes);
    std::filesystem::remove(dir_.path() / "LNTROV.ERR");

    const std::string start = c.inInstallation ? dir_.path().string() : dir_.File("bbs");
    PtyProcess door(kDoor, args, start, testsupport::PtyOptions{stdioLine.get(), dir_.File("stderr.txt"), {}});
    if (doorEnd >= 0) ::close(doorEnd);
    if (listener != nullptr) testEnd = testsupport::AcceptWithin(listener->fd(), kWaitMs);
    const auto reachMenu = [&](auto& caller) {
      ASSERT_TRUE(caller.WaitForText("Press (ENTER) to Continue", kWaitMs)) << "no title";
      caller.Send("\r");
      ASSERT_TRUE(testsupport::WaitForMenu(caller, kWaitMs)) << "no menu";
    };
    std::chrono::steady_clock::time_point gone;
    if (stdioLine != nullptr) {
      reachMenu(*stdioLine);
      gone = std::chrono::steady_clock::now();
      stdioLine->Close();
    } else {
      ASSERT_GE(testEnd, 0) << "the door never connected back";
      StreamCaller caller(testEnd);
      caller.SetPartner(&door.terminal());
      reachMenu(caller);
      gone = std::chrono::steady_clock::now();
      caller.Close();
    }
    EXPECT_EQ(door.WaitForExit(kWaitMs), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - gone, std::chrono::seconds(5));
    if (c.door32 == nullptr) {
      // The reader turns line 17's 12/31/95 into 12-31-95; only the writer puts it on disk.
      EXPECT_EQ(testsupport::Lines(dir_.Read("node1/door.sys")).at(16), "12-31-95") << "not written back";
    } else {
      EXPECT_EQ(dir_.Read("node1/door32.sys"), bytes) << "DOOR32.SYS is the BBS's: never written";
    }
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / "LNTROV.ERR"));
  }
}

}  // namespace
