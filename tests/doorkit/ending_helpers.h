// Helpers for tests of the ways a run ends: the exit code of a call that must
// end the session, and a working directory of its own for LNTROV.ERR.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "doorkit/session_over.h"
#include "support/door_fixture.h"

namespace endingtest {

// Runs the call and returns the exit code it ended the session with; a call
// that returns instead fails the test.
template <typename Call>
int ExitCodeOf(Call&& call) {
  try {
    call();
  } catch (const lintrove::SessionOver& over) {
    return over.exitCode;
  }
  ADD_FAILURE() << "the call returned instead of ending the session";
  return -1000;
}

// Makes a fresh temporary directory the current one for the test's lifetime,
// since the error log is written to the current directory.
class InTempDirectory {
 public:
  InTempDirectory() : previous_(std::filesystem::current_path()) { std::filesystem::current_path(dir_.path()); }
  ~InTempDirectory() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
  }
  InTempDirectory(const InTempDirectory&) = delete;
  InTempDirectory& operator=(const InTempDirectory&) = delete;

  const testsupport::TempDir& dir() const { return dir_; }
  // Under exactly this name (the case counts even where the file system ignores it).
  bool Exists(const std::string& name) const { return dir_.HasEntryNamed(name); }

 private:
  std::filesystem::path previous_;
  testsupport::TempDir dir_;
};

}  // namespace endingtest
