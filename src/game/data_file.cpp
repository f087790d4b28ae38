// Reading one of the game's data files whole, or record by record.
#include "game/data_file.h"

#include <algorithm>
#include <cstdint>

namespace velmorathane {

std::string ReadDataFile(const std::string& path) {
  platform::LockedFile file(path, platform::LockedFile::Lock::Shared, true);
  return file.ReadAll();
}

void ForEachRecord(platform::LockedFile& file, std::size_t recordLength,
                   const std::function<bool(std::size_t, std::string_view)>& each) {
  const std::int64_t length = static_cast<std::int64_t>(recordLength);
  const std::int64_t count = file.Size() / length;
  const std::int64_t perChunk = std::max<std::int64_t>(static_cast<std::int64_t>(kDataFileChunkBytes) / length, 1);
  for (std::int64_t first = 0; first < count; first += perChunk) {
    const std::int64_t records = std::min(perChunk, count - first);
    const std::string chunk = file.ReadAt(first * length, records * length);
    // A file cut short meanwhile by another node ends the read where it ends.
    const std::size_t whole = chunk.size() / recordLength;
    for (std::size_t i = 0; i < whole; ++i) {
      const std::string_view record = std::string_view(chunk).substr(i * recordLength, recordLength);
      if (!each(static_cast<std::size_t>(first) + i + 1, record)) return;
    }
    if (whole < static_cast<std::size_t>(records)) return;
  }
}

void ForEachRecord(const std::string& path, std::size_t recordLength,
                   const std::function<bool(std::size_t, std::string_view)>& each) {
  platform::LockedFile file(path, platform::LockedFile::Lock::Shared, true);
  ForEachRecord(file, recordLength, each);
}

}  // namespace velmorathane
