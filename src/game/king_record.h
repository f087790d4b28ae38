// KINGSLST.DAT: the history of reigns, one 57-byte record of fixed-width text
// fields per crowning, numbered from 1, with no header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmorathane {

struct KingRecord {
  static constexpr std::size_t kSize = 57;
  static constexpr std::size_t kNameWidth = 30;
  static constexpr std::size_t kGoldWidth = 7;
  static constexpr std::size_t kExperienceWidth = 7;
  static constexpr std::size_t kDaysWidth = 3;
  static constexpr std::size_t kDateWidth = 10;

  // Each field exactly as stored, trailing blanks included.
  std::string reignName;
  std::string reignGold;
  std::string reignExperience;
  std::string reignDays;  // "C" while the reign is open, else its length in days
  std::string crownedDate;

  // bytes must hold at least kSize bytes; only the first kSize are read.
  static KingRecord Parse(std::string_view bytes);
  // The 57 bytes: every field padded with blanks or cut at its width.
  std::string Format() const;
  // reignDays, with blanks removed and upper-cased, is "C".
  bool IsOpen() const;
};

// Every whole record of a KINGSLST.DAT image, in file order; a partial last
// record is ignored.
std::vector<KingRecord> ParseKingsList(std::string_view fileBytes);

// Index (0-based) of the first open entry, or -1 when none is open.
std::ptrdiff_t FirstOpenEntry(const std::vector<KingRecord>& entries);

// A reign's length for the 3-character field: 1000 days or more is stored as
// 999; other values as decimal text cut to 3 characters.
std::string ReignDaysText(std::int32_t days);

}  // namespace velmorathane
