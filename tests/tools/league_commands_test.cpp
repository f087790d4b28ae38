// The admin tool's league commands: help, setting up a hub and a member from
// the lines the hub prints, refusals of bad arguments, the standings in plain
// text, and the doctor's look at the league.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "admin_outcome.h"
#include "league_commands.h"
#include "platform/files.h"
#include "platform/hmac.h"
#include "support/door_fixture.h"

namespace admin {
namespace {
namespace fs = std::filesystem;

using admintest::Admin;
using admintest::Outcome;

// Runs the tool's league commands in-process and compares exit status, output and error text with
// what a sysop should see. Each test works on two empty folders, hub and member, in a temporary
// directory of its own. NewHub has to come first wherever a test adds members or exchanges, since
// it creates the LEAGUE.CFG the later commands read. The key then travels from the printed output
// of `league add` through KeyIn into `league join`. The doctor's check is the exception: it is
// called directly as CheckLeague.
class LeagueCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // GTEST_SKIP returns from SetUp and the test body is then not run, so without the HMAC library
    // the tests, even the one for help, show as skipped and not as failed.
    if (!platform::HmacAvailable()) GTEST_SKIP() << "this build has no HMAC library (libsodium)";
    fs::create_directories(dir_.path() / "hub");
    fs::create_directories(dir_.path() / "member");
  }
  // Hands the outcome back unchecked so that the caller can assert on it. The hub starts without
  // members, at season 1, and its inbound folder lies inside its own directory.
  Outcome NewHub() {
    return Admin({"league", "new", dir_.File("hub"), "--name", "Test League", "--tag", "HUB", "--address", "21:1/100",
                  "--inbound", dir_.File("hub/in")});
  }
  // The key of the join line that `league add` printed.
  static std::string KeyIn(const std::string& printed) {
    const std::size_t at = printed.find("--key ");
    // "--key " is 6 characters long, so the key starts at `at + 6`; 64 is its length in hex
    // digits. Text that ends early gives a shorter string and a missing option an empty one, which
    // is why the caller checks the size before using the key.
    return at == std::string::npos ? std::string() : printed.substr(at + 6, 64);
  }
  testsupport::TempDir dir_;
};

TEST_F(LeagueCommandsTest, EveryLeagueCommandHasHelp) {
  for (const char* command : {"new", "add", "join", "exchange", "standings", "season"}) {
    SCOPED_TRACE(command);
    const Outcome r = Admin({"league", command, "--help"});
    EXPECT_EQ(r.status, 0);
    // rfind with position 0 can only match at the very start, so this tests for a prefix: the help
    // has to open with the usage line of this very command.
    EXPECT_EQ(r.out.rfind(std::string("usage: velmorathane-admin league ") + command, 0), 0u) << r.out;
  }
  EXPECT_NE(Admin({"--help"}).out.find("league new|add|join|exchange|standings|season"), std::string::npos);
}

TEST_F(LeagueCommandsTest, AHubAndAMemberSetUpFromThePrintedLineExchange) {
  ASSERT_EQ(NewHub().status, 0);
  EXPECT_FALSE(platform::OthersMayRead(dir_.File("hub/LEAGUE.CFG")));
  const Outcome add = Admin({"league", "add", dir_.File("hub"), "--tag", "ALPHA", "--address", "21:1/101", "--outbox",
                         dir_.File("hub/to-alpha")});
  ASSERT_EQ(add.status, 0) << add.err;
  const std::string key = KeyIn(add.out);
  ASSERT_EQ(key.size(), 64u) << add.out;
  // These are the options a member's sysop copies. The join below leaves out --season and still
  // has to succeed.
  EXPECT_NE(add.out.find("--name \"Test League\" --hub HUB 21:1/100 --tag ALPHA --key " + key + " --season 1"),
            std::string::npos)
      << add.out;
  EXPECT_TRUE(fs::is_directory(dir_.File("hub/to-alpha")));
  const Outcome second = Admin({"league", "add", dir_.File("hub"), "--tag", "BETA", "--address", "21:1/102", "--outbox",
                            dir_.File("hub/to-beta")});
  EXPECT_NE(KeyIn(second.out), key) << "every member has a key of its own";

  const Outcome join = Admin({"league", "join", dir_.File("member"), "--name", "Test League", "--hub", "HUB", "21:1/100",
                          "--tag", "ALPHA", "--key", key, "--outbound", dir_.File("member/to-hub"), "--inbound",
                          dir_.File("member/in")});
  ASSERT_EQ(join.status, 0) << join.err;
  EXPECT_FALSE(platform::OthersMayRead(dir_.File("member/LEAGUE.CFG")));

  ASSERT_EQ(Admin({"league", "exchange", dir_.File("member")}).status, 0);
  // Moving the files stands in for the mailer: what the member put in its outbound folder for the
  // hub turns up under the same name in the hub's inbound.
  for (const fs::directory_entry& e : fs::directory_iterator(dir_.File("member/to-hub"))) {
    fs::rename(e.path(), dir_.path() / "hub/in" / e.path().filename());
  }
  const Outcome hub = Admin({"league", "exchange", dir_.File("hub")});
  // One packet came in, from ALPHA. Two went out because two members were added, although BETA has
  // not joined from any board.
  EXPECT_EQ(hub.out, "imported 1 packet(s) (1 newer snapshot(s)), refused 0, sent 2\n") << hub.err;
  const Outcome standings = Admin({"league", "standings", dir_.File("hub")});
  // Only the text before "last changed" is compared.
  EXPECT_EQ(standings.out.substr(0, standings.out.find("last changed")),
            "Test League, season 1\nHigh King: none yet\n");
  const Outcome season = Admin({"league", "season", dir_.File("hub")});
  EXPECT_EQ(season.out.rfind("season 2 has begun", 0), 0u) << season.err;
  EXPECT_EQ(Admin({"league", "season", dir_.File("member")}).err, "velmorathane-admin: only the hub begins a season\n");
}

TEST_F(LeagueCommandsTest, BadArgumentsAreRefusedWithTheirReason) {
  ASSERT_EQ(NewHub().status, 0);
  // Status 2 goes with arguments that are wrong in themselves, status 1 with a folder in the wrong
  // state: a league already there, none there, or no such folder. The hub must exist before the
  // rows run, as the first needs a league to collide with and the third a hub tag to clash with.
  const struct {
    const char* name;
    std::vector<std::string> args;
    int status;
    const char* message;
  } cases[] = {
      {"a second league", {"league", "new", dir_.File("hub"), "--name", "X", "--tag", "HUB", "--address", "1:2/3",
                           "--inbound", "in"}, 1, "a league is already set up here"},
      {"a lower-case tag", {"league", "add", dir_.File("hub"), "--tag", "alpha", "--address", "21:1/101", "--outbox",
                            "x"}, 2, "a tag is 1-8 of A-Z and 0-9"},
      {"the hub's own tag", {"league", "add", dir_.File("hub"), "--tag", "HUB", "--address", "21:1/101", "--outbox",
                             "x"}, 2, "is the hub's own"},
      {"a bad address", {"league", "add", dir_.File("hub"), "--tag", "ALPHA", "--address", "21-1-101", "--outbox",
                         "x"}, 2, "an address is zone:net/node"},
      {"a short key", {"league", "join", dir_.File("member"), "--name", "L", "--hub", "HUB", "21:1/100", "--tag", "A",
                       "--key", "abcd", "--outbound", "o", "--inbound", "i"}, 2, "the key is the 64 hex digits"},
      {"a missing option", {"league", "join", dir_.File("member"), "--name", "L"}, 2, "--hub is needed"},
      {"an unknown option", {"league", "standings", dir_.File("hub"), "--colour"}, 2, "unknown option --colour"},
      {"no such folder", {"league", "exchange", dir_.File("nowhere")}, 1, "cannot open the directory"},
      {"no league here", {"league", "standings", dir_.File("member")}, 1, "LEAGUE.CFG: cannot open"},
      {"an unknown command", {"league", "merge", dir_.File("hub")}, 2, "unknown command \"league merge\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome r = Admin(c.args);
    EXPECT_EQ(r.status, c.status);
    // The message need only occur somewhere in the error text, so a row holds just the part that
    // gives the reason.
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

TEST_F(LeagueCommandsTest, TheDoctorReportsTheLeaguesFoldersAndOpenKeys) {
  EXPECT_TRUE(CheckLeague(dir_.File("hub")).empty()) << "no league, nothing to say";
  ASSERT_EQ(NewHub().status, 0);
  // Two faults are made on a fresh hub: its inbound folder goes, and others gain read permission
  // on top of the file's existing mode. The third finding, no members, needs no preparation.
  fs::remove_all(dir_.File("hub/in"));
  fs::permissions(dir_.File("hub/LEAGUE.CFG"), fs::perms::others_read, fs::perm_options::add);
  std::vector<std::string> problems;
  for (const LeagueFinding& f : CheckLeague(dir_.File("hub"))) {
    // A finding may carry an empty problem; those are passed over, so only the complaints are
    // compared.
    if (!f.problem.empty()) problems.push_back(f.problem);
  }
  // The vectors are compared element by element, so the order of the reports counts as well as
  // their wording.
  std::vector<std::string> expected = {"the league's inbound " + dir_.File("hub/in") + " does not exist",
                                       "the league has no members yet"};
  // Where the system keeps modes, a key file others may read is reported first.
  if (platform::OthersMayRead(dir_.File("hub/LEAGUE.CFG"))) {
    expected.insert(expected.begin(), "LEAGUE.CFG holds keys and others may read it");
  }
  EXPECT_EQ(problems, expected);
}

}  // namespace
}  // namespace admin
