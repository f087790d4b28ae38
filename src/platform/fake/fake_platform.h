// Every fake in one place: a test builds a FakePlatform, scripts the input and
// hands platform() to the door.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/fake/fake_clock.h"
#include "platform/fake/fake_input.h"
#include "platform/platform.h"

namespace platform::fake {

class FakeShell : public Shell {
 public:
  using Shell::RunInteractive;
  // onRun is the sysop's time in the shell; the door's watch runs after it,
  // then afterWatch, still inside the shell.
  int RunInteractive(const std::function<void()>& watch) override {
    ++runs;
    if (onRun) onRun();
    watch();
    if (afterWatch) afterWatch();
    return 0;
  }
  int runs = 0;
  std::function<void()> onRun;
  std::function<void()> afterWatch;
};

class FakeEnvironment : public Environment {
 public:
  int DosMajorVersion() override { return dosMajorVersion; }
  std::string CommandTail() override { return commandTail; }
  std::optional<std::string> Get(const std::string& name) override {
    auto it = variables.find(name);
    if (it == variables.end()) return std::nullopt;
    return it->second;
  }
  std::string ProgramPath() override { return programPath; }
  int dosMajorVersion = 7;
  std::string commandTail;
  std::string programPath;
  std::map<std::string, std::string> variables;
};

// Answers the line choice's questions as the test sets them.
class FakeLineProbe : public LineProbe {
 public:
  bool IsConnectedStreamSocket(std::intptr_t handle) override {
    for (std::intptr_t s : connectedSockets) {
      if (s == handle) return true;
    }
    return false;
  }
  bool StandardHandlesAreSysopTerminal() override { return standardHandlesAreSysopTerminal; }
  std::vector<std::intptr_t> connectedSockets;
  bool standardHandlesAreSysopTerminal = true;
};

class FakePlatform {
 public:
  FakePlatform() = default;
  FakePlatform(const FakePlatform&) = delete;
  FakePlatform& operator=(const FakePlatform&) = delete;

  FakeClock clock;
  InputScript script;
  FakeLine line;
  FakeKeyboard keyboard;
  FakeWaiter waiter{clock, script, line, keyboard};
  FakeShell shell;
  FakeEnvironment environment;
  FakeLineProbe lineProbe;
  LocalConsole console;  // headless: tests read its screen model

  Platform& platform() { return bundle_; }

 private:
  Platform bundle_{clock, console, keyboard, line, waiter, shell, environment, lineProbe};
};

}  // namespace platform::fake
