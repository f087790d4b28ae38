// A caller at the far end of a socket line: the test's end of a socketpair, an
// accepted connection or a connect-back. What the door sends is read into an
// 80x25 screen model (code page 437, or UTF-8 decoded when asked); the door's
// cursor-position requests are answered as an ANSI terminal does. While it
// waits it also reads the door's sysop terminal, so the door never blocks there.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "platform/screen_model.h"
#include "support/pty_process.h"

namespace testsupport {

class StreamCaller {
 public:
  // Takes fd (closed with the object).
  explicit StreamCaller(int fd, bool utf8 = false) : fd_(fd), utf8_(utf8) {}
  ~StreamCaller() { Close(); }
  StreamCaller(const StreamCaller&) = delete;
  StreamCaller& operator=(const StreamCaller&) = delete;

  void SetPartner(PtyTerminal* partner) { partner_ = partner; }
  void Send(const std::string& bytes);
  void Close();
  bool WaitForScreen(const std::function<bool(const platform::ScreenModel&)>& done, int timeoutMs);
  bool WaitForText(const std::string& text, int timeoutMs);
  // True once the door closed its end (end of file) within timeoutMs.
  bool WaitForEnd(int timeoutMs);

  const platform::ScreenModel& screen() const { return screen_; }
  const std::string& output() const { return output_; }
  int fd() const { return fd_; }

 private:
  // Reads once, waiting up to timeoutMs; false at end of file.
  bool Pump(int timeoutMs);
  void Feed(const char* data, std::size_t size);

  int fd_;
  bool utf8_;
  bool ended_ = false;
  PtyTerminal* partner_ = nullptr;
  std::size_t answeredUpTo_ = 0;
  std::string output_;
  std::string pendingUtf8_;
  platform::ScreenModel screen_;
};

// A listening socket the test owns: loopback TCP on a port the system chose,
// or a Unix socket at a path.
class Listener {
 public:
  Listener();
  explicit Listener(const std::string& unixPath);
  ~Listener();
  Listener(const Listener&) = delete;
  Listener& operator=(const Listener&) = delete;
  int fd() const { return fd_; }
  int port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// A connected loopback TCP pair: first the end accepted (close-on-exec), second
// the end that connected (inheritable, for a door to be given).
std::pair<int, int> LoopbackPair();

// Accepts one connection on a listening socket within timeoutMs; -1 otherwise.
int AcceptWithin(int listener, int timeoutMs);

}  // namespace testsupport
