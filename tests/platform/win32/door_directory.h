// A door's directory for whole sessions on Windows: SETUP.DAT, a question file
// whose every answer is "THE ANSWER", DOOR.CFG naming the drop file, and the
// drop file itself.
#pragma once

#include <filesystem>
#include <string>

#include "game/question_record.h"
#include "support/door_fixture.h"

namespace win32test {

class DoorDirectory {
 public:
  DoorDirectory(const std::string& dropName, const std::string& dropBytes) {
    std::filesystem::create_directory(dir.path() / "data");
    dir.Write("SETUP.DAT", dir.File("data") + "\\\r\n\r\n\r\n\r\n\r\n");
    std::string questions;
    for (int n = 1; n <= 500; ++n) {
      questions += velmorathane::MakeQuestionRecord(n, "QUESTION NUMBER " + std::to_string(n) + "?", "THE ANSWER");
    }
    dir.Write("data/VQQUEST1.DAT", questions);
    dir.Write("DOOR.CFG", dropName + "\r\nWindows Test BBS\r\nSam\r\nSysop\r\n");
    dir.Write(dropName, dropBytes);
  }
  testsupport::TempDir dir;
};

// DOOR32.SYS as a Windows BBS writes it for a caller on socket `handle`.
inline std::string Door32Sys(std::intptr_t handle, const std::string& bbsId = "Synchronet 3.19b") {
  return "2\r\n" + std::to_string(handle) + "\r\n38400\r\n" + bbsId +
         "\r\n7\r\nRowan Vale\r\nRowan\r\n100\r\n60\r\n1\r\n1\r\n";
}

}  // namespace win32test
