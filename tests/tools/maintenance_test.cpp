// velmorathane-admin maintenance: the bulletins and everything published with
// them written anew from PLAYERS.DAT and copied, stale temporaries removed and
// fresh ones kept, the log rotated, the league exchange run where a league is
// configured, and a folder that is no installation refused.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "admin_outcome.h"
#include "game/player_record.h"
#include "platform/hmac.h"
#include "support/door_fixture.h"

namespace {

namespace fs = std::filesystem;

using admintest::Admin;
using admintest::Outcome;

// The other four fields are fixed, so two records made here differ in nothing but name and gold.
std::string Player(const std::string& name, const std::string& gold) {
  return velmorathane::FormatPlayerRecord({name, gold, "300", "Warrior", "N", "12-23-2026"});
}

// An installation whose SETUP.DAT copies both bulletins into bulletins/.
class MaintenanceTest : public ::testing::Test {
 protected:
  // Google Test builds a new fixture for every TEST_F, so each test starts from this same
  // installation in its own folder and may overwrite any of it.
  MaintenanceTest() {
    fs::create_directories(dir_.path() / "data");
    fs::create_directories(dir_.path() / "bulletins");
    const std::string copies = dir_.File("bulletins") + "/";
    // Five lines ended by CR LF: the data folder, an empty line, the copy folder twice (one line
    // for each bulletin) and another empty line. Both folder names carry their closing slash.
    dir_.Write("SETUP.DAT", dir_.File("data") + "/\r\n\r\n" + copies + "\r\n" + copies + "\r\n\r\n");
    dir_.Write("data/PLAYERS.DAT", Player("JOHN SMITH", "12750") + Player("ANNA LEE", "40000"));
  }
  // A temporary file as a stopped writer leaves it, last changed ageSeconds ago.
  void Temporary(const std::string& name, int ageSeconds) {
    dir_.Write(name, "half a file");
    // The time is set after the write, because writing would set it to now again. An age of 0
    // leaves a file that counts as just changed.
    fs::last_write_time(dir_.path() / name, fs::file_time_type::clock::now() - std::chrono::seconds(ageSeconds));
  }
  testsupport::TempDir dir_;
};

TEST_F(MaintenanceTest, WritesTheBulletinsAnewClearsStaleTemporariesAndRotatesTheLog) {
  // One stale file lies in the data folder and one beside SETUP.DAT, so a sweep of one folder
  // alone would fail the test.
  Temporary("data/.PLAYERS.DAT.lintrove-tmp-AAAAAA", 3600);
  Temporary(".VELMORATHANE.LOG.lintrove-tmp-CCCCCC", 3600);
  Temporary("data/.KINGSLST.DAT.lintrove-tmp-BBBBBB", 0);  // a writer at work now
  dir_.Write("VELMORATHANE.LOG", "2027-01-01 10:00:00 node 1 START caller=\"JOHN SMITH\"\r\n");

  const Outcome run = Admin({"maintenance", dir_.path().string()});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");

  for (const char* name : {"HIGH15.ANS", "HIGH15.ASC", "HIGH15.HTM", "SCORES.JSON"}) {
    SCOPED_TRACE(name);
    const std::string written = dir_.Read(std::string("data/") + name);
    EXPECT_NE(written.find("ANNA LEE"), std::string::npos);
    EXPECT_NE(written.find("JOHN SMITH"), std::string::npos);
  }
  // The copies are compared byte for byte with the files in data, so copying an outdated or
  // half-written bulletin would show.
  EXPECT_EQ(dir_.Read("bulletins/HIGH15.ANS"), dir_.Read("data/HIGH15.ANS"));
  EXPECT_EQ(dir_.Read("bulletins/HIGH15.ASC"), dir_.Read("data/HIGH15.ASC"));

  EXPECT_FALSE(fs::exists(dir_.path() / "data/.PLAYERS.DAT.lintrove-tmp-AAAAAA"));
  EXPECT_FALSE(fs::exists(dir_.path() / ".VELMORATHANE.LOG.lintrove-tmp-CCCCCC"));
  EXPECT_TRUE(fs::exists(dir_.path() / "data/.KINGSLST.DAT.lintrove-tmp-BBBBBB")) << "a fresh one is kept";

  // The whole log moves to the .1 name, and the run must not start a new VELMORATHANE.LOG of its
  // own.
  EXPECT_EQ(dir_.Read("VELMORATHANE.LOG.1"), "2027-01-01 10:00:00 node 1 START caller=\"JOHN SMITH\"\r\n");
  EXPECT_FALSE(fs::exists(dir_.path() / "VELMORATHANE.LOG"));
  EXPECT_NE(run.out.find("no league configured"), std::string::npos) << run.out;

  // Run again on an empty log: nothing to rotate, the older log stays.
  const Outcome again = Admin({"maintenance", dir_.path().string()});
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_NE(again.out.find("nothing to rotate"), std::string::npos) << again.out;
  EXPECT_TRUE(fs::exists(dir_.path() / "VELMORATHANE.LOG.1"));
}

TEST_F(MaintenanceTest, WithoutRankedPlayersNoBulletinIsWritten) {
  // Replaces the fixture's two players with a file of zero bytes: it exists but holds no record,
  // which counts as a successful run and not as a failure.
  dir_.Write("data/PLAYERS.DAT", "");
  const Outcome run = Admin({"maintenance", dir_.path().string()});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("no player is ranked yet"), std::string::npos) << run.out;
  EXPECT_FALSE(fs::exists(dir_.path() / "data/HIGH15.ANS"));
}

TEST_F(MaintenanceTest, AFolderWithoutSetupIsRefused) {
  // The folder is made first, so the refusal comes from the lacking SETUP.DAT and not from a
  // missing folder.
  fs::create_directories(dir_.path() / "empty");
  const Outcome run = Admin({"maintenance", dir_.File("empty")});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("no SETUP.DAT: not an installation"), std::string::npos) << run.err;
  // A missing argument is a usage error with status 2, while a folder that was named but does not
  // fit gives 1.
  EXPECT_EQ(Admin({"maintenance"}).status, 2) << "the installation must be named";
}

TEST_F(MaintenanceTest, RunsTheLeagueExchangeWhereALeagueIsConfigured) {
  // GTEST_SKIP returns from the test body, so neither command below runs on such a build.
  if (!platform::HmacAvailable()) GTEST_SKIP() << "this build has no HMAC library (libsodium)";
  const Outcome created = Admin({"league", "new", dir_.path().string(), "--name", "Test League", "--tag", "HUB",
                                 "--address", "21:1/100", "--inbound", dir_.File("in")});
  ASSERT_EQ(created.status, 0) << created.err;
  const Outcome run = Admin({"maintenance", dir_.path().string()});
  EXPECT_EQ(run.status, 0) << run.err;
  // Nothing was put in the inbound folder, so zero packets is the right count; the line appearing
  // at all shows that the exchange ran.
  EXPECT_NE(run.out.find("imported 0 packet(s)"), std::string::npos) << run.out;
}

}  // namespace
