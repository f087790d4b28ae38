// Two built doors on one data directory, each with its caller on a real
// pseudo-terminal: two Lords whose plays overlap both earn the crown. Whatever
// the order of their answers, one King comes out, the King's list holds one
// open reign, and only a crowned caller is shown the crowning.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "doorkit/text_utils.h"
#include "game/king_record.h"
#include "game/player_record.h"
#include "game/question_record.h"
#include "support/built_door.h"
#include "support/door_fixture.h"
#include "support/pty_process.h"

namespace {

using testsupport::PtyProcess;
using testsupport::PtyTerminal;

constexpr int kWaitMs = 30000;
const std::string kDoor = testsupport::BuiltDoorPath();
const char kCrowning[] = "Congratulations!  You are now the";

std::string Fixed(const std::string& text, std::size_t width) { return lintrove::FitText(text, width); }

std::string Player(const std::string& name, const std::string& gold, const std::string& experience,
                   const std::string& level, const std::string& flag) {
  return Fixed(name, 30) + Fixed(gold, 7) + Fixed(experience, 7) + Fixed(level, 10) + flag + "12-20-2026";
}

// The sample DOOR.SYS with the caller's name (line 10) replaced.
std::string DoorSysFor(const std::string& name) { return testsupport::FixtureDoorSysWith({{10, name}}); }

bool WaitForMenu(PtyTerminal& terminal) { return testsupport::WaitForMenu(terminal, kWaitMs); }

bool WaitForAnswerPrompt(PtyTerminal& terminal, int question) {
  return testsupport::WaitForAnswerPrompt(terminal, question, kWaitMs);
}

// Lord One (32500 gold) and Lord Two (33500) are Knights one right answer from
// the Lord band; each node is a directory of its own with its DOOR.SYS, and
// SETUP.DAT names the shared data directory.
class KingRaceTest : public ::testing::Test {
 protected:
  KingRaceTest() {
    std::filesystem::create_directory(dir_.path() / "data");
    dir_.Write("data/VQQUEST1.DAT", testsupport::AllTheAnswerQuestions());
    for (const char* node : {"node1", "node2"}) {
      std::filesystem::create_directory(dir_.path() / node);
      dir_.Write(std::string(node) + "/SETUP.DAT", testsupport::SetupDatNaming(dir_.File("data")));
      dir_.Write(std::string(node) + "/DOOR.CFG", testsupport::DoorCfgFor("DOOR.SYS", "Race BBS"));
    }
    dir_.Write("node1/DOOR.SYS", DoorSysFor("Lord One"));
    dir_.Write("node2/DOOR.SYS", DoorSysFor("Lord Two"));
  }

  std::vector<velmorathane::KingRecord> Reigns() const {
    return velmorathane::ParseKingsList(dir_.Read("data/KINGSLST.DAT"));
  }

  testsupport::TempDir dir_;
};

struct Caller {
  explicit Caller(const std::string& dir) : door(kDoor, {"DOOR.CFG", "/FD"}, dir) { door.terminal().ActAsCaller(); }
  PtyTerminal& line() { return door.terminal(); }
  PtyProcess door;
  bool crowned = false;
};

// After the answer: the crowning screen, or the next question for a Lord who
// was not crowned. Then the caller leaves, and the door ends normally.
void SeeTheOutcomeAndLeave(Caller& caller) {
  ASSERT_TRUE(caller.line().WaitForScreen(
      [](const platform::ScreenModel& s) {
        for (int row = 1; row <= platform::ScreenModel::kRows; ++row) {
          if (s.RowText(row).find(kCrowning) != std::string::npos) return true;
        }
        return s.RowText(4).find("Question: 2 ") != std::string::npos && s.cursorRow() == 12 && s.cursorCol() == 17;
      },
      kWaitMs))
      << "neither the crowning nor the next question";
  caller.crowned = caller.line().output().find(kCrowning) != std::string::npos;
  if (caller.crowned) {
    caller.line().Send("\r");
    ASSERT_TRUE(WaitForMenu(caller.line()));
    caller.line().Send("q");
  } else {
    caller.line().Send("quit\r");
  }
  ASSERT_TRUE(caller.line().WaitForText("Thank you for playing!", kWaitMs));
  caller.line().Send("\r");
  EXPECT_EQ(caller.door.WaitForExit(kWaitMs), 0);
}

TEST_F(KingRaceTest, TwoLordsWhosePlaysOverlapLeaveOneKing) {
  enum class Order { PoorerFirst, RicherFirst, Together };
  const struct {
    const char* name;
    bool oldKing;  // a King poorer than both reigns when the plays begin
    Order order;
  } cases[] = {
      {"no King, the poorer Lord answers first", false, Order::PoorerFirst},
      {"no King, the richer Lord answers first", false, Order::RicherFirst},
      {"no King, both answer at once", false, Order::Together},
      {"a poorer King, the poorer Lord answers first", true, Order::PoorerFirst},
      {"a poorer King, both answer at once", true, Order::Together},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string players = Player("Lord One", "32500", "9000", "Knight", "N") +
                          Player("Lord Two", "33500", "9500", "Knight", "N");
    std::filesystem::remove(dir_.path() / "data" / "KINGSLST.DAT");
    if (c.oldKing) {
      players += Player("Old King", "33200", "12000", "Lord", "Y");
      dir_.Write("data/KINGSLST.DAT", Fixed("Old King", 30) + Fixed("33200", 7) + Fixed("12000", 7) +
                                          Fixed("C", 3) + "12-01-2026");
    }
    dir_.Write("data/PLAYERS.DAT", players);

    Caller one(dir_.File("node1"));
    Caller two(dir_.File("node2"));
    one.line().SetPartner(&two.line());
    two.line().SetPartner(&one.line());
    for (Caller* caller : {&one, &two}) {
      ASSERT_TRUE(caller->line().WaitForText("Press (ENTER) to Continue", kWaitMs)) << "no title";
      caller->line().Send("\r");
      ASSERT_TRUE(WaitForMenu(caller->line()));
      caller->line().Send("p");
    }
    // Both plays have begun, each with the King it found then.
    ASSERT_TRUE(WaitForAnswerPrompt(one.line(), 1));
    ASSERT_TRUE(WaitForAnswerPrompt(two.line(), 1));

    Caller& first = c.order == Order::RicherFirst ? two : one;
    Caller& second = c.order == Order::RicherFirst ? one : two;
    if (c.order == Order::Together) {
      first.line().Send("the answer\r");
      second.line().Send("the answer\r");
      SeeTheOutcomeAndLeave(first);
      SeeTheOutcomeAndLeave(second);
    } else {
      first.line().Send("the answer\r");
      SeeTheOutcomeAndLeave(first);
      second.line().Send("the answer\r");
      SeeTheOutcomeAndLeave(second);
    }

    // Lord Two, the richer, reigns; Lord One was King in between exactly when
    // he saw the crowning.
    EXPECT_TRUE(two.crowned);
    if (c.order != Order::Together) {
      EXPECT_EQ(one.crowned, c.order == Order::PoorerFirst);
    }
    const std::string after = dir_.Read("data/PLAYERS.DAT");
    ASSERT_EQ(after.size() % velmorathane::kPlayerRecordLength, 0U);
    std::vector<std::string> kings;
    for (std::size_t at = 0; at < after.size(); at += velmorathane::kPlayerRecordLength) {
      const velmorathane::PlayerRecord r =
          velmorathane::ParsePlayerRecord(std::string_view(after).substr(at, velmorathane::kPlayerRecordLength));
      if (r.kingFlag == "Y") kings.push_back(lintrove::Trim(r.playerName));
      if (lintrove::Trim(r.playerName) == "Lord One") {
        EXPECT_EQ(r.gold, Fixed(one.crowned ? "9300" : "33500", 7)) << "dethroned exactly when he was crowned";
      }
    }
    EXPECT_EQ(kings, std::vector<std::string>{"Lord Two"});

    const std::string list = dir_.Read("data/KINGSLST.DAT");
    EXPECT_EQ(list.size() % velmorathane::KingRecord::kSize, 0U);
    std::vector<std::string> open;
    std::vector<std::string> reigns;
    for (const velmorathane::KingRecord& reign : Reigns()) {
      reigns.push_back(lintrove::Trim(reign.reignName));
      if (reign.IsOpen()) open.push_back(lintrove::Trim(reign.reignName));
    }
    EXPECT_EQ(open, std::vector<std::string>{"Lord Two"});
    std::vector<std::string> expected;
    if (c.oldKing) expected.push_back("Old King");
    if (one.crowned) expected.push_back("Lord One");
    expected.push_back("Lord Two");
    EXPECT_EQ(reigns, expected);
  }
}

}  // namespace
