// The instructions and the story as the caller sees them: pages, prompts and
// the later pages written over the earlier ones without clearing.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "doorkit/display_text.h"
#include "game/screens/screen_art.h"
#include "game/screens/screens.h"
#include "support/door_fixture.h"

namespace velmorathane {
namespace {

using testsupport::Attr;

std::string Padded(const std::string& text) { return text + std::string(80 - text.size(), ' '); }
const std::string kBlankRow(80, ' ');

class Pages : public ::testing::Test {
 protected:
  Pages() { fixture_.PresetRemoteAnsi(); }

  // Runs ShowInstructions (or ShowStory) with the caller's keys at the prompts.
  platform::ScreenModel Run(void (*show)(Game&), const std::vector<std::string>& keys) {
    for (const std::string& key : keys) fixture_.fake.script.Caller(key);
    show(game_);
    EXPECT_TRUE(fixture_.fake.script.empty()) << "keys left over: the prompts did not all come";
    return fixture_.CallerScreen();
  }

  testsupport::DoorFixture fixture_;
  Game game_{fixture_.door, {}};
};

TEST_F(Pages, FirstPageAndItsExit) {
  const struct {
    std::vector<std::string> keys;
    bool secondPage;
  } cases[] = {
      {{"E"}, false},
      {{"e"}, false},
      {{"\r", "E"}, true},
      {{"x", "E"}, true},  // any other key goes on
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys.front() == "\r" ? "ENTER" : c.keys.front());
    testsupport::DoorFixture fixture;
    fixture.PresetRemoteAnsi();
    for (const std::string& key : c.keys) fixture.fake.script.Caller(key);
    Game game{fixture.door, {}};
    ShowInstructions(game);
    EXPECT_TRUE(fixture.fake.script.empty());
    EXPECT_EQ(fixture.Sent().find("King's List:") != std::string::npos, c.secondPage);
    EXPECT_EQ(fixture.Sent().find("Tips:"), std::string::npos);
  }
}

TEST_F(Pages, FirstPageExplainsTheHintLine) {
  const platform::ScreenModel screen = Run(ShowInstructions, {"E"});
  EXPECT_EQ(screen.Text(1, 27, 23), "I n s t r u c t i o n s");
  EXPECT_EQ(screen.At(1, 27).attr, Attr(13));
  EXPECT_EQ(screen.RowText(3), Padded("How to play:"));
  EXPECT_EQ(screen.At(3, 1).attr, Attr(14));
  EXPECT_EQ(screen.Text(4, 1, 4), "    ");
  EXPECT_NE(screen.At(4, 5).ch, ' ');
  EXPECT_EQ(screen.At(4, 5).attr, Attr(7));
  std::string example;
  for (int row = 4; row <= 11; ++row) example += screen.RowText(row);
  EXPECT_NE(example.find('*'), std::string::npos);
  EXPECT_EQ(screen.RowText(12), Padded("QUIT - to exit back to the BBS."));
  EXPECT_EQ(screen.RowText(20), Padded("High Scores:"));
  EXPECT_EQ(screen.At(20, 1).attr, Attr(14));
  EXPECT_EQ(screen.RowText(21), Padded("    This will display all players information."));
  for (int row : {2, 13, 14, 15, 16, 17, 18, 19, 22, 23}) EXPECT_EQ(screen.RowText(row), kBlankRow) << row;
}

TEST_F(Pages, SecondPageOverwritesTheFirst) {
  const platform::ScreenModel screen = Run(ShowInstructions, {"\r", "E"});
  const struct {
    int row;
    const char* text;
    int colour;
  } rows[] = {
      {3, "King's List:", 14},
      {4, "This will display the current King and all past Kings that once reigned", 7},
      {5, "Vellingrad.  The current King will have the letter 'C' in the (Days) column.", 7},
      {6, "All other King's will have the number of days that they reigned as King.  The", 7},
      {7, "list displays Kings in the order as they reigned.", 7},
      {8, "", 7},
      {9, "Scoring:", 14},
      {10, "     To move up in levels depends on the amount of gold pieces you acquire.", 7},
      {11, "The levels of scoring are:", 7},
      {12, "", 7},
      {13, "                         LEVEL       GOLD PIECES NEEDED", 11},
      {14, "                         Peasant           0 to  6000", 7},
      {15, "                         Squire         6001 to 10000", 7},
      {16, "                         Warrior       10001 to 13000", 7},
      {17, "                         Swordsman     13001 to 18000", 7},
      {18, "                         Myrmidon      18001 to 23000", 7},
      {19, "                         Knight        23001 to 33000", 7},
      {20, "                         Lord          33001 and up", 7},
      {21, "", 7},
      {22, "", 7},
  };
  EXPECT_EQ(screen.Text(1, 27, 23), "I n s t r u c t i o n s");
  for (const auto& r : rows) {
    SCOPED_TRACE(r.row);
    EXPECT_EQ(screen.RowText(r.row), Padded(r.text));
    const std::string text = r.text;
    const std::size_t first = text.find_first_not_of(' ');
    if (first != std::string::npos) {
      EXPECT_EQ(screen.At(r.row, static_cast<int>(first) + 1).attr, Attr(r.colour));
    }
  }
  // The table's columns: each lower bound ends at 44, "to" at 46-47, the upper bound ends at 53.
  for (int row = 14; row <= 19; ++row) {
    SCOPED_TRACE(row);
    EXPECT_NE(screen.At(row, 44).ch, ' ');
    EXPECT_EQ(screen.At(row, 45).ch, ' ');
    EXPECT_EQ(screen.Text(row, 46, 2), "to");
    EXPECT_NE(screen.At(row, 53).ch, ' ');
    EXPECT_EQ(screen.At(row, 54).ch, ' ');
  }
}

TEST_F(Pages, ThirdPageOverwritesTheSecond) {
  const platform::ScreenModel screen = Run(ShowInstructions, {"\r", "\r", "\r"});
  const struct {
    int row;
    const char* text;
  } exact[] = {
      {3, "Scoring:"},
      {4, "     If your the first person to become Lord, you're crowned King.  If there is"},
      {5, "already a King then you must acquire more gold pieces then the existing King."},
      {6, ""},
      {14, ""},
      {15, "NOTE:  The King will get 50 golds pieces and 25 experience points if a player"},
      {16, "       answers a question wrong on their third attempt."},
      {17, ""},
      {18, "Tips:"},
      {19, "    If an answer starts with one character, chances are that it is the letter A."},
      {20, "If an answer starts with three characters, chances are that it is the word THE."},
      {21, "If an answer asks for two or more things, then it's probably seperated by the"},
      {22, "word AND."},
      {23, ""},
  };
  for (const auto& r : exact) {
    SCOPED_TRACE(r.row);
    EXPECT_EQ(screen.RowText(r.row), Padded(r.text));
  }
  EXPECT_EQ(screen.At(3, 1).attr, Attr(14));
  EXPECT_EQ(screen.At(18, 1).attr, Attr(14));
  EXPECT_EQ(screen.At(19, 5).attr, Attr(7));
  // Rows 7-13, in the game's own words: nothing of page 2 left beside them.
  std::string reign;
  for (int row = 7; row <= 13; ++row) {
    const std::string text = screen.RowText(row);
    EXPECT_EQ(text.find("Peasant"), std::string::npos) << row;
    reign += text + " ";
  }
  for (const char* word : {"13500", "Swordsman", "Myrmidon", "third"}) {
    EXPECT_NE(reign.find(word), std::string::npos) << word;
  }
  for (const ArtLine& line : ScreenArt("instructions/page3")) {
    if (line.row < 7 || line.row > 13) continue;
    SCOPED_TRACE(line.row);
    const std::string text = std::string(static_cast<std::size_t>(line.column - 1), ' ') + std::string(line.text);
    EXPECT_EQ(screen.RowText(line.row), Padded(text));
  }
  // The last line is drawn without a new line: the kit's cursor stays on row 22
  // until the prompt, which puts it back there.
  EXPECT_EQ(fixture_.session.cursorRow, 22);
}

TEST_F(Pages, StoryIsOnePageOfParagraphs) {
  lintrove::DisplayText(fixture_.door, std::string(80, 'X'), 14, 4, 0, 0, 10, 1, 0, 0, 0, 0);
  const platform::ScreenModel screen = Run(ShowStory, {"\r"});
  EXPECT_EQ(screen.Text(1, 18, 49), "T h e   S t o r y   o f   V e l m o r a t h a n e");
  EXPECT_EQ(screen.At(1, 18).attr, Attr(13));
  EXPECT_EQ(screen.RowText(2), kBlankRow);
  EXPECT_EQ(screen.RowText(19), kBlankRow);
  EXPECT_EQ(screen.RowText(22), kBlankRow);
  EXPECT_EQ(screen.RowText(23), kBlankRow);
  std::vector<int> paragraphStarts;
  std::string story;
  for (int row = 3; row <= 21; ++row) {
    if (row == 19) continue;
    SCOPED_TRACE(row);
    const std::string text = screen.RowText(row);
    ASSERT_NE(text, kBlankRow);
    story += text;
    const std::size_t first = text.find_first_not_of(' ');
    EXPECT_TRUE(first == 0 || first == 4) << first;
    if (first == 4) paragraphStarts.push_back(row);
    for (int col = 1; col <= 80; ++col) {
      if (screen.At(row, col).ch != ' ') {
        ASSERT_EQ(screen.At(row, col).attr, Attr(14)) << col;
      }
    }
  }
  ASSERT_EQ(paragraphStarts.size(), 6u);
  EXPECT_EQ(paragraphStarts.front(), 3);
  EXPECT_EQ(paragraphStarts.back(), 20);
  for (const char* word : {"Vellingrad", "Malvek", "heir", "war", "questions", "peasants", "crown"}) {
    EXPECT_NE(story.find(word), std::string::npos) << word;
  }
}

}  // namespace
}  // namespace velmorathane
