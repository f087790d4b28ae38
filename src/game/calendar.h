// Dates as the clock gives them (MM-DD-YYYY, or MM-DD-YY) turned into serial day
// numbers, so that the days between two dates are a subtraction.
#pragma once

#include <cstdint>
#include <string_view>

#include "game/game.h"

namespace velmorathane {

// Thrown by the pure form when the year, after the century window, is below 1583.
struct YearBeforeGregorian {
  std::int32_t year = 0;
};

// The serial day number of a date text: month from characters 1-2, day from 4-5,
// year from 7 on; two-digit years 91-99 are 1991-1999, every other year gets 2000
// added (a four-digit year moves by whole 400-year cycles, so differences stay
// true). Unreadable fields count as 0. Throws YearBeforeGregorian.
std::int32_t Date2Julian(std::string_view date);

// The same for the game, storing the day number into the caller's variable: a
// year below 1583 writes "Date2Julian: Year is less than 1583" on the local
// console only and ends the program at once (exit status 1), without the kit's
// closing steps.
void Date2Julian(Game& game, std::string_view date, std::int32_t& dayNumber);

}  // namespace velmorathane
