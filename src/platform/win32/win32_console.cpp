#include "platform/win32/win32_console.h"

#include <string>

namespace platform::win32 {
namespace {

#ifndef ENABLE_VIRTUAL_TERMINAL_PROCESSING
constexpr DWORD ENABLE_VIRTUAL_TERMINAL_PROCESSING = 0x0004;
#endif
#ifndef DISABLE_NEWLINE_AUTO_RETURN
constexpr DWORD DISABLE_NEWLINE_AUTO_RETURN = 0x0008;
#endif

constexpr std::string_view kEnterScreen = "\x1b[?1049h\x1b[2J";
constexpr std::string_view kLeaveScreen = "\x1b[0m\x1b[?25h\x1b[?1049l";

void WriteWide(HANDLE h, std::string_view utf8) {
  if (utf8.empty()) return;
  int length = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  if (length <= 0) return;
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), length);
  DWORD written = 0;
  ::WriteConsoleW(h, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
}

}  // namespace

std::unique_ptr<Win32Console> Win32Console::Open() {
  HANDLE input = ::CreateFileA("CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, 0, nullptr);
  HANDLE output = ::CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
  DWORD mode = 0;
  if (input == INVALID_HANDLE_VALUE || output == INVALID_HANDLE_VALUE || !::GetConsoleMode(input, &mode) ||
      !::GetConsoleMode(output, &mode)) {
    if (input != INVALID_HANDLE_VALUE) ::CloseHandle(input);
    if (output != INVALID_HANDLE_VALUE) ::CloseHandle(output);
    return nullptr;
  }
  return std::make_unique<Win32Console>(input, output);
}

Win32Console::Win32Console(HANDLE input, HANDLE output) : input_(input), output_(output) {}

Win32Console::~Win32Console() {
  Leave();
  ::CloseHandle(input_);
  ::CloseHandle(output_);
}

bool Win32Console::Enter() {
  if (entered_) return true;
  if (!::GetConsoleMode(input_, &savedInputMode_) || !::GetConsoleMode(output_, &savedOutputMode_)) return false;
  // Key events one at a time: no line editing, no echo, Ctrl-C read as a key.
  DWORD inputMode = savedInputMode_ & ~static_cast<DWORD>(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_PROCESSED_INPUT |
                                                          ENABLE_MOUSE_INPUT);
  if (!::SetConsoleMode(input_, inputMode)) return false;
  virtualTerminal_ = ::SetConsoleMode(output_, savedOutputMode_ | ENABLE_PROCESSED_OUTPUT |
                                                   ENABLE_VIRTUAL_TERMINAL_PROCESSING | DISABLE_NEWLINE_AUTO_RETURN) != 0;
  entered_ = true;
  restore_.Arm(&Win32Console::RestoreFromSlot, this);
  if (virtualTerminal_) {
    Write(kEnterScreen);
  } else {
    screen_ = ::CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, 0, nullptr, CONSOLE_TEXTMODE_BUFFER, nullptr);
    if (screen_ != INVALID_HANDLE_VALUE) {
      ::SetConsoleScreenBufferSize(screen_, COORD{80, 25});
      ::SetConsoleActiveScreenBuffer(screen_);
    }
  }
  return true;
}

void Win32Console::Restore() {
  if (!entered_) return;
  entered_ = false;
  if (virtualTerminal_) WriteWide(output_, kLeaveScreen);
  if (screen_ != INVALID_HANDLE_VALUE) {
    ::SetConsoleActiveScreenBuffer(output_);
    ::CloseHandle(screen_);
    screen_ = INVALID_HANDLE_VALUE;
  }
  ::SetConsoleMode(output_, savedOutputMode_);
  ::SetConsoleMode(input_, savedInputMode_);
}

void Win32Console::RestoreFromSlot(void* console) { static_cast<Win32Console*>(console)->Restore(); }

void Win32Console::Leave() {
  restore_.Disarm();
  Restore();
}

void Win32Console::Write(std::string_view utf8) { WriteWide(screen(), utf8); }

}  // namespace platform::win32
