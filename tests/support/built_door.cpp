#include "support/built_door.h"

#include <fstream>
#include <sstream>

#include "support/door_fixture.h"

namespace testsupport {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::string WithLines(const std::string& text, const std::vector<std::pair<int, std::string>>& replaced) {
  std::vector<std::string> lines = Lines(text);
  for (const auto& [number, line] : replaced) lines.at(static_cast<std::size_t>(number - 1)) = line;
  std::string out;
  for (const std::string& line : lines) out += line + "\r\n";
  return out;
}

std::string ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::string SetupDatNaming(const std::string& dataDirectory) { return dataDirectory + "/\r\n\r\n\r\n\r\n\r\n"; }

std::string DoorCfgFor(const std::string& dropFile, const std::string& bbsName) {
  return dropFile + "\r\n" + bbsName + "\r\nSam\r\nSysop\r\n";
}

void WriteInstallation(const TempDir& dir) {
  std::filesystem::create_directories(dir.path() / "data");
  dir.Write("SETUP.DAT", SetupDatNaming(dir.File("data")));
  dir.Write("data/VQQUEST1.DAT", AllTheAnswerQuestions());
}

bool AtMenu(const platform::ScreenModel& s) {
  return s.RowText(17).find("Make your selection: [ ]") != std::string::npos && s.cursorRow() == 17 &&
         s.cursorCol() == 51;
}

bool AtAnswerPrompt(const platform::ScreenModel& s, int question) {
  return s.RowText(4).find("Question: " + std::to_string(question) + " ") != std::string::npos &&
         s.RowText(18).find("Answer this correctly") != std::string::npos && s.cursorRow() == 12 &&
         s.cursorCol() == 17;
}

}  // namespace testsupport
