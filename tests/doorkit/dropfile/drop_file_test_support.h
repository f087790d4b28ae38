// Helpers for the drop-file tests: the shipped fixtures, a door whose drop file
// lives in a temporary directory that is also the current one (so an error
// report's LNTROV.ERR lands there), and line-wise views of line files.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "doorkit/dropfile/drop_files.h"
#include "doorkit/ending_helpers.h"
#include "doorkit/session_over.h"
#include "support/door_fixture.h"

namespace dropfiletest {

inline std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(VELMORATHANE_SOURCE_DIR) + "/tests/fixtures/dropfiles/" + name, std::ios::binary);
  if (!in) ADD_FAILURE() << "missing fixture " << name;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// A line file's lines, split at CR LF; the text after the last CR LF (nothing,
// in a well-formed file) is the last element.
inline std::vector<std::string> CrlfLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t pos = 0;
  for (;;) {
    std::size_t end = bytes.find("\r\n", pos);
    if (end == std::string::npos) {
      lines.push_back(bytes.substr(pos));
      return lines;
    }
    lines.push_back(bytes.substr(pos, end - pos));
    pos = end + 2;
  }
}

inline std::string JoinCrlf(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\r\n";
  return out;
}

// A shipped fixture's lines, without the empty text after its last CR LF.
inline std::vector<std::string> FixtureLines(const std::string& name) {
  std::vector<std::string> lines = CrlfLines(Fixture(name));
  lines.pop_back();
  return lines;
}

// The fixture with its line n (1-based) replaced by text.
inline std::string FixtureWithLine(const std::string& name, std::size_t n, const std::string& text) {
  std::vector<std::string> lines = FixtureLines(name);
  lines.at(n - 1) = text;
  return JoinCrlf(lines);
}

// Line n (1-based) of a CR LF file.
inline std::string LineOf(const std::string& bytes, std::size_t n) {
  std::vector<std::string> lines = CrlfLines(bytes);
  return n >= 1 && n <= lines.size() ? lines[n - 1] : std::string("<no line>");
}

// The error log's contents, empty when nothing was reported.
inline std::string ErrorLog(const endingtest::InTempDirectory& dir) {
  return dir.Exists("LNTROV.ERR") ? dir.dir().Read("LNTROV.ERR") : std::string();
}

class DropFileTest : public ::testing::Test {
 protected:
  // Writes the bytes as name in the directory and points the session at it.
  std::string Place(const std::string& name, const std::string& bytes) {
    std::string path = cwd.dir().Write(name, bytes);
    session.dropFilePath = path;
    return path;
  }
  std::string PathOf(const std::string& name) const { return cwd.dir().File(name); }
  std::string Read(const std::string& name) const { return cwd.dir().Read(name); }

  // Reads the drop file the session points at with the reader its name selects.
  void ReadIt() {
    std::optional<lintrove::DropFileKind> kind = lintrove::DropFileKindForPath(session.dropFilePath);
    ASSERT_TRUE(kind.has_value()) << session.dropFilePath;
    lintrove::ReadDropFile(door, *kind);
  }
  void ReadFrom(const std::string& name, const std::string& bytes) {
    Place(name, bytes);
    ReadIt();
  }

  endingtest::InTempDirectory cwd;
  testsupport::DoorFixture fixture;
  lintrove::Door& door = fixture.door;
  lintrove::DoorSession& session = fixture.session;
};

}  // namespace dropfiletest
