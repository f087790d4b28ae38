// Reading the game's data files: whole (the small ones, and the images that
// are rewritten in one step), or record by record in bounded chunks, so that
// a lookup holds a few records whatever the file's size.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace velmorathane {

// The whole file, read under a shared lock so that no other node's write is
// seen half done; an absent file is created empty.
std::string ReadDataFile(const std::string& path);

// How much of a data file is held at once by a record-by-record read.
inline constexpr std::size_t kDataFileChunkBytes = 64 * 1024;

// each(record number from 1, the record's bytes) for every whole record of the
// open file in order, until it returns false; a partial last record is left out.
void ForEachRecord(platform::LockedFile& file, std::size_t recordLength,
                   const std::function<bool(std::size_t, std::string_view)>& each);
// The same over the file at path, opened under a shared lock (created empty
// when absent).
void ForEachRecord(const std::string& path, std::size_t recordLength,
                   const std::function<bool(std::size_t, std::string_view)>& each);

}  // namespace velmorathane
