// Shared helpers for tests that run the built door as a BBS would: the door
// program of this build, the sample drop files, an installation's files, and
// waits for the screens every session passes through.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "game/question_record.h"
#include "platform/screen_model.h"

namespace testsupport {

// The text's lines, each without its line end (CR LF or LF).
std::vector<std::string> Lines(const std::string& text);

// The lines with the given ones replaced (numbered from 1), each ended by CR LF.
std::string WithLines(const std::string& text, const std::vector<std::pair<int, std::string>>& replaced);

// The file's bytes, whole ("" when it cannot be read).
std::string ReadFileBytes(const std::filesystem::path& path);

// A question file of 500 questions, "QUESTION NUMBER n?", all answered "THE ANSWER".
inline std::string AllTheAnswerQuestions() {
  std::string questions;
  for (int n = 1; n <= 500; ++n) {
    questions += velmorathane::MakeQuestionRecord(n, "QUESTION NUMBER " + std::to_string(n) + "?", "THE ANSWER");
  }
  return questions;
}
// SETUP.DAT naming the data directory, its other lines empty.
std::string SetupDatNaming(const std::string& dataDirectory);
// DOOR.CFG naming the drop file and the BBS, with Sam Sysop its sysop.
std::string DoorCfgFor(const std::string& dropFile, const std::string& bbsName);

class TempDir;
// An installation in dir: SETUP.DAT naming its data folder, and in that folder
// the 500 questions all answered "THE ANSWER".
void WriteInstallation(const TempDir& dir);

// The menu waits for its key, the cursor in the key box.
bool AtMenu(const platform::ScreenModel& s);
// The board asks for the answer to the question, the cursor in the answer field.
bool AtAnswerPrompt(const platform::ScreenModel& s, int question);

// Waits on a caller (a pseudo-terminal or a socket caller) for the menu.
template <typename Caller>
bool WaitForMenu(Caller& caller, int timeoutMs) {
  return caller.WaitForScreen([](const platform::ScreenModel& s) { return AtMenu(s); }, timeoutMs);
}
// Waits on a caller for the answer prompt of the question.
template <typename Caller>
bool WaitForAnswerPrompt(Caller& caller, int question, int timeoutMs) {
  return caller.WaitForScreen([question](const platform::ScreenModel& s) { return AtAnswerPrompt(s, question); },
                              timeoutMs);
}

// The build's directories are known to the test and bench programs (their
// targets define them), not to this support library itself.
#if defined(VELMORATHANE_BINARY_DIR) && defined(VELMORATHANE_SOURCE_DIR)
// The door program of this build.
inline std::string BuiltDoorPath() { return std::string(VELMORATHANE_BINARY_DIR) + "/src/app/velmorathane"; }
// A sample drop file of tests/fixtures/dropfiles, whole.
inline std::string FixtureDropFile(const std::string& name) {
  return ReadFileBytes(std::string(VELMORATHANE_SOURCE_DIR) + "/tests/fixtures/dropfiles/" + name);
}
inline std::string FixtureDoorSys() { return FixtureDropFile("DOOR.SYS"); }
// The sample DOOR.SYS (COM2:, 87 minutes) with the given lines replaced (numbered from 1).
inline std::string FixtureDoorSysWith(const std::vector<std::pair<int, std::string>>& replaced) {
  return WithLines(FixtureDoorSys(), replaced);
}
#endif

}  // namespace testsupport
