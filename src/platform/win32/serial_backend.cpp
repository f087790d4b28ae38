// A serial port on Windows, opened by number (\\.\COMn) with overlapped I/O,
// or the handle of one the BBS left open (left open at the end: it is the
// BBS's), which must be a comm device opened for overlapped I/O.
// Speed, parity and data bits stay as the BBS set them; DTR is raised and
// RTS/CTS and XON/XOFF handshaking switched on, and the settings are read back
// to see that they held. The carrier is the modem's RLSD (DCD). The
// waiter waits on a WaitCommEvent for received bytes and RLSD changes.
#include <algorithm>
#include <string>

#include "platform/line_policy.h"
#include "platform/win32/line_backend.h"
#include "platform/win32/win32_errors.h"

#include <winternl.h>

namespace platform::win32 {
namespace {

// FILE_MODE_INFORMATION's flags: the handle was opened without FILE_FLAG_OVERLAPPED.
constexpr ULONG kSynchronousIo = 0x00000010 | 0x00000020;

// Whether handle was opened for overlapped I/O. A synchronous one would block
// the waiter inside WaitCommEvent until the caller types.
bool OpenedForOverlappedIo(HANDLE handle) {
  IO_STATUS_BLOCK status{};
  ULONG mode = 0;
  if (::NtQueryInformationFile(handle, &status, &mode, sizeof mode, FileModeInformation) < 0) return false;
  return (mode & kSynchronousIo) == 0;
}

int LastErrno() { return ErrnoForError(::GetLastError()); }

// What SetCommState must have taken for the line to run as the door needs.
bool SettingsHeld(const DCB& wanted, const DCB& held) {
  return wanted.BaudRate == held.BaudRate && wanted.ByteSize == held.ByteSize && wanted.Parity == held.Parity &&
         wanted.StopBits == held.StopBits && wanted.fBinary == held.fBinary &&
         wanted.fDtrControl == held.fDtrControl && wanted.fRtsControl == held.fRtsControl &&
         wanted.fOutxCtsFlow == held.fOutxCtsFlow && wanted.fOutX == held.fOutX && wanted.fInX == held.fInX;
}

class SerialBackend : public Win32Backend {
 public:
  explicit SerialBackend(Environment& environment) : environment_(environment) {}
  ~SerialBackend() override { Close(); }

  bool Open(const LineOpenRequest& request) override {
    if (request.kind == LineKind::InheritedSerial) return Adopt(request.handle);
    std::string device = "\\\\.\\COM" + std::to_string(request.port);
    if (std::optional<std::string> named = environment_.Get("VELMORATHANE_PORT" + std::to_string(request.port));
        named && !named->empty()) {
      device = *named;
    }
    handle_ = ::CreateFileA(device.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                            FILE_FLAG_OVERLAPPED, nullptr);
    if (handle_ == INVALID_HANDLE_VALUE) {
      failure_ = line_policy::Failure(device, LastErrno());
      return false;
    }
    owned_ = true;
    return SetUp(device);
  }

  // The BBS's handle: a comm device (a character device whose comm state can
  // be read) opened for overlapped I/O; nothing is done to anything else.
  bool Adopt(std::intptr_t value) {
    const std::string name = "handle " + std::to_string(value);
    HANDLE handle = reinterpret_cast<HANDLE>(value);
    DCB probe{};
    probe.DCBlength = sizeof probe;
    if (value <= 0 || ::GetFileType(handle) != FILE_TYPE_CHAR || !::GetCommState(handle, &probe)) {
      failure_ = name + " is not a serial port";
      return false;
    }
    if (!OpenedForOverlappedIo(handle)) {
      failure_ = name + " is a serial port opened without overlapped I/O, which the door cannot wait on";
      return false;
    }
    handle_ = handle;
    owned_ = false;
    // A program the sysop's shell starts must not hold the caller's line.
    ::SetHandleInformation(handle_, HANDLE_FLAG_INHERIT, 0);
    return SetUp(name);
  }

  bool SetUp(const std::string& name) {
    saved_.DCBlength = sizeof saved_;
    if (!::GetCommState(handle_, &saved_)) {
      failure_ = name + " is not a serial port";
      Close();
      return false;
    }
    haveSaved_ = true;
    if (std::string why = Apply(); !why.empty()) {
      failure_ = name + ": " + why;
      Close();
      return false;
    }
    wait_.hEvent = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    io_.hEvent = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    return true;
  }

  void Refresh() override {
    if (handle_ != INVALID_HANDLE_VALUE) Apply();
  }

  // Sets the line up and reads the settings back; empty when they all held,
  // else why not.
  std::string Apply() {
    DCB dcb = saved_;
    dcb.fBinary = TRUE;
    dcb.fDtrControl = dtrWanted_ ? DTR_CONTROL_ENABLE : DTR_CONTROL_DISABLE;
    dcb.fRtsControl = RTS_CONTROL_HANDSHAKE;
    dcb.fOutxCtsFlow = TRUE;
    dcb.fOutxDsrFlow = FALSE;
    dcb.fDsrSensitivity = FALSE;
    dcb.fAbortOnError = FALSE;
    dcb.fOutX = TRUE;
    dcb.fInX = TRUE;
    dcb.XonChar = 0x11;
    dcb.XoffChar = 0x13;
    if (dcb.XonLim == 0) dcb.XonLim = kXonLimit;
    if (dcb.XoffLim == 0) dcb.XoffLim = kXoffLimit;
    if (!::SetCommState(handle_, &dcb)) return "its settings were refused: " + line_policy::Reason(LastErrno());
    DCB held{};
    held.DCBlength = sizeof held;
    if (!::GetCommState(handle_, &held)) return "its settings cannot be read back: " + line_policy::Reason(LastErrno());
    if (!SettingsHeld(dcb, held)) return "it did not take all of its settings";
    // Reads return at once with what is there.
    COMMTIMEOUTS timeouts{MAXDWORD, 0, 0, 0, 0};
    ::SetCommTimeouts(handle_, &timeouts);
    ::SetCommMask(handle_, EV_RXCHAR | EV_RLSD);
    return {};
  }

  void Close() override {
    if (handle_ != INVALID_HANDLE_VALUE) {
      ::SetCommMask(handle_, 0);  // ends a pending WaitCommEvent
      if (waiting_) {
        DWORD ignored = 0;
        ::GetOverlappedResult(handle_, &wait_, &ignored, TRUE);
        waiting_ = false;
      }
      if (haveSaved_) ::SetCommState(handle_, &saved_);
      haveSaved_ = false;
      if (owned_) ::CloseHandle(handle_);
      handle_ = INVALID_HANDLE_VALUE;
    }
    for (HANDLE* event : {&wait_.hEvent, &io_.hEvent}) {
      if (*event != nullptr) ::CloseHandle(*event);
      *event = nullptr;
    }
  }

  bool Receive(std::string& bytes) override {
    if (handle_ == INVALID_HANDLE_VALUE) return false;
    char buffer[kReceiveChunk];
    DWORD got = 0;
    if (!::ReadFile(handle_, buffer, sizeof buffer, &got, &io_)) {
      if (::GetLastError() != ERROR_IO_PENDING || !::GetOverlappedResult(handle_, &io_, &got, TRUE)) return false;
    }
    bytes.append(buffer, got);
    return true;
  }

  void DiscardInput() override {
    if (handle_ != INVALID_HANDLE_VALUE) ::PurgeComm(handle_, PURGE_RXCLEAR);
  }

  bool Transmit(std::string_view bytes, std::int64_t stallLimitMs) override {
    if (handle_ == INVALID_HANDLE_VALUE) return false;
    std::size_t sent = 0;
    while (sent < bytes.size()) {
      DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - sent, 65536));
      DWORD written = 0;
      if (!::WriteFile(handle_, bytes.data() + sent, chunk, &written, &io_)) {
        if (::GetLastError() != ERROR_IO_PENDING) return false;
        // A write held back by flow control for the whole stall limit finds the line dead.
        if (::WaitForSingleObject(io_.hEvent, static_cast<DWORD>(stallLimitMs)) != WAIT_OBJECT_0) {
          ::CancelIo(handle_);
          ::GetOverlappedResult(handle_, &io_, &written, TRUE);
          return false;
        }
        if (!::GetOverlappedResult(handle_, &io_, &written, FALSE)) return false;
      }
      sent += written;
    }
    return true;
  }

  bool CarrierDetected() override {
    DWORD status = 0;
    if (handle_ == INVALID_HANDLE_VALUE || !::GetCommModemStatus(handle_, &status)) return true;
    return (status & MS_RLSD_ON) != 0;
  }

  void SetDtr(bool on) override {
    dtrWanted_ = on;
    if (handle_ != INVALID_HANDLE_VALUE) ::EscapeCommFunction(handle_, on ? SETDTR : CLRDTR);
  }

  HANDLE WaitHandle() override {
    if (handle_ == INVALID_HANDLE_VALUE) return nullptr;
    if (waiting_) {
      DWORD ignored = 0;
      if (!::GetOverlappedResult(handle_, &wait_, &ignored, FALSE)) return wait_.hEvent;  // still waiting
      waiting_ = false;
    }
    ::ResetEvent(wait_.hEvent);
    mask_ = 0;
    if (::WaitCommEvent(handle_, &mask_, &wait_)) {
      ::SetEvent(wait_.hEvent);  // an event is there already
    } else if (::GetLastError() == ERROR_IO_PENDING) {
      waiting_ = true;
    }
    return wait_.hEvent;
  }

 private:
  // Where the driver sends XON and XOFF, in bytes of its input buffer, when
  // the BBS left none.
  static constexpr WORD kXonLimit = 2048;
  static constexpr WORD kXoffLimit = 512;

  Environment& environment_;
  HANDLE handle_ = INVALID_HANDLE_VALUE;
  bool owned_ = true;  // opened here; an adopted handle is the BBS's
  DCB saved_{};
  bool haveSaved_ = false;
  bool dtrWanted_ = true;
  OVERLAPPED wait_{};
  OVERLAPPED io_{};
  DWORD mask_ = 0;
  bool waiting_ = false;
};

}  // namespace

std::unique_ptr<Win32Backend> MakeSerialBackend(Environment& environment) {
  return std::make_unique<SerialBackend>(environment);
}

}  // namespace platform::win32
