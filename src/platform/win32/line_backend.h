// The Windows kinds of caller's line under StreamLine: a socket, the standard
// handles, a serial port. Beside the bytes in and out, each gives the waiter
// the handle that is signalled when it has something to say.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/environment.h"
#include "platform/line_backend.h"
#include "platform/win32/windows_headers.h"

namespace platform::win32 {

class Win32Backend : public LineBackend {
 public:
  // Windows shows no send queue of a socket, pipe or port that could be read
  // without waiting on it, so this is a short fixed wait in which the BBS can
  // take the bytes.
  void Drain(int limitMs) override {
    if (limitMs > 0) ::Sleep(static_cast<DWORD>(limitMs < kUnobservedDrainMs ? limitMs : kUnobservedDrainMs));
  }
  // Signalled when Receive may have something, or the line's state changed.
  virtual HANDLE WaitHandle() = 0;
};

// Whether handle is open and a connected stream socket (not listening, with a peer).
bool IsConnectedStreamSocket(std::intptr_t handle);

// A connected stream socket: inherited from the BBS by handle (left open at the
// end: it is the BBS's), or connected back to the BBS (closed at the end).
std::unique_ptr<Win32Backend> MakeSocketBackend();
// The standard input and output the BBS handed over: pipes or anything else
// ReadFile takes, read on a thread of their own since pipes cannot be waited on.
std::unique_ptr<Win32Backend> MakeStandardHandlesBackend();
// A serial port: port n is \\.\COMn unless VELMORATHANE_PORT<n> names another device.
std::unique_ptr<Win32Backend> MakeSerialBackend(Environment& environment);

}  // namespace platform::win32
