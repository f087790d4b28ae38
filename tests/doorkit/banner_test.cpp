// The 8x8 shapes, the large-letter banner drawn from them and the PC attribute.
#include <gtest/gtest.h>

#include <set>

#include "doorkit/door_startup.h"
#include "platform/banner_font.h"
#include "support/door_fixture.h"

namespace {

using platform::BannerGlyph;
using platform::BannerGlyphHasShape;

int DotCount(const platform::GlyphRows& rows) {
  int count = 0;
  for (std::uint8_t row : rows) {
    for (int bit = 0; bit < 8; ++bit) count += (row >> bit) & 1;
  }
  return count;
}

TEST(BannerFont, EveryPrintableCharacterHasAShapeOfItsOwn) {
  std::set<platform::GlyphRows> seen;
  for (int ch = 33; ch <= 126; ++ch) {
    SCOPED_TRACE(static_cast<char>(ch));
    EXPECT_TRUE(BannerGlyphHasShape(static_cast<unsigned char>(ch)));
    const platform::GlyphRows shape = BannerGlyph(static_cast<unsigned char>(ch));
    EXPECT_GT(DotCount(shape), 0);
    // Two characters with one shape would make a banner ambiguous.
    EXPECT_TRUE(seen.insert(shape).second) << "shape shared with an earlier character";
  }
}

TEST(BannerFont, SpaceIsEmptyAndUnknownCharactersShowAsABox) {
  EXPECT_EQ(DotCount(BannerGlyph(' ')), 0);
  EXPECT_EQ(DotCount(BannerGlyph(219)), 64);
  const platform::GlyphRows box = BannerGlyph(1);
  EXPECT_FALSE(BannerGlyphHasShape(1));
  EXPECT_FALSE(BannerGlyphHasShape(200));
  EXPECT_EQ(BannerGlyph(200), box);
  EXPECT_GT(DotCount(box), 0);
  EXPECT_NE(box, BannerGlyph(' '));
}

TEST(BannerFont, LettersLeaveTheirLastColumnClearAsASpacer) {
  for (int ch = 'A'; ch <= 'Z'; ++ch) {
    SCOPED_TRACE(static_cast<char>(ch));
    for (std::uint8_t row : BannerGlyph(static_cast<unsigned char>(ch))) EXPECT_EQ(row & 1, 0);
  }
}

class ShowBannerTest : public ::testing::Test {
 protected:
  ShowBannerTest() {
    // A screen full of dots, so that the test sees which cells the banner leaves.
    for (int row = 1; row <= 25; ++row) fixture.LocalScreen().PutText(row, 1, std::string(80, '.'), 0x07);
  }
  testsupport::DoorFixture fixture;
};

TEST_F(ShowBannerTest, SetDotsBecomeTheFillCharacterAndClearDotsStay) {
  const std::int16_t attribute = lintrove::ScreenAttribute(31, 4);
  lintrove::ShowBanner(fixture.door, "ERROR!", "#", 8, 20, attribute);
  const std::string text = "ERROR!";
  for (int row = 1; row <= 25; ++row) {
    for (int col = 1; col <= 80; ++col) {
      bool set = false;
      if (row >= 8 && row < 16 && col >= 20 && col < 20 + 8 * static_cast<int>(text.size())) {
        const int index = (col - 20) / 8;
        const std::uint8_t bits = BannerGlyph(static_cast<unsigned char>(text[static_cast<std::size_t>(index)]))
            [static_cast<std::size_t>(row - 8)];
        set = ((bits >> (7 - (col - 20) % 8)) & 1) != 0;
      }
      const platform::Cell cell = fixture.LocalScreen().At(row, col);
      SCOPED_TRACE(testing::Message() << "row " << row << " col " << col);
      if (set) {
        EXPECT_EQ(cell, (platform::Cell{'#', 0xCF}));
      } else {
        EXPECT_EQ(cell, (platform::Cell{'.', 0x07}));
      }
    }
  }
}

TEST_F(ShowBannerTest, EmptyFillDrawsFullBlocks) {
  lintrove::ShowBanner(fixture.door, "I", "", 1, 1, 0x0E);
  int blocks = 0;
  for (int row = 1; row <= 8; ++row) {
    for (int col = 1; col <= 8; ++col) {
      const platform::Cell cell = fixture.LocalScreen().At(row, col);
      if (cell.ch == 219) {
        EXPECT_EQ(cell.attr, 0x0E);
        ++blocks;
      }
    }
  }
  EXPECT_EQ(blocks, DotCount(BannerGlyph('I')));
}

TEST_F(ShowBannerTest, LettersPastTheScreenEdgeAreCutNotWrapped) {
  // "MM" from column 77: the first letter loses its right half, the second is
  // wholly off the screen; nothing reaches the next rows or column 1.
  lintrove::ShowBanner(fixture.door, "MM", "#", 20, 77, 0x0F);
  const platform::GlyphRows m = BannerGlyph('M');
  for (int row = 20; row <= 25; ++row) {
    for (int col = 1; col <= 80; ++col) {
      SCOPED_TRACE(testing::Message() << "row " << row << " col " << col);
      const bool set = col >= 77 && ((m[static_cast<std::size_t>(row - 20)] >> (7 - (col - 77))) & 1) != 0;
      EXPECT_EQ(fixture.LocalScreen().At(row, col).ch, set ? '#' : '.');
    }
  }
  for (int col = 1; col <= 80; ++col) EXPECT_EQ(fixture.LocalScreen().At(19, col).ch, '.');
}

TEST(ScreenAttribute, CombinesColoursAndBlink) {
  struct Case {
    std::int16_t foreground, background, attribute;
  };
  const Case cases[] = {
      {31, 4, 207},  // the banners: blinking bright white on red
      {15, 0, 15}, {7, 7, 119}, {0, 0, 0}, {16, 0, 128}, {28, 0, 140}, {20, 1, 148}, {12, 4, 76},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.foreground << " on " << c.background);
    EXPECT_EQ(lintrove::ScreenAttribute(c.foreground, c.background), c.attribute);
  }
}

}  // namespace
