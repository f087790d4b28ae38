// Whole runs of the door through RunDoor on the fake platform: a local session
// (the sysop plays at the keyboard), every row the local screen showed, and a
// temporary current directory with SETUP.DAT and a DATA directory.
#pragma once

#include <filesystem>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "app/run_door.h"
#include "game/question_record.h"
#include "platform/fake/fake_platform.h"
#include "platform/local_console.h"
#include "support/door_fixture.h"

namespace apptest {

// Remembers every row the sysop's screen ever showed.
class RecordingMirror : public platform::ConsoleMirror {
 public:
  void Present(const platform::ScreenModel& screen) override {
    for (int row = 1; row <= platform::ScreenModel::kRows; ++row) rows_.insert(screen.RowText(row));
  }
  void Beep() override {}
  bool Showed(const std::string& text) const {
    for (const std::string& row : rows_) {
      if (row.find(text) != std::string::npos) return true;
    }
    return false;
  }

 private:
  std::set<std::string> rows_;
};

// One local run ("LOCAL" on the command line: the sysop plays at the keyboard).
struct LocalRun {
  explicit LocalRun(platform::LocalTime start) { fake.clock.Set(start); }
  int Run() {
    fake.environment.commandTail = "LOCAL";
    fake.console.SetMirror(&mirror);
    const int code = app::RunDoor(fake.platform());
    fake.console.SetMirror(nullptr);
    return code;
  }
  void Key(const std::string& key) { fake.script.Sysop(key); }
  void Line(const std::string& text) {
    for (char c : text) fake.script.Sysop(std::string(1, c));
    fake.script.Sysop("\r");
  }

  platform::fake::FakePlatform fake;
  RecordingMirror mirror;
};

class DoorDirectoryTest : public ::testing::Test {
 protected:
  DoorDirectoryTest() : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir_.path());
    std::filesystem::create_directory(dir_.path() / "DATA");
    dir_.Write("SETUP.DAT", "DATA/\r\n\r\n\r\n\r\n\r\n");
  }
  // Questions 1-500, every one answered "THE ANSWER".
  void WriteQuestions() {
    std::string questions;
    for (int n = 1; n <= 500; ++n) {
      questions += velmorathane::MakeQuestionRecord(n, "QUESTION NUMBER " + std::to_string(n) + "?", "THE ANSWER");
    }
    dir_.Write("DATA/VQQUEST1.DAT", questions);
  }
  ~DoorDirectoryTest() override { std::filesystem::current_path(previous_); }

  testsupport::TempDir dir_;

 private:
  std::filesystem::path previous_;
};

}  // namespace apptest
