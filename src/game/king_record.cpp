// Parsing and formatting of the King's list record.
#include "game/king_record.h"

#include "doorkit/text_utils.h"

namespace velmorathane {
namespace {

constexpr std::size_t kGoldOffset = KingRecord::kNameWidth;
constexpr std::size_t kExperienceOffset = kGoldOffset + KingRecord::kGoldWidth;
constexpr std::size_t kDaysOffset = kExperienceOffset + KingRecord::kExperienceWidth;
constexpr std::size_t kDateOffset = kDaysOffset + KingRecord::kDaysWidth;
static_assert(kDateOffset + KingRecord::kDateWidth == KingRecord::kSize);

}  // namespace

KingRecord KingRecord::Parse(std::string_view bytes) {
  KingRecord r;
  r.reignName = std::string(bytes.substr(0, kNameWidth));
  r.reignGold = std::string(bytes.substr(kGoldOffset, kGoldWidth));
  r.reignExperience = std::string(bytes.substr(kExperienceOffset, kExperienceWidth));
  r.reignDays = std::string(bytes.substr(kDaysOffset, kDaysWidth));
  r.crownedDate = std::string(bytes.substr(kDateOffset, kDateWidth));
  return r;
}

std::string KingRecord::Format() const {
  using lintrove::FitText;
  return FitText(reignName, kNameWidth) + FitText(reignGold, kGoldWidth) +
         FitText(reignExperience, kExperienceWidth) + FitText(reignDays, kDaysWidth) +
         FitText(crownedDate, kDateWidth);
}

bool KingRecord::IsOpen() const { return lintrove::UpperCase(lintrove::Trim(reignDays)) == "C"; }

std::vector<KingRecord> ParseKingsList(std::string_view fileBytes) {
  std::vector<KingRecord> entries;
  std::size_t count = fileBytes.size() / KingRecord::kSize;
  entries.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    entries.push_back(KingRecord::Parse(fileBytes.substr(i * KingRecord::kSize, KingRecord::kSize)));
  }
  return entries;
}

std::ptrdiff_t FirstOpenEntry(const std::vector<KingRecord>& entries) {
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].IsOpen()) return static_cast<std::ptrdiff_t>(i);
  }
  return -1;
}

std::string ReignDaysText(std::int32_t days) {
  if (days >= 1000) return "999";
  return lintrove::PlainNumber(days).substr(0, KingRecord::kDaysWidth);
}

}  // namespace velmorathane
