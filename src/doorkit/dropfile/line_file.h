// What the line-oriented drop files share: the existence check, splitting a
// file into lines, the numbers, switches and rules their readers apply, and
// rendering lines back with CR LF.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "doorkit/door.h"

namespace lintrove::dropfile {

// How much of a drop file (or the kit's configuration) is read: the start of
// the file, far more than the longest format's lines need (PCBOARD.DAT's 78),
// whatever the file's size; and how much of one line is kept.
inline constexpr std::size_t kDropFileReadLimit = 128 * 1024;
inline constexpr std::size_t kDropFileLineLimit = 1024;

// The first kDropFileReadLimit bytes of a regular file (a FIFO or a device is
// refused with FileError, never waited on).
std::string ReadDropFileBytes(const std::string& path);

// The lines of a text, at most maxLines of them, each cut at
// kDropFileLineLimit. A line ends at CR LF, a lone LF or a lone CR; the last
// line needs no line end; a Ctrl-Z (the DOS end-of-file mark) ends the text.
std::vector<std::string> SplitLines(std::string_view bytes, std::size_t maxLines);

// A drop file's lines as read, 1-based; lines past the end of the file are empty.
class LineFile {
 public:
  LineFile() = default;
  explicit LineFile(std::vector<std::string> lines) : lines_(std::move(lines)) {}

  const std::string& Line(std::size_t n) const;
  std::int16_t Number16(std::size_t n) const;
  std::int32_t Number32(std::size_t n) const;
  // The whole line compared with "Y", upper case only.
  bool YTest(std::size_t n) const { return Line(n) == "Y"; }

 private:
  std::vector<std::string> lines_;
};

// Returns when the drop file exists (in any case of its name); otherwise shows
// "Error reading System File!!" on the local screen, waits up to three seconds
// and reports error 53 at the reader's location, which ends the session.
void CheckDropFileExists(Door& door, const std::string& path, std::int16_t location);

// The existence check, then up to maxLines lines of the file, each stripped of
// blanks at both ends when trim is set.
LineFile ReadLineFile(Door& door, const std::string& path, std::size_t maxLines, std::int16_t location,
                      bool trim = true);

// The number at the start of a text, rounded half to even and kept within the
// field's width (a value beyond it is held at the nearest end of the range).
std::int16_t Number16(std::string_view text);
std::int32_t Number32(std::string_view text);

// comPort from the text after the first three characters of comPortText; a
// port outside 1-15 makes the session local. Returns whether the port is in range.
bool ApplyPortRule(DoorSession& session);
// logonMinute from logonTimeText: its first two characters are the hours and
// its last two the minutes.
void ApplyLogonTimeRule(DoorSession& session);
// logonTimeText = the clock's HH:MM, logonMinute from it.
void LogonTimeFromNow(Door& door);
// The previous call's date where the drop file gives none.
inline constexpr char kSuppliedLastCallDate[] = "01-01-80";
// The clock's date as MM-DD-YY.
std::string TodayShortDate(Door& door);

// Copies the listed lines into session.dropFileLines (index = line number),
// after clearing it to count + 1 empty entries.
void StoreLines(DoorSession& session, const LineFile& file, std::size_t count, std::initializer_list<std::size_t> lines);
// A stored line, empty when it was not kept.
const std::string& StoredLine(const DoorSession& session, std::size_t n);
// The number read from a stored line, as written back: decimal, no blanks.
std::string StoredNumber(const DoorSession& session, std::size_t n);

// "Y" for -1, "N" for anything else.
std::string YesNo(std::int16_t flag);

// The longest line a line writer puts into a drop file: what a BBS's reader
// takes as one line (a Pascal string). A longer text (a name of a megabyte, say)
// is cut there; the record formats cut at their fields' widths.
inline constexpr std::size_t kLongestWrittenLine = 255;

// Lines rendered as a DOS text file: every line ended by CR LF, nothing after;
// each line at most kLongestWrittenLine characters.
class LineWriter {
 public:
  LineWriter& Add(std::string_view text);
  LineWriter& AddNumber(std::int64_t value);
  std::size_t count() const { return count_; }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
  std::size_t count_ = 0;
};

// Pieces of a text that never reach outside it: the first n characters, n
// characters from the 1-based position start, the last n characters.
std::string Left(std::string_view text, std::size_t n);
std::string Mid(std::string_view text, std::size_t start, std::size_t n);
std::string Right(std::string_view text, std::size_t n);

// The name after the last separator of a path, as the system separates them.
std::string FileNamePart(std::string_view path);
// The path with its last n characters replaced by the text (the whole path when
// it is shorter).
std::string ReplaceTail(std::string_view path, std::size_t n, std::string_view text);

}  // namespace lintrove::dropfile
