// A caller at the far end of the door's line on Windows: a socket (the BBS's
// end of a loopback connection, or one the door connected back to) or a pair
// of pipes. A thread reads what the door sends into an 80x25 screen model
// (code page 437), answering the door's cursor-position requests as an ANSI
// terminal does; the test waits on the screen with a deadline.
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/screen_model.h"
#include "platform/win32/windows_headers.h"

namespace win32test {

class RemoteCaller {
 public:
  // Reads and writes socket s (closed with the object).
  static std::unique_ptr<RemoteCaller> OnSocket(SOCKET s);
  // Reads from fromDoor and writes to toDoor (both closed with the object).
  static std::unique_ptr<RemoteCaller> OnPipes(HANDLE fromDoor, HANDLE toDoor);
  ~RemoteCaller();
  RemoteCaller(const RemoteCaller&) = delete;
  RemoteCaller& operator=(const RemoteCaller&) = delete;

  void Send(const std::string& bytes);
  // Hangs up: the door's reads see the end.
  void HangUp();
  bool WaitForScreen(const std::function<bool(const platform::ScreenModel&)>& done, int timeoutMs);
  bool WaitForText(const std::string& text, int timeoutMs);
  // True once the door closed its end within timeoutMs.
  bool WaitForEnd(int timeoutMs);
  std::string ScreenText();
  std::string received();

 private:
  RemoteCaller(SOCKET s, HANDLE fromDoor, HANDLE toDoor);
  void Read();
  bool Chunk(std::string& bytes);  // one blocking read; false at the end

  SOCKET socket_;
  HANDLE fromDoor_;
  HANDLE toDoor_;
  std::mutex mutex_;
  std::condition_variable changed_;
  platform::ScreenModel screen_;
  std::string received_;
  bool ended_ = false;
  HANDLE reader_ = nullptr;
};

// A loopback TCP connection: the BBS's end and the caller's end.
struct LoopbackPair {
  LoopbackPair();
  ~LoopbackPair();
  SOCKET bbs = INVALID_SOCKET;     // the accepted end, as a BBS hands it to a door
  SOCKET caller = INVALID_SOCKET;  // the end that connected
  // The caller's end, to be owned by a RemoteCaller.
  SOCKET TakeCaller();
};

// A listening socket on 127.0.0.1 and a port of the system's choice.
struct LoopbackListener {
  LoopbackListener();
  ~LoopbackListener();
  // The next connection within timeoutMs; INVALID_SOCKET when none came.
  SOCKET Accept(int timeoutMs);
  SOCKET socket = INVALID_SOCKET;
  int port = 0;
};

}  // namespace win32test
