// The compiled-in screen art against its source files: every row is there, in
// order, with its place and colours, and its code page 437 bytes read back as
// the Unicode characters the file was written in.
#include "game/screens/screen_art.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/cp437.h"

namespace velmorathane {
namespace {

struct SourceRow {
  std::string section;
  std::string header;  // what stands before the '|'
  std::string text;    // what follows it
};

std::vector<SourceRow> ReadArtFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::vector<SourceRow> rows;
  std::string section = path.stem().string();
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '[') {
      section = path.stem().string() + "/" + line.substr(1, line.size() - 2);
      continue;
    }
    const std::size_t bar = line.find('|');
    rows.push_back({section, line.substr(0, bar), line.substr(bar + 1)});
  }
  return rows;
}

// Compiled bytes written back the way the art files write them.
std::string AsWritten(std::string_view bytes) {
  std::string out;
  for (char c : bytes) {
    if (c == '\x1b') {
      out += "\\e";
    } else if (c == '\\') {
      out += "\\\\";
    } else {
      platform::AppendUtf8(out, platform::Cp437ToUnicode(static_cast<std::uint8_t>(c)));
    }
  }
  return out;
}

TEST(ScreenArtData, EveryRowOfEveryFileIsCompiledInAsWritten) {
  std::vector<SourceRow> source;
  std::vector<std::filesystem::path> files;
  const std::filesystem::path dir = std::string(VELMORATHANE_SOURCE_DIR) + "/data/screens";
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() == ".art") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  ASSERT_FALSE(files.empty());
  for (const auto& file : files) {
    for (SourceRow& row : ReadArtFile(file)) source.push_back(std::move(row));
  }

  std::size_t at = 0;
  const std::regex art(R"(^(\d+)( no-newline)?$)");
  const std::regex placed(R"(^(\d+) (\d+) (\d+) (\d+)( no-newline)?$)");
  for (const ArtScreen& screen : AllScreenArt()) {
    for (const ArtLine& line : screen.lines) {
      ASSERT_LT(at, source.size()) << "more compiled rows than written ones";
      const SourceRow& row = source[at++];
      SCOPED_TRACE(row.section + " " + row.header);
      EXPECT_EQ(screen.name, row.section);
      EXPECT_EQ(AsWritten(line.text), row.text);
      std::smatch m;
      if (std::regex_match(row.header, m, art)) {
        EXPECT_EQ(line.row, std::stoi(m[1]));
        EXPECT_EQ(line.column, 0);
        EXPECT_EQ(line.foreground, 4);
        EXPECT_EQ(line.background, 7);
        EXPECT_EQ(line.newLine, !m[2].matched);
      } else if (std::regex_match(row.header, m, placed)) {
        EXPECT_EQ(line.row, std::stoi(m[1]));
        EXPECT_EQ(line.column, std::stoi(m[2]));
        EXPECT_EQ(line.foreground, std::stoi(m[3]));
        EXPECT_EQ(line.background, std::stoi(m[4]));
        EXPECT_EQ(line.newLine, !m[5].matched);
      } else {
        ADD_FAILURE() << "unreadable row header";
      }
    }
  }
  EXPECT_EQ(at, source.size()) << "written rows that were not compiled in";
}

TEST(ScreenArtData, EveryScreenIsThereAndAnUnknownNameIsRefused) {
  for (const char* name : {"title", "menu", "board", "wizard", "farewell", "story", "instructions/title",
                           "instructions/page1", "instructions/page2", "instructions/page3"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(ScreenArt(name).empty());
  }
  EXPECT_THROW(ScreenArt("instructions"), std::out_of_range);
  EXPECT_THROW(ScreenArt("credits"), std::out_of_range);
}

}  // namespace
}  // namespace velmorathane
