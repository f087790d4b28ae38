#include "game/bulletins.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <vector>

#include "king_test_fixture.h"

namespace velmorathane {
namespace {

using kingtest::Pad;
using kingtest::PlayerBytes;

const std::string kEsc = "\x1b[";

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\r\n";
  return out;
}

// The table lines of the three ranked players, as the high-score table holds them.
const std::string kGawain = Pad("Sir Gawain", 30) + "  Lord        35050     10200     12-22-2026";
const std::string kPercival = Pad("Percival", 30) + "  Myrmidon    18500     5100      12-21-2026";
const std::string kElaine = Pad("Lady Elaine", 30) + "  Peasant     120       300       12-20-2026";
// Arthur as a King, and as a plain player when nobody reigns.
const std::string kKing = Pad("Arthur", 30) + "  King        99000     25000     12-19-2026";
const std::string kArthur = Pad("Arthur", 30) + "  Lord        99000     25000     12-19-2026";

// Lines 1-4 of HIGH15.ANS.
const std::vector<std::string> kAnsiHead = {
    kEsc + "40m" + kEsc + "2J" + kEsc + "17C" + kEsc + "0;1;35mV e l m o r a t h a n e   H i g h   S c o r e s",
    kEsc + "35C" + kEsc + "37m( Top 15 )",
    "",
    "    " + kEsc + "33mName" + kEsc + "28CLevel" + kEsc + "7CGold" + kEsc + "6CExp." + kEsc + "6CLast Played",
};

std::vector<std::string> Concat(std::vector<std::string> head, const std::vector<std::string>& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

class BulletinTest : public ::testing::Test, public kingtest::GameFixture {
 protected:
  // Three players and, when asked, a King among them in the middle of the file.
  void WriteScores(bool withKing) {
    WritePlayers(PlayerBytes("Lady Elaine", "120", "300", "Peasant", "N", "12-20-2026") +
                 PlayerBytes("Arthur", "99000", "25000", "Lord", withKing ? "Y" : "N", "12-19-2026") +
                 PlayerBytes("Sir Gawain", "35050", "10200", "Lord", "N", "12-22-2026") +
                 PlayerBytes("Percival", "18500", "5100", "Myrmidon", "N", "12-21-2026"));
  }
  void WriteBoth() {
    WriteAnsiBulletin(game);
    WriteAsciiBulletin(game);
  }
  std::string LocalScreenText() {
    std::string text;
    for (int row = 1; row <= 25; ++row) text += door.LocalScreen().RowText(row) + "\n";
    return text;
  }
};

TEST_F(BulletinTest, AnsiBulletinWithAKingPutsHimFirstAndNumbersTheRestFromTwo) {
  WriteScores(true);
  WriteBoth();
  std::string aPlayerTooMany = Pad("Arthur", 30) + "  " + Pad("Lord", 10);  // the King as a player line
  std::string expected = Joined(Concat(kAnsiHead, {
      " " + kEsc + "31m1. " + kKing,
      " " + kEsc + "37m2. " + kGawain,
      " 3. " + kPercival,
      " 4. " + kElaine,
      " 5. ", " 6. ", " 7. ", " 8. ", " 9. ", " 10. ",
      "11. ", "12. ", "13. ", "14. ", "15. ",
  }));
  std::string written = dir.Read("HIGH15.ANS");
  EXPECT_EQ(written, expected);
  EXPECT_EQ(written.find(aPlayerTooMany), std::string::npos);
}

TEST_F(BulletinTest, AnsiBulletinWithoutAKingNumbersThePlayersFromOne) {
  WriteScores(false);
  WriteBoth();
  EXPECT_EQ(dir.Read("HIGH15.ANS"),
            Joined(Concat(kAnsiHead, {
                " " + kEsc + "37m1. " + kArthur,
                " " + kEsc + "37m2. " + kGawain,
                " " + kEsc + "37m3. " + kPercival,
                " " + kEsc + "37m4. " + kElaine,
                " " + kEsc + "37m5. ", " " + kEsc + "37m6. ", " " + kEsc + "37m7. ", " " + kEsc + "37m8. ",
                " " + kEsc + "37m9. ",
                "10. ", "11. ", "12. ", "13. ", "14. ", "15. ",
            })));
}

TEST_F(BulletinTest, AsciiBulletinWithAndWithoutAKing) {
  const std::vector<std::string> head = {
      std::string(17, ' ') + "V e l m o r a t h a n e   H i g h   S c o r e s",
      std::string(35, ' ') + "( Top 15 )",
      "",
      "    Name                            Level       Gold      Exp.      Last Played",
  };
  {
    SCOPED_TRACE("with a King");
    WriteScores(true);
    WriteBoth();
    std::vector<std::string> lines = head;
    for (const std::string& l : {" 1. " + kKing, " 2. " + kGawain, " 3. " + kPercival, " 4. " + kElaine,
                                 std::string(" 5. "), std::string(" 6. "), std::string(" 7. "), std::string(" 8. "),
                                 std::string(" 9. "), std::string(" 10. "), std::string(" 11. "), std::string(" 12. "),
                                 std::string(" 13. "), std::string(" 14. "), std::string(" 15. ")}) {
      lines.push_back(l);
    }
    EXPECT_EQ(dir.Read("HIGH15.ASC"), Joined(lines));
  }
  {
    SCOPED_TRACE("without a King");
    WriteScores(false);
    WriteBoth();
    std::vector<std::string> lines = head;
    for (const std::string& l : {" 1. " + kArthur, " 2. " + kGawain, " 3. " + kPercival, " 4. " + kElaine,
                                 std::string(" 5. "), std::string(" 6. "), std::string(" 7. "), std::string(" 8. "),
                                 std::string(" 9. "), std::string("10. "), std::string("11. "), std::string("12. "),
                                 std::string("13. "), std::string("14. "), std::string("15. ")}) {
      lines.push_back(l);
    }
    EXPECT_EQ(dir.Read("HIGH15.ASC"), Joined(lines));
  }
}

TEST_F(BulletinTest, FifteenPlacesAtMostAndNineteenLinesAlways) {
  std::string players;
  for (int i = 1; i <= 20; ++i) {
    players += PlayerBytes("PLAYER" + std::to_string(i), std::to_string(i * 100), "0", "Peasant", "N", "12-01-2026");
  }
  WritePlayers(players);
  WriteBoth();
  for (const char* name : {"HIGH15.ANS", "HIGH15.ASC"}) {
    SCOPED_TRACE(name);
    std::string text = dir.Read(name);
    std::size_t lineEnds = 0;
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++lineEnds;
    EXPECT_EQ(lineEnds, 19U);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    EXPECT_NE(text.find("15. " + Pad("PLAYER6", 30)), std::string::npos);  // place 15: the 15th richest
    EXPECT_EQ(text.find("PLAYER5 "), std::string::npos);
  }
}

TEST_F(BulletinTest, NoRankedPlayerWritesNoBulletinAndKeepsTheOldOnes) {
  dir.Write("HIGH15.ANS", "old ansi");
  WritePlayers(PlayerBytes("Arthur", "99000", "25000", "Lord", "Y", "12-19-2026"));
  game.state.settings.ansiBulletinPath = dir.File("copy.ans");
  game.state.settings.asciiBulletinPath = dir.File("copy.asc");
  WriteBoth();
  EXPECT_EQ(dir.Read("HIGH15.ANS"), "old ansi");
  EXPECT_FALSE(std::filesystem::exists(dir.File("HIGH15.ASC")));
  EXPECT_FALSE(std::filesystem::exists(dir.File("copy.ans")));
  EXPECT_TRUE(game.state.collectingForBulletins);
  EXPECT_EQ(door.Sent(), "");  // the "No player scores" notice is not shown while leaving
  EXPECT_EQ(LocalScreenText().find("No player scores"), std::string::npos);
}

TEST_F(BulletinTest, CopiesGoWhereTheSettingsSayAndAnnounceThemselvesLocally) {
  WriteScores(true);
  std::filesystem::create_directory(dir.path() / "bulls");
  dir.Write("bulls/Scores.Asc", "older copy");
  game.state.settings.ansiBulletinPath = "  " + dir.File("bulls") + "  ";     // a directory
  game.state.settings.asciiBulletinPath = dir.File("bulls/SCORES.ASC") + " ";  // a file name, found in any case
  WriteBoth();
  EXPECT_EQ(dir.Read("bulls/HIGH15.ANS"), dir.Read("HIGH15.ANS"));
  EXPECT_EQ(dir.Read("bulls/Scores.Asc"), dir.Read("HIGH15.ASC"));
  EXPECT_FALSE(dir.HasEntryNamed("bulls/SCORES.ASC"));
  std::string local = LocalScreenText();
  EXPECT_NE(local.find("Creating and copying ANSI bulletin..."), std::string::npos);
  EXPECT_NE(local.find("Creating and copying ASCII bulletin..."), std::string::npos);
  EXPECT_EQ(door.Sent(), "");  // the caller sees none of it
}

TEST_F(BulletinTest, BlankDestinationsMeanNoCopyAndNoMessage) {
  WriteScores(false);
  game.state.settings.ansiBulletinPath = "   ";
  game.state.settings.asciiBulletinPath = "";
  WriteBoth();
  EXPECT_TRUE(std::filesystem::exists(dir.File("HIGH15.ANS")));
  EXPECT_TRUE(std::filesystem::exists(dir.File("HIGH15.ASC")));
  std::set<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) files.insert(entry.path().filename().string());
  EXPECT_EQ(files, (std::set<std::string>{"PLAYERS.DAT", "HIGH15.ANS", "HIGH15.ASC", "HIGH15.HTM", "SCORES.JSON"}));
  EXPECT_EQ(LocalScreenText().find("Creating and copying"), std::string::npos);
}

TEST_F(BulletinTest, DestinationIsAPathNeverACommand) {
  WriteScores(false);
  const std::string hostile = dir.File("out.ans & echo owned > ") + dir.File("owned.txt");
  game.state.settings.ansiBulletinPath = hostile;
  game.state.settings.asciiBulletinPath = dir.File("no such directory/HIGH15.ASC");  // fails, unnoticed
  WriteBoth();
  EXPECT_FALSE(std::filesystem::exists(dir.File("owned.txt")));
  EXPECT_TRUE(std::filesystem::exists(dir.File("HIGH15.ASC")));  // still written in the data directory
  EXPECT_FALSE(std::filesystem::exists(dir.File("no such directory")));
}

TEST(CopyBulletin, TakesTheDestinationAsCopyDoes) {
  struct Case {
    const char* what;
    std::string destination;  // under the temporary directory
    std::string copiedTo;     // "" when nothing may be written anywhere
    std::size_t newFiles;
  } cases[] = {
      {"a directory", "bulls", "bulls/HIGH15.ANS", 1},
      {"a directory with a closing slash", "bulls/", "bulls/HIGH15.ANS", 1},
      {"a directory named in another case", "BULLS", "bulls/HIGH15.ANS", 1},
      {"a directory holding the file in another case", "other", "other/high15.ans", 0},
      {"a new file name", "bulls/TODAY.ANS", "bulls/TODAY.ANS", 1},
      {"an existing file named in another case", "bulls/OLD.ANS", "bulls/old.ans", 0},
      {"a directory that does not exist", "missing/", "", 0},
      {"a file in a directory that does not exist", "missing/HIGH15.ANS", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::TempDir dir;
    std::filesystem::create_directory(dir.path() / "bulls");
    std::filesystem::create_directory(dir.path() / "other");
    dir.Write("bulls/old.ans", "old");
    dir.Write("other/high15.ans", "old");
    std::string source = dir.Write("HIGH15.ANS", "fresh bulletin");
    CopyBulletin(source, dir.File(c.destination));
    if (c.copiedTo.empty()) {
      EXPECT_FALSE(std::filesystem::exists(dir.path() / "missing"));
    } else {
      EXPECT_EQ(dir.Read(c.copiedTo), "fresh bulletin");
    }
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path())) {
      if (entry.is_regular_file()) ++files;
    }
    EXPECT_EQ(files, 3 + c.newFiles);  // no stray copy anywhere else
  }
}

TEST(CopyBulletin, ACopyOntoItselfLeavesTheFileWhole) {
  testsupport::TempDir dir;
  std::string source = dir.Write("HIGH15.ANS", "bulletin");
  CopyBulletin(source, dir.path().string());
  CopyBulletin(source, dir.File("high15.ans"));
  EXPECT_EQ(dir.Read("HIGH15.ANS"), "bulletin");
}

}  // namespace
}  // namespace velmorathane
