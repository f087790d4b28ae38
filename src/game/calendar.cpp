// Tantzen's Julian-day computation in integer arithmetic, behind a two-digit
// year window.
#include "game/calendar.h"

#include <cmath>
#include <string>

#include "doorkit/session_over.h"
#include "doorkit/text_utils.h"

namespace velmorathane {

namespace {

std::int16_t SliceValue(std::string_view date, std::size_t from, std::size_t length) {
  if (from >= date.size()) return 0;
  const double value = lintrove::NumericValue(lintrove::Trim(date.substr(from, length)));
  if (!std::isfinite(value) || value > 32767.0 || value < -32768.0) return 0;
  return static_cast<std::int16_t>(lintrove::RoundHalfEven(value));
}

}  // namespace

std::int32_t Date2Julian(std::string_view date) {
  std::int32_t month = SliceValue(date, 0, 2);
  const std::int32_t day = SliceValue(date, 3, 2);
  std::int32_t year = SliceValue(date, 6, std::string_view::npos);

  year += (year >= 91 && year <= 99) ? 1900 : 2000;
  if (year < 1583) throw YearBeforeGregorian{year};

  if (month <= 2) {
    month += 9;
    year -= 1;
  } else {
    month -= 3;
  }
  const std::int32_t century = year / 100;
  const std::int32_t yearOfCentury = year % 100;
  return (146097 * century) / 4 + (1461 * yearOfCentury) / 4 + (153 * month + 2) / 5 + day + 1721119;
}

void Date2Julian(Game& game, std::string_view date, std::int32_t& dayNumber) {
  try {
    dayNumber = Date2Julian(date);
  } catch (const YearBeforeGregorian&) {
    game.door.platform.console.Write("Date2Julian: Year is less than 1583\r\n");
    throw lintrove::SessionOver{1};
  }
}

}  // namespace velmorathane
