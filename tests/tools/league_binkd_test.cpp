// The league end to end over real binkd on loopback: a hub and two members,
// each an installation made by the admin tool, callers playing real sessions
// through the built door, and exchanges and polls run as a scheduler runs
// them. Afterwards all three boards show the same standings and High King;
// and a poll killed mid-transfer leaves only binkd's partial files, which the
// exchange never reads, and the next poll completes the packet.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <thread>

#include "admin_commands.h"
#include "doorkit/text_utils.h"
#include "platform/hmac.h"
#include "support/built_door.h"
#include "support/door_fixture.h"
#include "support/pty_process.h"

namespace admin {
namespace {
namespace fs = std::filesystem;

constexpr int kWaitMs = 30000;
const std::string kBinkd = "/usr/sbin/binkd";
const std::vector<std::string> kMembers = {"alpha", "beta"};

std::string Address(const std::string& board) {
  return board == "hub" ? "21:1/100" : board == "alpha" ? "21:1/101" : "21:1/102";
}

// A loopback port nobody listens on now.
int FreePort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof a;
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length);
  ::close(fd);
  return ntohs(a.sin_port);
}

// binkd as a child, its output into a log file.
pid_t Start(const std::vector<std::string>& args, const std::string& log) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setpgid(0, 0);  // binkd's session children go with it
    const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    ::dup2(fd, 1);
    ::dup2(fd, 2);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  return pid;
}

// The exit status, or -1 when the child was still running at the deadline
// (it is then killed).
int WaitFor(pid_t pid, int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  int status = 0;
  while (std::chrono::steady_clock::now() < deadline) {
    if (::waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, &status, 0);
  return -1;
}

class LeagueOverBinkd : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(kBinkd)) GTEST_SKIP() << kBinkd << " is missing (Debian package binkd)";
    if (!platform::HmacAvailable()) GTEST_SKIP() << "this build has no HMAC library (libsodium)";
    port_ = FreePort();
    dir_.Write("questions.dat", testsupport::AllTheAnswerQuestions());
    for (const std::string board : {"hub", "alpha", "beta"}) {
      Admin({"init", "--questions", dir_.File("questions.dat"), Dir(board)});
      dir_.Write(board + "/DOOR.CFG", testsupport::DoorCfgFor("DOOR.SYS", board + " BBS"));
      for (const char* folder : {"in", "insecure", "outbound"}) fs::create_directories(Dir(board) + "/mail/" + folder);
    }
    Admin({"league", "new", Dir("hub"), "--name", "Loopback League", "--tag", "HUB", "--address", Address("hub"),
           "--inbound", Mail("hub", "in")});
    for (const std::string& m : kMembers) {
      const std::string printed = Admin({"league", "add", Dir("hub"), "--tag", lintrove::UpperCase(m), "--address",
                                         Address(m), "--outbox", Mail("hub", "to-" + m)});
      // The join line the hub's sysop hands over, with this member's folders.
      const std::size_t at = printed.find("league join");
      std::istringstream line(printed.substr(at, printed.find('\n', at) - at));
      std::vector<std::string> join = {"league"};
      std::string word;
      line >> word;  // "league"
      while (line >> word && join.size() < 40) {
        if (word.front() == '"') {
          std::string rest;
          while (word.back() != '"' && line >> rest) word += " " + rest;
          word = word.substr(1, word.size() - 2);
        }
        join.push_back(word == "DIR" ? Dir(m) : word);
      }
      join.resize(join.size() - 4);  // the FOLDER placeholders
      for (const std::string& w : {std::string("--outbound"), Mail(m, "to-hub"), std::string("--inbound"), Mail(m, "in")}) {
        join.push_back(w);
      }
      Admin(join);
    }
    WriteBinkdConfigs(HubNodeFlags());
    hub_ = Start({kBinkd, "-s", dir_.File("hub.conf")}, dir_.File("hub-binkd.out"));
    ASSERT_GT(hub_, 0);
  }

  void TearDown() override {
    if (hub_ > 0) {
      ::kill(-hub_, SIGTERM);
      if (WaitFor(hub_, 10000) < 0) ADD_FAILURE() << "the hub's binkd did not end on SIGTERM";
      ::kill(-hub_, SIGKILL);
      hub_ = -1;
    }
  }

  // Flags of the hub's node lines for the members.
  virtual std::string HubNodeFlags() const { return ""; }

  std::string Dir(const std::string& board) const { return dir_.File(board); }
  std::string Mail(const std::string& board, const std::string& folder) const {
    return Dir(board) + "/mail/" + folder;
  }

  // One admin command that must succeed; its output.
  std::string Admin(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int status = RunAdmin(args, out, err, std::string(VELMORATHANE_BINARY_DIR) + "/tools/velmorathane-admin");
    EXPECT_EQ(status, 0) << args[0] << " " << (args.size() > 1 ? args[1] : "") << ": " << err.str();
    return out.str();
  }

  // A binkd configuration for each board: the hub answers on the loopback
  // port with a file box for each member; each member calls the hub with its
  // session password and its file box for the hub.
  void WriteBinkdConfigs(const std::string& hubNodeFlags) {
    auto common = [&](const std::string& board) {
      return "domain fsxnet " + Mail(board, "outbound") + " 21\naddress " + Address(board) +
             "@fsxnet\nsysname \"" + board + "\"\nsysop \"Test\"\nlocation \"Loopback\"\nnodeinfo 115200,TCP,BINKP\n" +
             "log " + Dir(board) + "/binkd.log\nloglevel 4\npid-file " + Dir(board) + "/binkd.pid\ninbound " +
             Mail(board, "in") + "\ninbound-nonsecure " + Mail(board, "insecure") + "\nkill-old-bsy 1\n";
    };
    std::string hub = common("hub") + "iport " + std::to_string(port_) + "\nlisten 127.0.0.1\noblksize 128\n";
    for (const std::string& m : kMembers) {
      hub += "node " + Address(m) + "@fsxnet " + hubNodeFlags + "- pw" + m + " - " + Mail("hub", "to-" + m) + "\n";
      dir_.Write(m + ".conf", common(m) + "node " + Address("hub") + "@fsxnet 127.0.0.1:" + std::to_string(port_) +
                                  " pw" + m + " - " + Mail(m, "to-hub") + "\n");
    }
    dir_.Write("hub.conf", hub);
  }

  // The member's binkd calls the hub once, sends and receives, and ends.
  int Poll(const std::string& member, int timeoutMs = kWaitMs) {
    return WaitFor(Start({kBinkd, "-p", "-P", Address("hub") + "@fsxnet", dir_.File(member + ".conf")},
                         dir_.File(member + "-binkd.out")),
                   timeoutMs);
  }

  std::string Exchange(const std::string& board) { return Admin({"league", "exchange", Dir(board)}); }

  // The scheduler's round: each member exchanges and polls, the hub
  // exchanges, each member polls and exchanges.
  void Round() {
    for (const std::string& m : kMembers) {
      Exchange(m);
      EXPECT_EQ(Poll(m), 0) << m << "'s poll";
    }
    Exchange("hub");
    for (const std::string& m : kMembers) {
      EXPECT_EQ(Poll(m), 0) << m << "'s poll";
      Exchange(m);
    }
  }

  // binkd's own logs, for a failure's message.
  std::string Logs() {
    std::string text;
    for (const std::string board : {"hub", "alpha", "beta"}) {
      text += "--- " + board + " binkd.log\n" + testsupport::ReadFileBytes(Dir(board) + "/binkd.log");
    }
    return text;
  }

  std::string Standings(const std::string& board) { return Admin({"league", "standings", Dir(board)}); }

  // A caller plays through the built door: right answers, then QUIT.
  void Play(const std::string& board, const std::string& name, int rightAnswers) {
    dir_.Write(board + "/DOOR.SYS", testsupport::FixtureDoorSysWith({{10, name}}));
    testsupport::PtyProcess door(testsupport::BuiltDoorPath(), {"DOOR.CFG", "/FD"}, Dir(board));
    testsupport::PtyTerminal& line = door.terminal();
    line.ActAsCaller();
    ASSERT_TRUE(line.WaitForText("Press (ENTER) to Continue", kWaitMs)) << "no title";
    line.Send("\r");
    ASSERT_TRUE(testsupport::WaitForMenu(line, kWaitMs));
    line.Send("p");
    for (int question = 1; question <= rightAnswers + 1; ++question) {
      ASSERT_TRUE(testsupport::WaitForAnswerPrompt(line, question, kWaitMs)) << "question " << question;
      line.Send(question <= rightAnswers ? "the answer\r" : "quit\r");
    }
    ASSERT_TRUE(line.WaitForText("Thank you for playing!", kWaitMs));
    line.Send("\r");
    EXPECT_EQ(door.WaitForExit(kWaitMs), 0);
  }

  // A King and others already on the board, written as the game writes them.
  void Preset(const std::string& board, const std::vector<std::pair<std::string, int>>& players) {
    std::string file;
    for (const auto& [name, gold] : players) {
      const bool king = name[0] == '*';
      file += lintrove::FitText(king ? name.substr(1) : name, 30) + lintrove::FitText(std::to_string(gold), 7) +
              lintrove::FitText("500", 7) + lintrove::FitText(king ? "Lord" : "Squire", 10) + (king ? "Y" : "N") +
              "12-20-2026";
    }
    dir_.Write(board + "/data/PLAYERS.DAT", file);
  }

  testsupport::TempDir dir_;
  int port_ = 0;
  pid_t hub_ = -1;
};

TEST_F(LeagueOverBinkd, AfterPlaysAndScheduledExchangesEveryBoardShowsTheSameStandingsAndHighKing) {
  Preset("hub", {{"*Hub King", 40000}});
  Preset("beta", {{"*Beta King", 60000}, {"Old Timer", 4500}});
  Play("hub", "Hana Hub", 2);
  Play("alpha", "Ari Alpha", 3);
  Play("beta", "Bo Beta", 1);
  Round();
  Round();
  const std::string hub = Standings("hub");
  ASSERT_NE(hub.find("High King: Beta King of BETA, 60000 gold"), std::string::npos) << hub << Logs();
  for (const char* name : {"Ari Alpha", "Hana Hub", "Bo Beta", "Old Timer"}) {
    EXPECT_NE(hub.find(name), std::string::npos) << name << " missing from\n" << hub;
  }
  EXPECT_LT(hub.find("Old Timer"), hub.find("Ari Alpha")) << hub;
  EXPECT_LT(hub.find("Ari Alpha"), hub.find("Hana Hub")) << hub;
  for (const std::string& m : kMembers) EXPECT_EQ(Standings(m), hub) << m;
  for (const std::string board : {"hub", "alpha", "beta"}) {
    EXPECT_TRUE(fs::exists(Dir(board) + "/data/LEAGUE.ANS")) << board;
    EXPECT_FALSE(fs::exists(Mail(board, "../bad"))) << board << ": nothing was refused";
  }
}

// A slow link from the hub (1 kB/s), so its packet takes seconds to send.
class LeagueOverSlowBinkd : public LeagueOverBinkd {
 protected:
  std::string HubNodeFlags() const override { return "-bw 1k "; }
};

TEST_F(LeagueOverSlowBinkd, APollKilledMidTransferLeavesPartialsTheExchangeIgnoresAndALaterPollCompletes) {
  for (const std::string board : {"hub", "alpha", "beta"}) {
    std::vector<std::pair<std::string, int>> players;
    for (int i = 0; i < 30; ++i) players.push_back({board + " player " + std::to_string(i), 1000 + i});
    Preset(board, players);
  }
  for (const std::string& m : kMembers) {
    Exchange(m);
    ASSERT_EQ(Poll(m), 0);
  }
  Exchange("hub");

  const pid_t poll = Start({kBinkd, "-p", "-P", Address("hub") + "@fsxnet", dir_.File("alpha.conf")},
                           dir_.File("alpha-binkd.out"));
  // Killed once a good part of the packet is in: binkd's partial file.
  bool partial = false;
  for (int waited = 0; waited < kWaitMs && !partial; waited += 20) {
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(Mail("alpha", "in"), ec)) {
      partial = partial || (e.path().extension() == ".dt" && e.file_size(ec) >= 1000);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ::kill(poll, SIGKILL);
  WaitFor(poll, kWaitMs);
  ASSERT_TRUE(partial) << "no partial file appeared in alpha's inbound";
  std::vector<std::string> before;
  for (const fs::directory_entry& e : fs::directory_iterator(Mail("alpha", "in"))) before.push_back(e.path().string());

  EXPECT_NE(Exchange("alpha").find("imported 0 packet(s) (0 newer snapshot(s)), refused 0"), std::string::npos);
  for (const std::string& path : before) EXPECT_TRUE(fs::exists(path)) << path << " was touched";
  EXPECT_EQ(Standings("alpha").find("beta player"), std::string::npos);

  // Either side may still hold the killed session's busy flag for a moment;
  // the scheduler's next polls get through.
  bool arrived = false;
  for (int attempt = 0; attempt < 20 && !arrived; ++attempt) {
    ASSERT_EQ(Poll("alpha"), 0);
    for (const fs::directory_entry& e : fs::directory_iterator(Mail("alpha", "in"))) {
      arrived = arrived || e.path().extension() == ".VLP";
    }
    if (!arrived) std::this_thread::sleep_for(std::chrono::milliseconds(250));
  }
  ASSERT_TRUE(arrived) << Logs();
  EXPECT_NE(Exchange("alpha").find("imported 1 packet(s)"), std::string::npos) << Logs();
  EXPECT_NE(Standings("alpha").find("beta player 29"), std::string::npos);
  EXPECT_FALSE(fs::exists(Dir("alpha") + "/mail/bad"));
}

}  // namespace
}  // namespace admin
