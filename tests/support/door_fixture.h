// Shared test helpers: a door on the fake platform with a remote ANSI caller or
// a local session preset, the caller's screen rendered from the bytes sent, and
// a temporary directory that removes itself.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "doorkit/door.h"
#include "platform/fake/fake_platform.h"
#include "platform/screen_model.h"

namespace testsupport {

// A fake platform and a door on it. The session starts as the record default;
// call PresetRemoteAnsi() or PresetLocal() (or set fields yourself).
class DoorFixture {
 public:
  DoorFixture();
  DoorFixture(const DoorFixture&) = delete;
  DoorFixture& operator=(const DoorFixture&) = delete;

  // A remote caller with ANSI and colour: ansiMode -1, colourMode -1, localMode 0,
  // localDisplay -1, cursor 1,1, crlf/escChar/spaceChar set, the fake line opened
  // (port 1, the standard handles) and door.serial.open = true. The carrier watch is off.
  // Both presets make rows 1-23 the local text area, as the status lines leave it,
  // and give the caller 60 minutes, with the logon and the door's start now.
  void PresetRemoteAnsi();
  // A local session: localMode -1, ansiMode -1, colourMode -1, localDisplay -1,
  // cursor 1,1, crlf/escChar/spaceChar set; the line stays closed.
  void PresetLocal();

  // Everything the caller got so far, rendered into a fresh screen (text area 1-25).
  platform::ScreenModel CallerScreen() const;
  // The local console's screen.
  platform::ScreenModel& LocalScreen() { return fake.console.screen(); }
  // Bytes sent to the caller since the start or the last TakeSent().
  const std::string& Sent() const { return fake.line.sent(); }
  std::string TakeSent() { return fake.line.TakeSent(); }

  platform::fake::FakePlatform fake;
  lintrove::Door door;
  lintrove::DoorSession& session;
};

// Renders bytes into a fresh 80x25 screen with the text area 1-25.
platform::ScreenModel RenderScreen(const std::string& bytes);

// The attribute the caller's terminal shows for a PC colour pair
// (background * 16 + foreground, +128 for blink).
constexpr std::uint8_t Attr(int foreground, int background = 0, bool blink = false) {
  return static_cast<std::uint8_t>(background * 16 + foreground + (blink ? 128 : 0));
}

// A unique directory under the system's temporary directory, removed (with
// everything in it) when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // path() / name as a string.
  std::string File(const std::string& name) const;
  // Writes bytes into path() / name (replacing it) and returns the full path.
  std::string Write(const std::string& name, const std::string& bytes) const;
  // Reads path() / name whole; throws when it cannot.
  std::string Read(const std::string& name) const;
  // True when path() / name is there under exactly this name: a file system
  // that ignores case finds "DOOR.SYS" as "door.sys", this does not.
  bool HasEntryNamed(const std::string& name) const;

 private:
  std::filesystem::path path_;
};

}  // namespace testsupport
