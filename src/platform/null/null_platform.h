// A platform with nobody on it: no caller's line (it never opens), no keys,
// nothing to wait for (a wait is a plain sleep), no shell, no handles to probe;
// the clock is the system's running clock and the environment the process's,
// with the command tail and program path given. For tools that run the door's
// own pieces without a session (the admin tool's doctor and maintenance) and
// for tests of them.
#pragma once

#include <optional>
#include <string>

#include "platform/platform.h"

namespace platform::null {

// The system's wall clock and a steady clock: it runs.
class SystemClock : public Clock {
 public:
  LocalTime Now() override;
  std::int64_t MonotonicMs() override;
};

class NoKeyboard : public Keyboard {
 public:
  std::string ReadKey() override { return {}; }
  void Drain() override {}
};

class NoLine : public Line {
 public:
  bool Open(const LineOpenRequest&) override { return false; }
  void Close() override {}
  void Refresh() override {}
  bool IsOpen() const override { return false; }
  void PurgeInput() override {}
  bool CharsWaiting() override { return false; }
  int ReadChar() override { return -1; }
  bool Send(std::string_view) override { return false; }
  bool CarrierGone() override { return false; }
  void SetDtr(bool) override {}
  void Drain(int) override {}
};

// Nothing can arrive, so a wait is a plain sleep.
class NoWaiter : public Waiter {
 public:
  void WaitForInput(int ms) override { Sleep(ms); }
  void Sleep(int ms) override;
  bool TerminationRequested() override { return false; }
};

class NoLineProbe : public LineProbe {
 public:
  bool IsConnectedStreamSocket(std::intptr_t) override { return false; }
  bool StandardHandlesAreSysopTerminal() override { return false; }
};

class NoShell : public Shell {
 public:
  int RunInteractive(const std::function<void()>&) override { return 0; }
};

// The process's environment variables, with the command tail and program path given.
class ProcessEnvironment : public Environment {
 public:
  ProcessEnvironment(std::string tail, std::string program) : tail_(std::move(tail)), program_(std::move(program)) {}
  int DosMajorVersion() override { return 7; }
  std::string CommandTail() override { return tail_; }
  std::optional<std::string> Get(const std::string& name) override;
  std::string ProgramPath() override { return program_; }

 private:
  std::string tail_;
  std::string program_;
};

// All of it, as one Platform; the console is headless.
class NullPlatform {
 public:
  NullPlatform(std::string tail, std::string program) : environment_(std::move(tail), std::move(program)) {}
  NullPlatform(const NullPlatform&) = delete;
  NullPlatform& operator=(const NullPlatform&) = delete;

  Platform& platform() { return platform_; }
  Environment& environment() { return environment_; }

 private:
  SystemClock clock_;
  LocalConsole console_;
  NoKeyboard keyboard_;
  NoLine line_;
  NoWaiter waiter_;
  NoShell shell_;
  ProcessEnvironment environment_;
  NoLineProbe lineProbe_;
  Platform platform_{clock_, console_, keyboard_, line_, waiter_, shell_, environment_, lineProbe_};
};

}  // namespace platform::null
