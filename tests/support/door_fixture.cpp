// Shared test helpers: the door fixture, the caller's screen and temporary directories.
#include "support/door_fixture.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace testsupport {
namespace {

// As the running door has it once the status lines are drawn: rows 1-23 take
// the session's text.
void SetLocalTextArea(platform::fake::FakePlatform& fake) { fake.console.SetTextArea(1, 23); }

// A caller with an hour left, who logged on and entered the door just now.
void SetTime(platform::fake::FakePlatform& fake, lintrove::DoorSession& s) {
  const platform::LocalTime now = fake.clock.Now();
  const auto minute = static_cast<std::int16_t>(now.hour * 60 + now.minute);
  s.minutesLeftAtStart = 60;
  s.minutesLeft = 60;
  s.doorStartMinute = minute;
  s.logonMinute = minute;
  s.lastActivity = platform::SecondsOfDay(now);
}

void SetFixedTexts(lintrove::DoorSession& s) {
  s.crlf = "\r\n";
  s.escChar = std::string(1, '\x1b');
  s.spaceChar = " ";
  s.cursorRow = 1;
  s.cursorCol = 1;
}

}  // namespace

DoorFixture::DoorFixture() : door(fake.platform()), session(door.session) {}

void DoorFixture::PresetRemoteAnsi() {
  SetFixedTexts(session);
  SetLocalTextArea(fake);
  SetTime(fake, session);
  session.ansiMode = lintrove::kTrue;
  session.colourMode = lintrove::kTrue;
  session.localMode = 0;
  session.localDisplay = lintrove::kTrue;
  session.comPort = 1;
  fake.line.Open(platform::RequestFor(platform::LineKind::StandardHandles, 1));
  door.serial.open = true;
}

void DoorFixture::PresetLocal() {
  SetFixedTexts(session);
  SetLocalTextArea(fake);
  SetTime(fake, session);
  session.ansiMode = lintrove::kTrue;
  session.colourMode = lintrove::kTrue;
  session.localMode = lintrove::kTrue;
  session.localDisplay = lintrove::kTrue;
  session.comPort = 0;
}

platform::ScreenModel DoorFixture::CallerScreen() const { return RenderScreen(fake.line.sent()); }

platform::ScreenModel RenderScreen(const std::string& bytes) {
  platform::ScreenModel screen;
  screen.SetTextArea(1, 25);
  screen.Write(bytes);
  return screen;
}

TempDir::TempDir() {
  static std::atomic<unsigned> counter{0};
  const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::ostringstream name;
    name << "velmorathane-test-" << ::getpid() << "-" << stamp << "-" << counter++;
    std::filesystem::path candidate = std::filesystem::temp_directory_path() / name.str();
    std::error_code ec;
    if (std::filesystem::create_directory(candidate, ec)) {
      path_ = candidate;
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary directory");
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

// In the system's own separators (on Windows a "/" in name becomes a backslash).
std::string TempDir::File(const std::string& name) const { return (path_ / name).make_preferred().string(); }

std::string TempDir::Write(const std::string& name, const std::string& bytes) const {
  std::string full = File(name);
  std::ofstream out(full, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + full);
  return full;
}

bool TempDir::HasEntryNamed(const std::string& name) const {
  const std::filesystem::path full = path_ / name;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(full.parent_path(), ec)) {
    if (entry.path().filename() == full.filename()) return true;
  }
  return false;
}

std::string TempDir::Read(const std::string& name) const {
  std::string full = File(name);
  std::ifstream in(full, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + full);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

}  // namespace testsupport
