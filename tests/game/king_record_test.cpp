#include "game/king_record.h"

#include <gtest/gtest.h>

#include "king_test_fixture.h"

namespace velmorathane {
namespace {

using kingtest::EntryBytes;

TEST(KingRecord, ParsesFieldsAtTheirOffsetsWithTrailingBlanks) {
  std::string bytes = EntryBytes("ARTHUR PENDRAGON", "41000", "9300", "C", "12-23-2026");
  ASSERT_EQ(bytes.size(), KingRecord::kSize);
  KingRecord r = KingRecord::Parse(bytes);
  EXPECT_EQ(r.reignName, "ARTHUR PENDRAGON              ");
  EXPECT_EQ(r.reignGold, "41000  ");
  EXPECT_EQ(r.reignExperience, "9300   ");
  EXPECT_EQ(r.reignDays, "C  ");
  EXPECT_EQ(r.crownedDate, "12-23-2026");
  EXPECT_EQ(r.Format(), bytes);
}

TEST(KingRecord, FormatPadsShortFieldsAndCutsLongOnes) {
  KingRecord r;
  r.reignName = "A NAME THAT IS MUCH LONGER THAN THIRTY CHARACTERS";
  r.reignGold = "12345678";
  r.reignExperience = "5";
  r.reignDays = "1234";
  r.crownedDate = "01-02-2026";
  EXPECT_EQ(r.Format(), "A NAME THAT IS MUCH LONGER THA" "1234567" "5      " "123" "01-02-2026");
}

TEST(KingRecord, OpenWhenDaysIsCIgnoringBlanksAndCase) {
  struct Case {
    const char* days;
    bool open;
  } cases[] = {{"C  ", true}, {" C ", true}, {"  c", true}, {"1  ", false}, {"   ", false}, {"CC ", false},
               {"0  ", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.days);
    KingRecord r;
    r.reignDays = c.days;
    EXPECT_EQ(r.IsOpen(), c.open);
  }
}

TEST(KingRecord, ListIgnoresAPartialLastRecordAndFindsTheFirstOpenEntry) {
  std::string file = EntryBytes("ONE", "1", "1", "5", "01-01-2026") + EntryBytes("TWO", "2", "2", "C", "01-06-2026") +
                     EntryBytes("THREE", "3", "3", "C", "02-01-2026") + std::string(20, 'x');
  std::vector<KingRecord> entries = ParseKingsList(file);
  ASSERT_EQ(entries.size(), 3U);
  EXPECT_EQ(entries[2].reignName.substr(0, 5), "THREE");
  EXPECT_EQ(FirstOpenEntry(entries), 1);
  entries[1].reignDays = "26";
  EXPECT_EQ(FirstOpenEntry(entries), 2);
  entries[2].reignDays = "4";
  EXPECT_EQ(FirstOpenEntry(entries), -1);
  EXPECT_TRUE(ParseKingsList(std::string(56, ' ')).empty());
}

TEST(KingRecord, ReignDaysFitThreeCharacters) {
  struct Case {
    std::int32_t days;
    const char* text;
  } cases[] = {{1, "1"}, {42, "42"}, {999, "999"}, {1000, "999"}, {25000, "999"}, {-2, "-2"}, {-99, "-99"},
               {-123, "-12"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.days);
    EXPECT_EQ(ReignDaysText(c.days), c.text);
  }
}

}  // namespace
}  // namespace velmorathane
