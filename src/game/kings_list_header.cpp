// The King's list header: a raised light-grey panel titled "The King's List"
// with the "All hail:" box, its shadow, and the column headings.
#include <string>

#include "game/colours.h"
#include "game/king.h"
#include "game/play_screen.h"

namespace velmorathane {
namespace {

// Code page 437 box-drawing and block characters.
constexpr char kTopLeft = '\xDA';
constexpr char kTopRight = '\xBF';
constexpr char kBottomLeft = '\xC0';
constexpr char kBottomRight = '\xD9';
constexpr char kHorizontal = '\xC4';
constexpr char kVertical = '\xB3';
constexpr char kTeeLeft = '\xB4';   // the line ends in a tee pointing left
constexpr char kTeeRight = '\xC3';  // the line starts again from a tee pointing right
constexpr char kFullBlock = '\xDB';
constexpr char kUpperHalf = '\xDF';

const std::string kEsc = "\x1b[";
const std::string kOnBlack = kEsc + "0;40m";
const std::string kEdgeLight = kEsc + "0;30;47m";  // black lines on grey: top and left
const std::string kEdgeShadow = kEsc + "1;37;47m";  // bright white on grey: right and bottom
const std::string kShadowBlock = kEsc + "0;30m" + kFullBlock;

std::string Line(int count) { return std::string(static_cast<std::size_t>(count), kHorizontal); }
std::string Blanks(int count) { return std::string(static_cast<std::size_t>(count), ' '); }

void ArtRow(Game& game, const std::string& text, int row) { WriteAt(game, text, row, 1, colour::kRed, colour::kGrey); }

}  // namespace

void DrawKingsListHeader(Game& game) {
  // Row 1: the top edge, columns 2-79, with the title at columns 27-56.
  ArtRow(game,
         kEsc + "40m" + kEsc + "2J" + " " + kEdgeLight + kTopLeft + Line(22) + kTeeLeft + " " + kEsc + "31m" +
             "T h e   K i n g ' s   L i s t " + kEsc + "30m" + kTeeRight + Line(21) + kTopRight,
         1);
  // Rows 2-4: the panel's sides, the inner box at columns 19-63, the shadow at 80.
  const std::string left = kOnBlack + " " + kEdgeLight + kVertical + Blanks(16);
  const std::string right = kEdgeLight + Blanks(15) + kEdgeShadow + kVertical + kShadowBlock;
  ArtRow(game, left + kEdgeLight + kTopLeft + Line(43) + kTopRight + right, 2);
  ArtRow(game,
         left + kEdgeLight + kVertical + " " + kEsc + "1;36mAll hail:" + kEdgeLight + Blanks(33) + kEdgeShadow +
             kVertical + right,
         3);
  ArtRow(game, left + kEdgeShadow + kBottomLeft + Line(43) + kBottomRight + right, 4);
  // Row 5: the bottom edge and the shadow.
  ArtRow(game, kOnBlack + " " + kEdgeShadow + kBottomLeft + Line(76) + kBottomRight + kShadowBlock, 5);
  // Row 6: the panel's shadow below it; row 7: the column headings.
  WriteAt(game, std::string(78, kUpperHalf), 6, 3, colour::kDarkGrey, colour::kBlack);
  WriteAt(game, "  Name                           Crowned      Days      Gold      Exp.", 7, 3, colour::kYellow,
          colour::kBlack);
}

}  // namespace velmorathane
