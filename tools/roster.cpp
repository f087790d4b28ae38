// Reading, showing and removing players, and reading and showing the King's list.
#include "roster.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <ostream>

#include "doorkit/text_utils.h"
#include "game/data_file.h"
#include "platform/files.h"
#include "regular_file.h"

namespace admin {
namespace {

using velmorathane::kPlayerRecordLength;

std::string Column(const std::string& text, std::size_t width) { return lintrove::FitText(lintrove::Trim(text), width); }

std::string RightColumn(const std::string& text, std::size_t width) {
  std::string t = lintrove::Trim(text);
  return t.size() >= width ? t : std::string(width - t.size(), ' ') + t;
}

std::string FileOf(const std::string& dataDir, const char* name) {
  return platform::ResolveFileName(dataDir + name);
}

}  // namespace

void WritePlayerTable(const std::string& dataDir, std::ostream& out) {
  std::string path = FileOf(dataDir, "PLAYERS.DAT");
  RequireRegularFile(path);
  std::optional<platform::LockedFile> file;
  if (platform::FileExists(path)) file.emplace(path, platform::LockedFile::Lock::Shared, false);
  out << "  # Name                           Rank          Gold  Experience  Last played  King\n";
  std::size_t shown = 0;
  if (file) {
    velmorathane::ForEachRecord(*file, kPlayerRecordLength, [&](std::size_t number, std::string_view record) {
      const velmorathane::PlayerRecord p = velmorathane::ParsePlayerRecord(record);
      char digits[24];
      std::snprintf(digits, sizeof digits, "%3zu", number);
      std::string line = std::string(digits) + " " + Column(p.playerName, 30) + " " + Column(p.levelTitle, 10) + " " +
                         RightColumn(p.gold, 7) + "  " + RightColumn(p.experience, 10) + "  " +
                         Column(p.lastPlayed, 11) + "  " +
                         (lintrove::UpperCase(lintrove::Trim(p.kingFlag)) == "Y" ? "K" : "");
      while (!line.empty() && line.back() == ' ') line.pop_back();
      out << line << "\n";
      shown = number;
      return true;
    });
  }
  if (shown == 0) out << "(no players)\n";
}

bool RemovePlayer(const std::string& dataDir, const std::string& name) {
  std::string path = FileOf(dataDir, "PLAYERS.DAT");
  RequireRegularFile(path);
  if (!platform::FileExists(path)) return false;
  platform::LockedFile file(path, platform::LockedFile::Lock::Exclusive, false);
  const std::string wanted = lintrove::UpperCase(lintrove::Trim(name));
  std::size_t found = 0;
  velmorathane::ForEachRecord(file, kPlayerRecordLength, [&](std::size_t number, std::string_view record) {
    if (lintrove::UpperCase(lintrove::Trim(velmorathane::ParsePlayerRecord(record).playerName)) != wanted) return true;
    found = number;
    return false;
  });
  if (found == 0) return false;
  // The records after it move up one place, a chunk at a time, in place and
  // under the lock, so a node waiting for the lock sees the new file and not a
  // replaced one. Whatever follows the last whole record moves with them.
  const std::int64_t size = file.Size();
  const auto chunk = static_cast<std::int64_t>(velmorathane::kDataFileChunkBytes);
  const auto length = static_cast<std::int64_t>(kPlayerRecordLength);
  for (std::int64_t from = static_cast<std::int64_t>(found) * length; from < size; from += chunk) {
    const std::string bytes = file.ReadAt(from, std::min(chunk, size - from));
    file.WriteAt(from - length, bytes);
  }
  file.Truncate(size - length);
  return true;
}

void WriteKingTable(const std::string& dataDir, std::ostream& out) {
  std::string path = FileOf(dataDir, "KINGSLST.DAT");
  RequireRegularFile(path);
  std::optional<platform::LockedFile> file;
  if (platform::FileExists(path)) file.emplace(path, platform::LockedFile::Lock::Shared, false);
  out << "  # King                           Crowned     Days     Gold  Experience\n";
  std::size_t shown = 0;
  if (file) {
    velmorathane::ForEachRecord(*file, velmorathane::KingRecord::kSize, [&](std::size_t number, std::string_view record) {
      const velmorathane::KingRecord k = velmorathane::KingRecord::Parse(record);
      char digits[24];
      std::snprintf(digits, sizeof digits, "%3zu", number);
      const std::string days = k.IsOpen() ? "C" : lintrove::Trim(k.reignDays);
      out << digits << " " << Column(k.reignName, 30) << " " << Column(k.crownedDate, 10) << "  "
          << RightColumn(days, 4) << "  " << RightColumn(k.reignGold, 7) << "  " << RightColumn(k.reignExperience, 10)
          << "\n";
      shown = number;
      return true;
    });
  }
  if (shown == 0) out << "(no Kings yet)\n";
}

}  // namespace admin
