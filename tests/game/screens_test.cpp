// The art screens as a caller sees them: the bytes sent to the line rendered
// into a screen model, then cells, characters and colours checked.
#include "game/screens/screens.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "doorkit/display_text.h"
#include "support/door_fixture.h"

namespace velmorathane {
namespace {

using testsupport::Attr;

// Code page 437 characters the art uses.
constexpr std::uint8_t kFull = 219;
constexpr std::uint8_t kLowerHalf = 220;
constexpr std::uint8_t kUpperHalf = 223;
constexpr std::uint8_t kLeftHalf = 221;
constexpr std::uint8_t kRightHalf = 222;
constexpr std::uint8_t kShade = 178;
constexpr std::uint8_t kTopLeft = 218;
constexpr std::uint8_t kTopRight = 191;
constexpr std::uint8_t kBottomLeft = 192;
constexpr std::uint8_t kBottomRight = 217;
constexpr std::uint8_t kHorizontal = 196;
constexpr std::uint8_t kVertical = 179;
constexpr std::uint8_t kTeeRight = 195;  // ├
constexpr std::uint8_t kTeeLeft = 180;   // ┤
constexpr std::uint8_t kEyes = 147;      // ô
constexpr std::uint8_t kNose = 249;      // ∙
constexpr std::uint8_t kOmega = 234;
constexpr std::uint8_t kDiamond = 4;
constexpr std::uint8_t kClub = 5;

constexpr int kBlack = 0;
constexpr int kGrey = 7;
constexpr int kWhite = 15;

int Foreground(const platform::Cell& cell) { return cell.attr & 0x0F; }
int Background(const platform::Cell& cell) { return (cell.attr >> 4) & 0x07; }
bool Blank(const platform::Cell& cell) { return cell.ch == ' '; }

using DrawRoutine = void (*)(Game&);

class ArtScreen : public ::testing::Test {
 protected:
  ArtScreen() { fixture_.PresetRemoteAnsi(); }

  // Clears the screen as every caller does, keeps only the art's own bytes in
  // Sent(), draws, and renders what the caller has.
  platform::ScreenModel Draw(DrawRoutine draw) {
    lintrove::ClearScreen(fixture_.door);
    cleared_ = fixture_.TakeSent();
    draw(game_);
    return testsupport::RenderScreen(cleared_ + fixture_.Sent());
  }

  testsupport::DoorFixture fixture_;
  Game game_{fixture_.door, {}};
  std::string cleared_;
};

// The art's rows in the byte stream: each one DisplayText call, positioned at
// its row and the current column, in the kit's 4 on 7, then a line end.
struct ArtCall {
  int row;
  std::string body;  // between the colour prefix and the closing reset
  bool lineEnd;
};

std::vector<ArtCall> SplitCalls(const std::string& sent) {
  std::vector<ArtCall> calls;
  std::size_t at = 0;
  while (at < sent.size()) {
    const std::size_t f = sent.find('f', at);
    if (sent.compare(at, 2, "\x1b[") != 0 || f == std::string::npos) {
      ADD_FAILURE() << "not a positioned call at byte " << at;
      break;
    }
    const std::string position = sent.substr(at + 2, f - at - 2);  // "row;column"
    const std::size_t semicolon = position.find(';');
    EXPECT_EQ(position.substr(semicolon + 1), "1") << "column of the call at byte " << at;
    ArtCall call{std::stoi(position.substr(0, semicolon)), {}, false};
    at = f + 1;
    const std::string prefix = "\x1b[0;31;47m";
    EXPECT_EQ(sent.compare(at, prefix.size(), prefix), 0) << "the kit's 4 on 7 at byte " << at;
    at += prefix.size();
    const std::size_t reset = sent.find("\x1b[0m", at);
    if (reset == std::string::npos) {
      ADD_FAILURE() << "a call without its closing reset";
      break;
    }
    call.body = sent.substr(at, reset - at);
    at = reset + 4;
    if (sent.compare(at, 2, "\r\n") == 0) {
      call.lineEnd = true;
      at += 2;
    }
    calls.push_back(call);
  }
  return calls;
}

// The kinds of escape sequence in a row of art, as their final characters.
std::string SequenceKinds(const std::string& body) {
  std::string kinds;
  for (std::size_t i = 0; i < body.size(); ++i) {
    if (body[i] != '\x1b') continue;
    std::size_t j = i + 2;
    while (j < body.size() && (std::isdigit(static_cast<unsigned char>(body[j])) || body[j] == ';')) ++j;
    if (j < body.size()) kinds += body[j];
    i = j;
  }
  return kinds;
}

struct ArtCase {
  const char* name;
  DrawRoutine draw;
  int firstRow;
  int lastRow;
  int gapRow;  // a row between them that the screen leaves alone, or 0
  bool Draws(int row) const { return row >= firstRow && row <= lastRow && row != gapRow; }
};

const ArtCase kArtScreens[] = {
    {"title", DrawTitleArt, 1, 16, 0},  {"menu", DrawMenuArt, 3, 21, 0},        {"board", DrawGameBoard, 1, 23, 15},
    {"wizard", DrawWizard, 6, 16, 0},   {"farewell", DrawFarewell, 7, 17, 0},
};

TEST_F(ArtScreen, EveryRowIsOneCallThatSetsItsOwnColoursFirst) {
  for (const ArtCase& c : kArtScreens) {
    SCOPED_TRACE(c.name);
    testsupport::DoorFixture fixture;
    fixture.PresetRemoteAnsi();
    Game game{fixture.door, {}};
    lintrove::ClearScreen(fixture.door);
    fixture.TakeSent();
    c.draw(game);
    const std::vector<ArtCall> calls = SplitCalls(fixture.Sent());
    std::vector<int> rows;
    for (int row = 1; row <= 25; ++row) {
      if (c.Draws(row)) rows.push_back(row);
    }
    ASSERT_EQ(calls.size(), rows.size());
    for (std::size_t i = 0; i < calls.size(); ++i) {
      SCOPED_TRACE("row " + std::to_string(calls[i].row));
      EXPECT_EQ(calls[i].row, rows[i]);
      // Nothing may show in the kit's red on grey: the art's own sequence comes first.
      EXPECT_EQ(calls[i].body.rfind("\x1b[", 0), 0u);
      // Only colours, cursor forward and (for the jewels) cursor back; the
      // title's first row also clears the screen.
      const std::string kinds = SequenceKinds(calls[i].body);
      const std::string allowed = std::string(c.name) == "title" ? "mCDJ" : "mC";
      EXPECT_EQ(kinds.find_first_not_of(allowed), std::string::npos) << kinds;
    }
    // The board's last row stays on row 23: a line end there would scroll the caller's screen.
    for (std::size_t i = 0; i < calls.size(); ++i) {
      const bool last = i + 1 == calls.size();
      EXPECT_EQ(calls[i].lineEnd, !(last && std::string(c.name) == "board")) << "row " << calls[i].row;
    }
  }
}

TEST_F(ArtScreen, DrawsNothingOutsideItsRows) {
  for (const ArtCase& c : kArtScreens) {
    SCOPED_TRACE(c.name);
    testsupport::DoorFixture fixture;
    fixture.PresetRemoteAnsi();
    Game game{fixture.door, {}};
    lintrove::ClearScreen(fixture.door);
    c.draw(game);
    const platform::ScreenModel screen = fixture.CallerScreen();
    for (int row = 1; row <= 25; ++row) {
      if (c.Draws(row)) continue;
      for (int col = 1; col <= 80; ++col) {
        const platform::Cell cell = screen.At(row, col);
        ASSERT_TRUE(Blank(cell) && Background(cell) == kBlack) << row << "," << col;
      }
    }
  }
}

// Raised panels: light-grey inside, box lines black on the top and left edges
// and bright white on the right and bottom edges.
TEST_F(ArtScreen, PanelsLookRaised) {
  const struct {
    const char* name;
    DrawRoutine draw;
    int top, left, bottom, right;
  } panels[] = {
      {"board", DrawGameBoard, 1, 2, 14, 79},
      {"menu", DrawMenuArt, 5, 22, 19, 58},
      {"wizard", DrawWizard, 6, 30, 16, 70},
      {"farewell", DrawFarewell, 7, 17, 16, 63},
  };
  for (const auto& p : panels) {
    SCOPED_TRACE(p.name);
    const platform::ScreenModel screen = Draw(p.draw);
    auto expectLine = [&](int row, int col, int colour) {
      const platform::Cell cell = screen.At(row, col);
      SCOPED_TRACE(std::to_string(row) + "," + std::to_string(col));
      EXPECT_EQ(Background(cell), kGrey);
      // The board's title sits in its top edge; only the line itself is checked.
      if (cell.ch == kHorizontal || cell.ch == kVertical || cell.ch == kTopLeft || cell.ch == kTopRight ||
          cell.ch == kBottomLeft || cell.ch == kBottomRight || cell.ch == kTeeLeft || cell.ch == kTeeRight) {
        EXPECT_EQ(Foreground(cell), colour);
      }
    };
    for (int col = p.left; col < p.right; ++col) expectLine(p.top, col, kBlack);
    for (int row = p.top; row < p.bottom; ++row) expectLine(row, p.left, kBlack);
    for (int row = p.top; row <= p.bottom; ++row) expectLine(row, p.right, kWhite);
    for (int col = p.left + 1; col <= p.right; ++col) expectLine(p.bottom, col, kWhite);
    EXPECT_EQ(screen.At(p.top, p.left).ch, kTopLeft);
    EXPECT_EQ(screen.At(p.top, p.right).ch, kTopRight);
    EXPECT_EQ(screen.At(p.bottom, p.left).ch, kBottomLeft);
    EXPECT_EQ(screen.At(p.bottom, p.right).ch, kBottomRight);
    for (int row = p.top + 1; row < p.bottom; ++row) {
      for (int col = p.left + 1; col < p.right; ++col) {
        ASSERT_EQ(Background(screen.At(row, col)), kGrey) << row << "," << col;
      }
    }
  }
}

// --- title ---

TEST_F(ArtScreen, TitleRowShowsTheSpacedNameAndTheVersion) {
  const platform::ScreenModel screen = Draw(DrawTitleArt);
  // The first row clears the screen to black before anything else.
  EXPECT_EQ(fixture_.Sent().rfind("\x1b[1;1f\x1b[0;31;47m\x1b[40m\x1b[2J", 0), 0u);
  EXPECT_EQ(screen.Text(1, 7, 25), " V e l m o r a t h a n e ");
  for (int col = 8; col < 8 + 23; ++col) EXPECT_EQ(screen.At(1, col).attr, Attr(kWhite)) << col;
  EXPECT_EQ(screen.Text(1, 53, 19), "V e r s i o n   3.3");
  EXPECT_EQ(screen.At(1, 53).attr, Attr(kWhite));
  for (int col : {40, 41}) EXPECT_EQ(screen.At(1, col), (platform::Cell{kLowerHalf, Attr(14)})) << col;
  EXPECT_EQ(screen.Text(1, 32, 8), std::string(8, ' '));
  EXPECT_EQ(screen.Text(1, 42, 11), std::string(11, ' '));
}

TEST_F(ArtScreen, TitleClearsWhateverTheCallerHadOnScreen) {
  lintrove::DisplayText(fixture_.door, std::string(80, 'X'), 14, 4, 0, 0, 20, 1, 0, 0, 0, 0);
  DrawTitleArt(game_);
  const platform::ScreenModel screen = fixture_.CallerScreen();
  EXPECT_EQ(screen.RowText(20), std::string(80, ' '));
  EXPECT_EQ(Background(screen.At(20, 1)), kBlack);
}

TEST_F(ArtScreen, CrownIsSymmetricAboutColumns40And41) {
  const platform::ScreenModel screen = Draw(DrawTitleArt);
  auto mirrored = [](std::uint8_t ch) -> std::uint8_t {
    if (ch == kLeftHalf) return kRightHalf;
    if (ch == kRightHalf) return kLeftHalf;
    return ch;
  };
  for (int row = 2; row <= 16; ++row) {
    for (int col = 1; col <= 40; ++col) {
      const platform::Cell left = screen.At(row, col);
      const platform::Cell right = screen.At(row, 81 - col);
      ASSERT_EQ(mirrored(left.ch), right.ch) << row << "," << col;
      ASSERT_EQ(left.attr, right.attr) << row << "," << col;
    }
  }
}

TEST_F(ArtScreen, CrownHasItsOutlineLobesBarAndBand) {
  const platform::ScreenModel screen = Draw(DrawTitleArt);
  auto drawn = [&](int row, int col) { return !Blank(screen.At(row, col)); };
  for (int row = 2; row <= 16; ++row) {
    SCOPED_TRACE(row);
    // Widest on rows 5-9, columns 12-69.
    EXPECT_EQ(drawn(row, 12), row >= 5 && row <= 9);
    EXPECT_EQ(drawn(row, 69), row >= 5 && row <= 9);
    for (int col = 1; col < 12; ++col) EXPECT_FALSE(drawn(row, col)) << col;
    // The band: columns 19-62 on rows 13-16.
    if (row >= 13) {
      EXPECT_TRUE(drawn(row, 19));
      EXPECT_TRUE(drawn(row, 62));
      EXPECT_FALSE(drawn(row, 18));
      EXPECT_FALSE(drawn(row, 63));
    }
  }
  // Outline and half-blocks bright yellow; the lobes red.
  for (int row = 2; row <= 16; ++row) {
    for (int col = 12; col <= 69; ++col) {
      const platform::Cell cell = screen.At(row, col);
      if (cell.ch == kLowerHalf || cell.ch == kUpperHalf) {
        ASSERT_EQ(Foreground(cell), 14) << row << "," << col;
      }
    }
  }
  for (int row = 6; row <= 8; ++row) {
    EXPECT_EQ(screen.At(row, 20), (platform::Cell{kFull, Attr(4)}));
    EXPECT_EQ(screen.At(row, 61), (platform::Cell{kFull, Attr(4)}));
  }
  // The centre bar, columns 39-42, from row 2 down, with its three gems.
  for (int row = 3; row <= 12; ++row) {
    EXPECT_EQ(screen.At(row, 39), (platform::Cell{kFull, Attr(14)})) << row;
    EXPECT_EQ(screen.At(row, 42), (platform::Cell{kFull, Attr(14)})) << row;
  }
  EXPECT_EQ(Foreground(screen.At(5, 40)), 11);
  EXPECT_EQ(screen.At(7, 40).attr, Attr(10, 4));
  EXPECT_EQ(Foreground(screen.At(9, 41)), 12);
  // Three spikes on row 2: left, centre, right.
  int spikes = 0;
  for (int col = 1; col <= 80; ++col) {
    if (drawn(2, col) && !drawn(2, col - 1)) ++spikes;
  }
  EXPECT_EQ(spikes, 3);
  // The lower edge curves in with ▀▄ pairs on rows 9-12.
  for (int row = 9; row <= 12; ++row) {
    bool pair = false;
    for (int col = 12; col < 40; ++col) {
      pair = pair || (screen.At(row, col).ch == kUpperHalf && screen.At(row, col + 1).ch == kLowerHalf);
    }
    EXPECT_TRUE(pair) << row;
  }
  // Row 13 still shows red between yellow posts.
  int red = 0;
  int yellow = 0;
  for (int col = 19; col <= 62; ++col) {
    red += screen.At(13, col) == platform::Cell{kFull, Attr(4)};
    yellow += screen.At(13, col) == platform::Cell{kFull, Attr(14)};
  }
  EXPECT_GT(red, 0);
  EXPECT_GT(yellow, 0);
}

TEST_F(ArtScreen, CrownCarriesFiveJewelsEachDrawnAfterABlankAndCursorBack) {
  const platform::ScreenModel screen = Draw(DrawTitleArt);
  const struct {
    int col;
    std::uint8_t glyph;
    int colour;
  } jewels[] = {{21, kClub, 2},     {29, kDiamond, 4}, {40, kDiamond, 2},
                {41, kDiamond, 2},  {52, kDiamond, 4}, {60, kClub, 2}};
  for (const auto& j : jewels) {
    SCOPED_TRACE(j.col);
    EXPECT_EQ(screen.At(15, j.col).ch, j.glyph);
    EXPECT_EQ(Foreground(screen.At(15, j.col)), j.colour);
  }
  const std::string& sent = fixture_.Sent();
  auto count = [&](const std::string& what) {
    int n = 0;
    for (std::size_t at = sent.find(what); at != std::string::npos; at = sent.find(what, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count(" \x1b[D\x04"), 4);
  EXPECT_EQ(count(" \x1b[D\x05"), 2);
  EXPECT_EQ(count("\x1b[D"), 6);
}

// --- main menu ---

TEST_F(ArtScreen, MenuFrameIsBrightBlueWithDarkBlueStretches) {
  const platform::ScreenModel screen = Draw(DrawMenuArt);
  EXPECT_EQ(screen.At(3, 14), (platform::Cell{kTopLeft, Attr(9)}));
  EXPECT_EQ(screen.At(3, 66), (platform::Cell{kTopRight, Attr(9)}));
  EXPECT_EQ(screen.At(21, 14), (platform::Cell{kBottomLeft, Attr(9)}));
  EXPECT_EQ(screen.At(21, 66), (platform::Cell{kBottomRight, Attr(9)}));
  for (int row = 4; row <= 20; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(screen.At(row, 14), (platform::Cell{kTeeRight, Attr(9)}));
    EXPECT_EQ(screen.At(row, 66), (platform::Cell{kTeeLeft, Attr(9)}));
    const bool fullWidth = row == 4 || row == 20;
    for (int col = 15; col <= 65; ++col) {
      const bool crossed = fullWidth || col <= 21 || col >= 59;
      if (!crossed) continue;
      const bool darkBlue = (row == 20 && col >= 22 && col <= 58) || (row >= 5 && row <= 19 && col >= 59 && col <= 61);
      ASSERT_EQ(screen.At(row, col), (platform::Cell{kHorizontal, Attr(darkBlue ? 1 : 9)})) << col;
    }
  }
}

TEST_F(ArtScreen, MenuShowsItsTitleAndSixKeyLines) {
  const platform::ScreenModel screen = Draw(DrawMenuArt);
  EXPECT_EQ(screen.Text(7, 33, 16), "M a i n  M e n u");
  EXPECT_EQ(screen.At(7, 33).attr, Attr(9, kGrey));
  const struct {
    int row;
    char key;
    const char* rest;
  } lines[] = {{9, 'P', "lay Velmorathane"}, {10, 'I', "nstructions"}, {11, 'S', "tory of Velmorathane"},
               {12, 'H', "igh scores"},       {13, 'K', "ing's list"},  {14, 'Q', "uit back to the BBS"}};
  for (const auto& line : lines) {
    SCOPED_TRACE(line.row);
    EXPECT_EQ(screen.At(line.row, 29), (platform::Cell{'[', Attr(4, kGrey)}));
    EXPECT_EQ(screen.At(line.row, 30), (platform::Cell{static_cast<std::uint8_t>(line.key), Attr(11, kGrey)}));
    EXPECT_EQ(screen.At(line.row, 31), (platform::Cell{']', Attr(4, kGrey)}));
    const std::string rest = line.rest;
    EXPECT_EQ(screen.Text(line.row, 32, static_cast<int>(rest.size())), rest);
    EXPECT_EQ(screen.At(line.row, 32).attr, Attr(14, kGrey));
    EXPECT_TRUE(Blank(screen.At(line.row, 32 + static_cast<int>(rest.size()))));
  }
  EXPECT_EQ(screen.Text(15, 26, 30), std::string(30, ' '));
  // The second bevel's black column beside the text area.
  for (int row = 7; row <= 17; ++row) EXPECT_EQ(screen.At(row, 25), (platform::Cell{kFull, Attr(kBlack, kGrey)}));
}

TEST_F(ArtScreen, MenuKeyBoxLiesBetweenTheRedBrackets) {
  const platform::ScreenModel screen = Draw(DrawMenuArt);
  EXPECT_EQ(screen.Text(17, 29, 21), "Make your selection: ");
  EXPECT_EQ(screen.At(17, 29).attr, Attr(kBlack, kGrey));
  EXPECT_EQ(screen.At(17, 50), (platform::Cell{'[', Attr(4, kGrey)}));
  EXPECT_EQ(screen.At(17, 52), (platform::Cell{']', Attr(4, kGrey)}));
  // Row 17, column 51: where the menu reads the key.
  EXPECT_TRUE(Blank(screen.At(17, 51)));
  EXPECT_EQ(Background(screen.At(17, 51)), kGrey);
}

// --- game board ---

TEST_F(ArtScreen, BoardTopEdgeCarriesTheTitleAndMeetsColumn79) {
  const platform::ScreenModel screen = Draw(DrawGameBoard);
  EXPECT_EQ(screen.At(1, 2).ch, kTopLeft);
  for (int col = 3; col <= 27; ++col) EXPECT_EQ(screen.At(1, col).ch, kHorizontal) << col;
  EXPECT_EQ(screen.At(1, 28).ch, kTeeLeft);
  EXPECT_EQ(screen.Text(1, 29, 25), " V e l m o r a t h a n e ");
  for (int col = 30; col < 30 + 23; col += 2) EXPECT_EQ(screen.At(1, col).attr, Attr(4, kGrey)) << col;
  EXPECT_EQ(screen.At(1, 54).ch, kTeeRight);
  for (int col = 55; col <= 78; ++col) EXPECT_EQ(screen.At(1, col).ch, kHorizontal) << col;
  EXPECT_EQ(screen.At(1, 79).ch, kTopRight);
  EXPECT_TRUE(Blank(screen.At(1, 80)));
  EXPECT_EQ(Background(screen.At(1, 80)), kBlack);
  EXPECT_EQ(screen.At(14, 2).ch, kBottomLeft);
  for (int col = 3; col <= 78; ++col) EXPECT_EQ(screen.At(14, col).ch, kHorizontal) << col;
  EXPECT_EQ(screen.At(14, 79).ch, kBottomRight);
}

TEST_F(ArtScreen, BoardLabelsAndInnerBoxes) {
  const platform::ScreenModel screen = Draw(DrawGameBoard);
  const struct {
    int row, col;
    const char* text;
    int colour;
  } labels[] = {
      {3, 9, "Player:", 14},    {3, 51, "Gold Pieces:", 14}, {4, 9, "Level.:", 14},     {4, 28, "Question:", 14},
      {4, 41, "Turn:", 14},     {4, 51, "Experience.:", 14}, {6, 7, "Question:", 11},   {9, 7, "Hint....:", 11},
      {12, 7, "Answer..:", 11}, {16, 22, "Malvek the Wizard:", 15},
  };
  for (const auto& l : labels) {
    SCOPED_TRACE(l.text);
    const std::string text = l.text;
    EXPECT_EQ(screen.Text(l.row, l.col, static_cast<int>(text.size())), text);
    EXPECT_EQ(Foreground(screen.At(l.row, l.col)), l.colour);
    EXPECT_TRUE(Blank(screen.At(l.row, l.col - 1)));
  }
  for (int top : {5, 8, 11}) {
    SCOPED_TRACE(top);
    EXPECT_EQ(screen.At(top, 5).ch, kTopLeft);
    EXPECT_EQ(screen.At(top, 76).ch, kTopRight);
    EXPECT_EQ(screen.At(top + 1, 5).ch, kVertical);
    EXPECT_EQ(screen.At(top + 1, 76).ch, kVertical);
    EXPECT_EQ(screen.At(top + 2, 5).ch, kBottomLeft);
    EXPECT_EQ(screen.At(top + 2, 76).ch, kBottomRight);
  }
}

// Where the answer loop writes its values: free cells of the panel (or of the
// black wizard corner) with nothing of the art running into them.
TEST_F(ArtScreen, BoardValuePositionsAreFree) {
  const platform::ScreenModel screen = Draw(DrawGameBoard);
  const struct {
    const char* what;
    int row, col, width, background;
  } values[] = {
      {"player name", 3, 17, 34, kGrey}, {"gold", 3, 63, 15, kGrey},         {"rank title", 4, 17, 11, kGrey},
      {"question number", 4, 37, 4, kGrey}, {"try number", 4, 46, 5, kGrey}, {"experience", 4, 63, 15, kGrey},
      {"question text", 6, 17, 58, kGrey}, {"hint line", 9, 17, 58, kGrey}, {"answer input", 12, 17, 58, kGrey},
      {"message 1", 18, 24, 46, kBlack},   {"message 2", 19, 24, 46, kBlack}, {"message 3", 20, 24, 46, kBlack},
      {"message 4", 21, 24, 46, kBlack},
  };
  for (const auto& v : values) {
    SCOPED_TRACE(v.what);
    for (int col = v.col; col < v.col + v.width; ++col) {
      EXPECT_TRUE(Blank(screen.At(v.row, col))) << col;
      EXPECT_EQ(Background(screen.At(v.row, col)), v.background) << col;
    }
  }
}

TEST_F(ArtScreen, BoardWizardCornerEndsOnRow23WithoutALineEnd) {
  const platform::ScreenModel screen = Draw(DrawGameBoard);
  for (int row = 16; row <= 23; ++row) EXPECT_EQ(screen.At(row, 20), (platform::Cell{kVertical, Attr(12)})) << row;
  EXPECT_EQ(screen.Text(23, 62, 18), "Type QUIT to exit.");
  EXPECT_EQ(screen.At(23, 62).attr, Attr(kGrey));
  const std::string& sent = fixture_.Sent();
  const std::string end = "Type QUIT to exit.\x1b[0m";
  ASSERT_GE(sent.size(), end.size());
  EXPECT_EQ(sent.substr(sent.size() - end.size()), end);
  EXPECT_EQ(fixture_.session.cursorRow, 23);
}

TEST_F(ArtScreen, BoardWizardHasAFaceAndARobe) {
  const platform::ScreenModel screen = Draw(DrawGameBoard);
  int eyes = 0, noses = 0, robe = 0, shade = 0;
  for (int row = 16; row <= 23; ++row) {
    for (int col = 1; col <= 19; ++col) {
      const platform::Cell cell = screen.At(row, col);
      if (col < 3 || col > 18) {
        EXPECT_TRUE(Blank(cell)) << row << "," << col;
        continue;
      }
      if (cell.ch == kEyes || cell.ch == kNose) {
        EXPECT_EQ(Foreground(cell), kBlack);
        EXPECT_EQ(Background(cell), 6);  // on the brown-yellow face
      }
      eyes += cell.ch == kEyes;
      noses += cell.ch == kNose;
      robe += cell == platform::Cell{kFull, Attr(1)};
      shade += cell == platform::Cell{kShade, Attr(kGrey)};
    }
  }
  EXPECT_EQ(eyes, 2);
  EXPECT_EQ(noses, 1);
  EXPECT_GT(robe, 10);
  EXPECT_GT(shade, 2);
}

// --- the King screens' wizard ---

TEST_F(ArtScreen, WizardStandsBesideAnEmptyMessagePanel) {
  const platform::ScreenModel screen = Draw(DrawWizard);
  for (int col = 31; col <= 69; ++col) {
    EXPECT_EQ(screen.At(6, col).ch, kHorizontal) << col;
    EXPECT_EQ(screen.At(16, col).ch, kHorizontal) << col;
  }
  for (int row = 7; row <= 15; ++row) {
    EXPECT_EQ(screen.At(row, 30).ch, kVertical) << row;
    EXPECT_EQ(screen.At(row, 70).ch, kVertical) << row;
    EXPECT_EQ(screen.Text(row, 31, 39), std::string(39, ' ')) << row;
  }
  // The feet, and nothing of the figure outside columns 11-27.
  EXPECT_EQ(screen.At(16, 18), (platform::Cell{kOmega, Attr(14, 1)}));
  EXPECT_EQ(screen.At(16, 19), (platform::Cell{kOmega, Attr(14, 1)}));
  for (int row = 6; row <= 16; ++row) {
    EXPECT_EQ(screen.Text(row, 1, 10), std::string(10, ' ')) << row;
    EXPECT_EQ(screen.Text(row, 28, 2), "  ") << row;
  }
}

TEST_F(ArtScreen, WizardIsTheBoardsFigureWithALongerRobe) {
  const platform::ScreenModel board = Draw(DrawGameBoard);
  testsupport::DoorFixture other;
  other.PresetRemoteAnsi();
  Game game{other.door, {}};
  lintrove::ClearScreen(other.door);
  DrawWizard(game);
  const platform::ScreenModel wizard = other.CallerScreen();
  for (int row = 0; row < 8; ++row) {
    for (int col = 0; col < 16; ++col) {
      ASSERT_EQ(board.At(16 + row, 3 + col), wizard.At(6 + row, 11 + col)) << row << "," << col;
    }
  }
}

// --- farewell ---

TEST_F(ArtScreen, FarewellPanelWithItsShadowAndInnerBox) {
  const platform::ScreenModel screen = Draw(DrawFarewell);
  EXPECT_EQ(screen.Text(9, 30, 22), "Thank you for playing!");
  EXPECT_EQ(screen.At(9, 30).attr, Attr(14, kGrey));
  EXPECT_EQ(screen.At(8, 23).ch, kTopLeft);
  EXPECT_EQ(screen.At(8, 57).ch, kTopRight);
  EXPECT_EQ(screen.At(14, 23).ch, kBottomLeft);
  EXPECT_EQ(screen.At(14, 57).ch, kBottomRight);
  for (int row = 10; row <= 13; ++row) EXPECT_EQ(screen.Text(row, 24, 33), std::string(33, ' ')) << row;
  EXPECT_EQ(screen.Text(15, 18, 45), std::string(45, ' '));
  // The shadow: a black column on the right and a dark-grey row below.
  EXPECT_TRUE(Blank(screen.At(7, 64)));
  for (int row = 8; row <= 16; ++row) EXPECT_EQ(screen.At(row, 64), (platform::Cell{kFull, Attr(kBlack)})) << row;
  for (int col = 19; col <= 64; ++col) EXPECT_EQ(screen.At(17, col), (platform::Cell{kUpperHalf, Attr(8)})) << col;
  EXPECT_TRUE(Blank(screen.At(17, 18)));
  EXPECT_TRUE(Blank(screen.At(17, 65)));
}

}  // namespace
}  // namespace velmorathane
