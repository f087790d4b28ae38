// The PCBoard day number of a YYMMDD date, as USERS.SYS keeps the expiry date.
#include <array>

#include "doorkit/dropfile/drop_file_formats.h"
#include "doorkit/dropfile/line_file.h"

namespace lintrove::dropfile {
namespace {

constexpr std::array<std::int64_t, 12> kDaysBeforeMonth{0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

std::int16_t PcboardDayNumber(std::string_view yymmdd) {
  std::int64_t year = 1900 + std::int64_t{Number16(Left(yymmdd, 2))};
  std::int64_t month = Number16(Mid(yymmdd, 3, 2));
  std::int64_t day = Number16(Mid(yymmdd, 5, 2));
  std::int64_t value = FloorDiv(year * 36525 - 69397500, 100) + day;
  if (month >= 1 && month <= 12) value += kDaysBeforeMonth[static_cast<std::size_t>(month - 1)];
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint64_t>(value) & 0xFFFFu));
}

}  // namespace lintrove::dropfile
