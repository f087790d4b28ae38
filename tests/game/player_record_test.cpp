// PLAYERS.DAT records: field layout, padding and cutting, stored numbers.
#include "game/player_record.h"

#include <gtest/gtest.h>

namespace velmorathane {
namespace {

TEST(PlayerRecord, FormatsEveryFieldAtItsOffsetAndWidth) {
  const PlayerRecord record{"John Smith", "10500", "3100", "Warrior", "N", "12-21-2026"};
  const std::string bytes = FormatPlayerRecord(record);
  ASSERT_EQ(bytes.size(), kPlayerRecordLength);
  EXPECT_EQ(bytes,
            "John Smith                    "
            "10500  "
            "3100   "
            "Warrior   "
            "N"
            "12-21-2026");
}

TEST(PlayerRecord, CutsLongTextsAtTheWidthAndKeepsTheLayout) {
  const PlayerRecord record{std::string(40, 'A'), "123456789", "12345678", "Swordsmanship", "YES",
                            "12-21-2026 extra"};
  const std::string bytes = FormatPlayerRecord(record);
  ASSERT_EQ(bytes.size(), kPlayerRecordLength);
  EXPECT_EQ(bytes.substr(0, 30), std::string(30, 'A'));
  EXPECT_EQ(bytes.substr(30, 7), "1234567");
  EXPECT_EQ(bytes.substr(37, 7), "1234567");
  EXPECT_EQ(bytes.substr(44, 10), "Swordsmans");
  EXPECT_EQ(bytes.substr(54, 1), "Y");
  EXPECT_EQ(bytes.substr(55, 10), "12-21-2026");
}

TEST(PlayerRecord, ParsesFieldsAtFullWidthAndRoundTrips) {
  const std::string bytes = FormatPlayerRecord({"JOHN SMITH", "35050", "900", "Lord", "Y", "07-04-1996"});
  const PlayerRecord record = ParsePlayerRecord(bytes);
  EXPECT_EQ(record.playerName, "JOHN SMITH" + std::string(20, ' '));
  EXPECT_EQ(record.gold, "35050  ");
  EXPECT_EQ(record.experience, "900    ");
  EXPECT_EQ(record.levelTitle, "Lord      ");
  EXPECT_EQ(record.kingFlag, "Y");
  EXPECT_EQ(record.lastPlayed, "07-04-1996");
  EXPECT_EQ(FormatPlayerRecord(record), bytes);
}

TEST(PlayerRecord, ParsesAShortImageAsBlankPadded) {
  const PlayerRecord record = ParsePlayerRecord("Ann                           12");
  EXPECT_EQ(record.gold, "12     ");
  EXPECT_EQ(record.experience, std::string(7, ' '));
  EXPECT_EQ(record.lastPlayed, std::string(10, ' '));
}

TEST(StoredNumberText, WritesWholeNumbersThatFitSevenCharacters) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0.0, "0"},           {12750.0, "12750"},     {9999999.0, "9999999"}, {10000000.0, "9999999"},
      {1.0e9, "9999999"},   {2.5, "2"},             {3.5, "4"},             {-50.0, "-50"},
      {-5.0e7, "-999999"},  {9999998.0, "9999998"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(StoredNumberText(c.value), c.text);
  }
}

}  // namespace
}  // namespace velmorathane
