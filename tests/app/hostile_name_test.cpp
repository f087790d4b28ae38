// A caller's name full of terminal commands, from every drop-file reader and
// from /ALIAS, played through whole sessions: what the other callers see of it
// (the high scores, the King's list) and the two bulletins hold it as text,
// never as a command. Names left in the data files by an older version are
// shown the same way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_fixture.h"
#include "doorkit/dropfile/line_file.h"
#include "doorkit/dropfile/pcboard_test_files.h"
#include "doorkit/text_utils.h"
#include "game/king_record.h"
#include "support/built_door.h"

namespace {

using namespace std::string_literals;
namespace pcb = pcboardtest;

// ESC and a CSI (clear screen), an OSC ended by BEL (the window title), a DCS
// ended by ST (a key definition), BS, DEL and NUL: 21 bytes before the mark,
// so that it fits every format's name field.
const std::string kHostile = "\x1b[2J\x1b]0;PW\x07\x1bP1|x\x1b\\\x08\x7f\0E"s;

constexpr platform::LocalTime kDay{2026, 12, 23, 20, 0, 0, 0};

// The escape sequences the game itself writes: CSI, parameters, and one of the
// finals it uses (colour, position, clearing).
bool IsOwnSequence(const std::string& bytes, std::size_t& at) {
  if (at + 1 >= bytes.size() || bytes[at + 1] != '[') return false;
  std::size_t i = at + 2;
  while (i < bytes.size() && ((bytes[i] >= '0' && bytes[i] <= '9') || bytes[i] == ';')) ++i;
  if (i == bytes.size() || std::string("mHfJKABCD").find(bytes[i]) == std::string::npos) return false;
  at = i;
  return true;
}

// Every byte below 32 or 127 is CR, LF or the start of one of the game's own
// sequences; the first problem found, or "".
std::string ForeignControl(const std::string& bytes) {
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    const unsigned char c = static_cast<unsigned char>(bytes[at]);
    if (c >= 32 && c != 127) continue;
    if (c == '\r' || c == '\n') continue;
    if (c == 0x1b && IsOwnSequence(bytes, at)) continue;
    return "byte " + std::to_string(c) + " at " + std::to_string(at) + ": " +
           lintrove::CleanName(bytes.substr(at, 24));
  }
  return "";
}

std::string Crlf(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\r\n";
  return out;
}

struct Kind {
  const char* name;
  const char* dropFile;    // the drop file's name, as DOOR.CFG line 1 gives it
  std::string nameInFile;  // the name the game plays under, as the file holds it
  std::string shown;       // that name as it is stored and shown
  bool alias = false;
};

// Every control byte of the name a '?', the rest as it was.
const std::string kShown = "?[2J?]0;PW??P1|x?\\???E";

class HostileNameTest : public apptest::DoorDirectoryTest {
 protected:
  // Writes the drop files of the kind (with its companions) holding the name.
  void WriteDropFiles(const std::string& kind, const std::string& name) {
    if (kind == "DOOR.SYS") {
      dir_.Write("DOOR.SYS", testsupport::FixtureDoorSysWith({{10, name}}));
    } else if (kind == "DOOR.SYS alias") {
      dir_.Write("DOOR.SYS", testsupport::FixtureDoorSysWith({{10, "Plain Alder"}, {36, name}}));
    } else if (kind == "CALLINFO.BBS") {
      dir_.Write(kind, testsupport::WithLines(testsupport::FixtureDropFile(kind), {{1, name}}));
    } else if (kind == "DORINFO3.DEF") {
      dir_.Write(kind, testsupport::WithLines(testsupport::FixtureDropFile(kind), {{7, name}}));
    } else if (kind == "SFDOORS.DAT" || kind == "TRIBBS.SYS") {
      dir_.Write(kind, testsupport::WithLines(testsupport::FixtureDropFile(kind), {{2, name}}));
    } else if (kind == "USERINFO.DAT") {
      dir_.Write(kind, testsupport::WithLines(testsupport::FixtureDropFile(kind), {{1, name}}));
    } else if (kind == "GTUSER.BBS") {
      dir_.Write(kind, "A " + name + " Z X 2400,9600 ANSI 12/31/95 60 90 19:55\r\n");
    } else if (kind == "DOOR32.SYS") {
      dir_.Write(kind, Crlf({"0", "0", "38400", "Test BBS", "7", name, "alias", "100", "60", "1", "1"}));
    } else if (kind == "PCBOARD.SYS" || kind == "USERS.SYS") {
      std::string pcboardSys = pcb::PcboardSys();
      pcb::Put(pcboardSys, 84, pcb::Padded(name, 25));
      dir_.Write("USERS", pcb::UserFile());
      dir_.Write("PCBOARD.DAT", pcb::PcboardDat(dir_.File("USERS"), "0"));
      dir_.Write("PCBOARD.SYS", pcboardSys);
      if (kind == "USERS.SYS") {
        std::string usersSys = pcb::UsersSys(1400);
        pcb::Put(usersSys, 40, pcb::Padded(name, 26, '\0'));
        dir_.Write("USERS.SYS", usersSys);
      }
    }
  }

  // One whole session on the caller's line: the title, a day of ten right
  // answers, leaving. The door's ANSI question is answered by the terminal.
  int PlayADay(const std::string& dropFile, bool alias) {
    apptest::LocalRun run(kDay);
    // TRIBBS.SYS says nothing of colour: the door asks.
    if (dropFile == "TRIBBS.SYS") run.fake.script.Caller("y");
    dir_.Write("DOOR.CFG", dropFile + "\r\nTest BBS\r\nSam\r\nSysop\r\n\r\n\r\n");
    run.fake.line.AnswerRequest("\x1b[6n", "\x1b[24;80R");
    run.fake.script.Caller("\r");  // the title
    run.fake.script.Caller("P");
    for (int n = 1; n <= 10; ++n) run.fake.script.Caller("the answer\r");
    run.fake.script.Caller("Q");
    run.fake.script.Caller("\r");  // the farewell
    run.fake.environment.commandTail = alias ? "DOOR.CFG /FD /ALIAS" : "DOOR.CFG /FD";
    const int code = app::RunDoor(run.fake.platform());
    EXPECT_TRUE(run.fake.script.empty()) << run.fake.script.remaining() << " steps left";
    return code;
  }

  // An ordinary caller looks at the high scores and the King's list and
  // leaves; everything the door sent him.
  std::string LookAtTheLists() {
    apptest::LocalRun run(kDay);
    dir_.Write("DOOR.SYS", testsupport::FixtureDoorSysWith({{10, "Vera Viewer"}}));
    dir_.Write("DOOR.CFG", "DOOR.SYS\r\nTest BBS\r\nSam\r\nSysop\r\n\r\n\r\n");
    run.fake.line.AnswerRequest("\x1b[6n", "\x1b[24;80R");
    run.fake.script.Caller("\r");  // the title
    run.fake.script.Caller("H");
    run.fake.script.Caller("\r");
    run.fake.script.Caller("K");
    run.fake.script.Caller("\r");
    run.fake.script.Caller("Q");
    run.fake.script.Caller("\r");
    run.fake.environment.commandTail = "DOOR.CFG /FD";
    EXPECT_EQ(app::RunDoor(run.fake.platform()), 0);
    EXPECT_TRUE(run.fake.script.empty()) << run.fake.script.remaining() << " steps left";
    // From the high scores on: the title's art draws with glyphs of its own
    // below 32 (a club is 5), which no name shares.
    const std::string& sent = run.fake.line.sent();
    const std::size_t scores = sent.find("H i g h");
    return scores == std::string::npos ? sent : sent.substr(scores);
  }
};

TEST_F(HostileNameTest, ANameIsShownAsTextByEveryReaderTheBulletinsAndTheLists) {
  WriteQuestions();
  // Left by an older version: a King and a reign whose names hold commands.
  const std::string oldKing = "\x1b[6nOld\x1b]2;K\x07King";
  dir_.Write("DATA/PLAYERS.DAT", lintrove::FitText(oldKing, 30) + "50000  9000   Lord      Y12-01-2026");
  velmorathane::KingRecord reign;
  reign.reignName = lintrove::FitText(oldKing, 30);
  reign.reignGold = "50000";
  reign.reignExperience = "9000";
  reign.reignDays = "C";
  reign.crownedDate = "12-01-2026";
  dir_.Write("DATA/KINGSLST.DAT", reign.Format());

  const std::vector<Kind> kinds = {
      {"DOOR.SYS", "DOOR.SYS", kHostile + "01", kShown + "01"},
      {"DOOR.SYS alias", "DOOR.SYS", kHostile + "02", kShown + "02", true},
      {"CALLINFO.BBS", "CALLINFO.BBS", kHostile + "03", kShown + "03"},
      {"DORINFO3.DEF", "DORINFO3.DEF", kHostile + "04", kShown + "04"},
      {"SFDOORS.DAT", "SFDOORS.DAT", kHostile + "05", kShown + "05"},
      {"TRIBBS.SYS", "TRIBBS.SYS", kHostile + "06", kShown + "06"},
      {"USERINFO.DAT", "USERINFO.DAT", kHostile + "07", kShown + "07"},
      {"GTUSER.BBS", "GTUSER.BBS", kHostile + "08", kShown + "08"},
      {"DOOR32.SYS", "DOOR32.SYS", kHostile + "09", kShown + "09"},
      {"PCBOARD.SYS", "PCBOARD.SYS", kHostile + "10", kShown + "10"},
      // NUL pads this format's fields, so its name ends at one.
      {"USERS.SYS", "USERS.SYS", kHostile.substr(0, 20) + "E11", kShown.substr(0, 20) + "E11"},
  };
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    WriteDropFiles(kind.name, kind.nameInFile);
    EXPECT_EQ(PlayADay(kind.dropFile, kind.alias), 0);
  }

  const std::string players = dir_.Read("DATA/PLAYERS.DAT");
  const std::string ansi = dir_.Read("DATA/HIGH15.ANS");
  const std::string ascii = dir_.Read("DATA/HIGH15.ASC");
  const std::string viewer = LookAtTheLists();
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    const std::string& shown = kind.shown;
    EXPECT_NE(players.find(shown), std::string::npos) << "stored as it enters";
    EXPECT_NE(ascii.find(shown), std::string::npos);
    EXPECT_NE(ansi.find(shown), std::string::npos);
    EXPECT_NE(viewer.find(shown), std::string::npos) << "on the high scores";
  }
  EXPECT_NE(viewer.find("?[6nOld?]2;K?King"), std::string::npos) << "the older file's King, shown as text";
  EXPECT_EQ(ForeignControl(players.substr(65)), "");
  EXPECT_EQ(ForeignControl(ansi), "");
  EXPECT_EQ(ForeignControl(ascii), "");
  EXPECT_EQ(ForeignControl(viewer), "");
}

// A name as long as a drop-file line may be: the sysop's log quotes a cut
// piece of it, so a call neither floods nor rotates the log, and the drop
// file gets back a line of the length a BBS reads.
TEST_F(HostileNameTest, AHugeNameIsCutInTheLogAndInTheDropFileWrittenBack) {
  WriteQuestions();
  const std::string huge(lintrove::dropfile::kDropFileLineLimit, 'M');
  WriteDropFiles("DOOR.SYS", huge);
  EXPECT_EQ(PlayADay("DOOR.SYS", false), 0);
  const std::string log = dir_.Read("VELMORATHANE.LOG");
  EXPECT_LT(log.size(), 2048U) << log.substr(0, 600);
  EXPECT_NE(log.find("caller=\"" + std::string(160, 'M') + "\"(cut, " + std::to_string(huge.size()) + " bytes)"),
            std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "VELMORATHANE.LOG.1"));
  const std::string written = dir_.Read("DOOR.SYS");
  EXPECT_NE(written.find("\r\n" + std::string(255, 'M') + "\r\n"), std::string::npos);
  EXPECT_LT(written.size(), 2048U);
}

// An ordinary name goes in and comes out byte for byte.
TEST_F(HostileNameTest, AnOrdinaryNameIsStoredAndShownUnchanged) {
  WriteQuestions();
  WriteDropFiles("DOOR.SYS", "J\x9br\xf4me O'Hara-Smith");
  EXPECT_EQ(PlayADay("DOOR.SYS", false), 0);
  EXPECT_EQ(dir_.Read("DATA/PLAYERS.DAT").substr(0, 30), lintrove::FitText("J\x9br\xf4me O'Hara-Smith", 30));
  EXPECT_NE(dir_.Read("DATA/HIGH15.ASC").find("J\x9br\xf4me O'Hara-Smith "), std::string::npos);
}

}  // namespace
