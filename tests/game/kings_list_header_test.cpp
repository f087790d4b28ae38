#include <gtest/gtest.h>

#include "game/king.h"
#include "king_test_fixture.h"

namespace velmorathane {
namespace {

using testsupport::Attr;

class KingsListHeaderTest : public ::testing::Test, public kingtest::GameFixture {
 protected:
  KingsListHeaderTest() {
    door.PresetRemoteAnsi();
    DrawKingsListHeader(game);
    screen = door.CallerScreen();
  }
  std::uint8_t Ch(int row, int col) const { return screen.At(row, col).ch; }
  std::uint8_t At(int row, int col) const { return screen.At(row, col).attr; }
  platform::ScreenModel screen;
};

constexpr std::uint8_t kBlackOnGrey = Attr(0, 7);
constexpr std::uint8_t kWhiteOnGrey = Attr(15, 7);

TEST_F(KingsListHeaderTest, PanelEdgesAreRaisedWithTheTitleInRed) {
  struct Case {
    int row, col;
    std::uint8_t ch, attr;
  } cases[] = {
      {1, 2, 0xDA, kBlackOnGrey},  {1, 3, 0xC4, kBlackOnGrey},  {1, 24, 0xC4, kBlackOnGrey},
      {1, 25, 0xB4, kBlackOnGrey}, {1, 26, ' ', kBlackOnGrey},  {1, 27, 'T', Attr(4, 7)},
      {1, 55, 't', Attr(4, 7)},    {1, 57, 0xC3, kBlackOnGrey}, {1, 78, 0xC4, kBlackOnGrey},
      {1, 79, 0xBF, kBlackOnGrey}, {2, 2, 0xB3, kBlackOnGrey},  {3, 79, 0xB3, kWhiteOnGrey},
      {4, 80, 0xDB, Attr(0, 0)},   {5, 2, 0xC0, kWhiteOnGrey},  {5, 3, 0xC4, kWhiteOnGrey},
      {5, 78, 0xC4, kWhiteOnGrey}, {5, 79, 0xD9, kWhiteOnGrey}, {5, 80, 0xDB, Attr(0, 0)},
      // the inner box, columns 19-63
      {2, 19, 0xDA, kBlackOnGrey}, {2, 62, 0xC4, kBlackOnGrey}, {2, 63, 0xBF, kBlackOnGrey},
      {3, 19, 0xB3, kBlackOnGrey}, {3, 21, 'A', Attr(11, 7)},   {3, 29, ':', Attr(11, 7)},
      {3, 63, 0xB3, kWhiteOnGrey}, {4, 19, 0xC0, kWhiteOnGrey}, {4, 63, 0xD9, kWhiteOnGrey},
      {3, 64, ' ', kBlackOnGrey},  {3, 18, ' ', kBlackOnGrey},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.col));
    EXPECT_EQ(Ch(c.row, c.col), c.ch);
    EXPECT_EQ(At(c.row, c.col), c.attr);
  }
  EXPECT_EQ(screen.Text(1, 27, 30), "T h e   K i n g ' s   L i s t ");
  EXPECT_EQ(screen.Text(3, 21, 9), "All hail:");
  for (int col = 3; col <= 62; ++col) {
    if (col == 19 || (col >= 21 && col <= 29)) continue;
    SCOPED_TRACE(col);
    EXPECT_EQ(Ch(3, col), ' ');
  }
}

TEST_F(KingsListHeaderTest, ShadowRowAndHeadingsOverTheColumns) {
  for (int col = 3; col <= 80; ++col) {
    SCOPED_TRACE(col);
    EXPECT_EQ(Ch(6, col), 0xDF);
    EXPECT_EQ(At(6, col), Attr(8, 0));
  }
  EXPECT_EQ(Ch(6, 2), ' ');
  struct Heading {
    int col;
    const char* word;
  } headings[] = {{5, "Name"}, {36, "Crowned"}, {49, "Days"}, {59, "Gold"}, {69, "Exp."}};
  for (const Heading& h : headings) {
    SCOPED_TRACE(h.word);
    EXPECT_EQ(screen.Text(7, h.col, static_cast<int>(std::string(h.word).size())), h.word);
    EXPECT_EQ(At(7, h.col), Attr(14, 0));
  }
}

TEST_F(KingsListHeaderTest, ClearsTheCallersScreenFirst) {
  door.TakeSent();
  DrawKingsListHeader(game);
  std::size_t clear = door.Sent().find("\x1b[40m\x1b[2J");
  ASSERT_NE(clear, std::string::npos);
  EXPECT_LT(clear, door.Sent().find('\xDA'));
}

}  // namespace
}  // namespace velmorathane
