// Day numbers of date texts and the year-range stop.
#include "game/calendar.h"

#include <gtest/gtest.h>

#include <string>

#include "doorkit/session_over.h"
#include "support/door_fixture.h"

namespace velmorathane {
namespace {

TEST(Date2Julian, GivesTheKnownDayNumbers) {
  const struct {
    const char* date;
    std::int32_t day;
  } cases[] = {
      {"12-21-2026", 3191881}, {"01-01-2000", 3182030}, {"12-31-1999", 3182029}, {"02-28-2024", 3190854},
      {"02-29-2024", 3190855}, {"03-01-2024", 3190856}, {"01-01-91", 2448258},   {"01-01-90", 2484418},
      {"12-31-99", 2451544},   {"03-01-00", 2451605},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date);
    EXPECT_EQ(Date2Julian(c.date), c.day);
  }
}

TEST(Date2Julian, CountsDaysAcrossMonthsYearsAndCenturies) {
  const struct {
    const char* earlier;
    const char* later;
    std::int32_t days;
  } cases[] = {
      {"12-31-1999", "01-01-2000", 1},   // a reign over the new year
      {"02-28-2100", "03-01-2100", 1},   // 2100 is not a leap year
      {"02-28-2000", "03-01-2000", 2},   // 2000 is
      {"02-28-1900", "03-01-1900", 1},   // 1900 is not
      {"01-01-2024", "01-01-2025", 366},
      {"01-01-2025", "01-01-2026", 365},
      {"07-04-1996", "07-04-1996", 0},
      {"06-15-2026", "06-01-2026", -14},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.earlier) + " .. " + c.later);
    EXPECT_EQ(Date2Julian(c.later) - Date2Julian(c.earlier), c.days);
  }
}

TEST(Date2Julian, TwoAndFourDigitYearsOfOneDayAreFiveCyclesApart) {
  EXPECT_EQ(Date2Julian("05-17-2024") - Date2Julian("05-17-24"), 730485);
  EXPECT_EQ(Date2Julian("05-17-1995") - Date2Julian("05-17-95"), 730485);
}

TEST(Date2Julian, ReadsFieldsByPositionAndUnreadableOnesAsZero) {
  // The separators are not inspected; blanks around a field are ignored.
  EXPECT_EQ(Date2Julian("12/21/2026"), Date2Julian("12-21-2026"));
  EXPECT_EQ(Date2Julian(" 1- 1-2000"), Date2Julian("01-01-2000"));
  EXPECT_EQ(Date2Julian("01-01-2000  "), Date2Julian("01-01-2000"));
  // Garbage gives zero fields and still a number from the formula (year 0 -> 2000).
  EXPECT_EQ(Date2Julian("xx-yy-zzzz"), Date2Julian("00-00-0000"));
  EXPECT_EQ(Date2Julian(""), Date2Julian("00-00-00"));
  // Month 0 and day 0 feed the formula unchanged: day 0 is the day before the 1st.
  EXPECT_EQ(Date2Julian("03-00-2024"), Date2Julian("02-29-2024"));
}

TEST(Date2Julian, StopsTheProgramForAYearBeforeTheGregorianCalendar) {
  EXPECT_THROW(Date2Julian("01-01--500"), YearBeforeGregorian);
  EXPECT_NO_THROW(Date2Julian("01-01--417"));  // shifted to 1583, the first accepted year

  testsupport::DoorFixture fixture;
  fixture.PresetRemoteAnsi();
  Game game{fixture.door, {}};
  std::int32_t day = 42;
  try {
    Date2Julian(game, "01-01--500", day);
    FAIL() << "the program should have ended";
  } catch (const lintrove::SessionOver& over) {
    EXPECT_NE(over.exitCode, 0);
  }
  EXPECT_EQ(day, 42);
  bool shownLocally = false;
  for (int row = 1; row <= 25; ++row) {
    shownLocally |= fixture.LocalScreen().RowText(row).find("Date2Julian: Year is less than 1583") != std::string::npos;
  }
  EXPECT_TRUE(shownLocally);
  EXPECT_EQ(fixture.Sent().find("Date2Julian"), std::string::npos) << "the caller is not told";

  Date2Julian(game, "01-01-2000", day);
  EXPECT_EQ(day, 3182030);
}

}  // namespace
}  // namespace velmorathane
