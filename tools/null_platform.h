// A platform with nobody on it, for the admin tool's commands that run the
// door's own code without a caller (the doctor, maintenance): the real clock
// and environment, a local screen nobody sees, no keys, no line, nothing to
// wait for.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "platform/platform.h"

namespace admin {

class SystemClock : public platform::Clock {
 public:
  platform::LocalTime Now() override;
  std::int64_t MonotonicMs() override;
};
class NoKeyboard : public platform::Keyboard {
 public:
  std::string ReadKey() override { return {}; }
  void Drain() override {}
};
class NoLine : public platform::Line {
 public:
  bool Open(const platform::LineOpenRequest&) override { return false; }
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
class NoWaiter : public platform::Waiter {
 public:
  void WaitForInput(int ms) override { Sleep(ms); }
  void Sleep(int ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
  bool TerminationRequested() override { return false; }
};
// No caller's handles are there to probe.
class NoHandles : public platform::LineProbe {
 public:
  bool IsConnectedStreamSocket(std::intptr_t) override { return false; }
  bool StandardHandlesAreSysopTerminal() override { return false; }
};
class NoShell : public platform::Shell {
 public:
  int RunInteractive(const std::function<void()>&) override { return 0; }
};
// The process's environment variables, with the command tail and program given.
class ProcessEnvironment : public platform::Environment {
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

class NullPlatform {
 public:
  NullPlatform(std::string commandTail, std::string programPath)
      : environment_(std::move(commandTail), std::move(programPath)) {}
  NullPlatform(const NullPlatform&) = delete;
  NullPlatform& operator=(const NullPlatform&) = delete;

  platform::Platform& platform() { return platform_; }
  platform::Environment& environment() { return environment_; }

 private:
  SystemClock clock_;
  platform::LocalConsole console_;
  NoKeyboard keyboard_;
  NoLine line_;
  NoWaiter waiter_;
  NoShell shell_;
  ProcessEnvironment environment_;
  NoHandles handles_;
  platform::Platform platform_{clock_, console_, keyboard_, line_, waiter_, shell_, environment_, handles_};
};

}  // namespace admin
