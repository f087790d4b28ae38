#include "platform/file_replace.h"

#include <algorithm>

#include "platform/files.h"

namespace platform {
namespace {

constexpr std::string_view kTemporaryMark = ".lintrove-tmp-";
constexpr std::size_t kSuffixLength = 6;

}  // namespace

void WriteAtOrRestore(FileHandle& file, std::int64_t offset, std::string_view bytes) {
  const std::int64_t oldSize = file.Size();
  std::string old;
  if (offset < oldSize) {
    old = file.ReadAt(offset, static_cast<std::size_t>(
                                  std::min<std::int64_t>(oldSize - offset, static_cast<std::int64_t>(bytes.size()))));
  }
  try {
    file.WriteAt(offset, bytes);
    file.Flush();
  } catch (const FileError&) {
    // Rewriting bytes the file already holds needs no new space.
    if (!old.empty()) {
      try {
        file.WriteAt(offset, old);
      } catch (const FileError&) {
        // The first error is the one to report.
      }
    }
    file.TruncateQuietly(oldSize);
    file.FlushQuietly();
    throw;
  }
}

std::string TemporaryName(std::string_view name, std::string_view suffix) {
  std::string temporary = ".";
  temporary += name;
  temporary += kTemporaryMark;
  temporary += suffix;
  return temporary;
}

bool IsTemporary(std::string_view entry) {
  const std::size_t mark = entry.rfind(kTemporaryMark);
  if (entry.size() > 1 && entry[0] == '.' && mark != std::string_view::npos && mark > 1 &&
      entry.size() == mark + kTemporaryMark.size() + kSuffixLength) {
    return true;
  }
  constexpr std::string_view kUnnamed = ".lintrove-";
  return entry.size() == kUnnamed.size() + kSuffixLength && entry.substr(0, kUnnamed.size()) == kUnnamed &&
         entry.find('-', kUnnamed.size()) == std::string_view::npos;
}

}  // namespace platform
