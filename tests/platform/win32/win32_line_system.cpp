// The line contract's system on Windows: Win32Line, loopback Winsock sockets
// and the Windows waiter.
#include <algorithm>
#include <list>

#include "platform/line_system.h"
#include "platform/fake/fake_platform.h"
#include "platform/win32/win32_line.h"
#include "platform/win32/win32_waiter.h"
#include "remote_caller.h"

namespace linecontract {
namespace {

class SocketPeer : public Peer {
 public:
  explicit SocketPeer(SOCKET s) : socket_(s) {}
  ~SocketPeer() override { Close(); }
  void Send(std::string_view bytes) override {
    ::send(socket_, bytes.data(), static_cast<int>(bytes.size()), 0);
  }
  std::string Receive(std::size_t count, int timeoutMs) override {
    std::string got;
    const ULONGLONG deadline = ::GetTickCount64() + static_cast<ULONGLONG>(timeoutMs);
    while (socket_ != INVALID_SOCKET && got.size() < count) {
      const ULONGLONG now = ::GetTickCount64();
      const long left = now >= deadline ? 0 : static_cast<long>(deadline - now);
      if (!Readable(left)) break;
      char buffer[4096];
      const int n = ::recv(socket_, buffer, static_cast<int>(std::min(sizeof buffer, count - got.size())), 0);
      if (n <= 0) break;
      got.append(buffer, static_cast<std::size_t>(n));
    }
    return got;
  }
  bool SeesEnd(int timeoutMs) override {
    const ULONGLONG deadline = ::GetTickCount64() + static_cast<ULONGLONG>(timeoutMs);
    while (socket_ != INVALID_SOCKET && ::GetTickCount64() < deadline) {
      if (!Readable(50)) continue;
      char buffer[4096];
      if (::recv(socket_, buffer, sizeof buffer, 0) <= 0) return true;
    }
    return false;
  }
  void Close() override {
    if (socket_ != INVALID_SOCKET) ::closesocket(socket_);
    socket_ = INVALID_SOCKET;
  }

 private:
  bool Readable(long ms) {
    fd_set ready;
    FD_ZERO(&ready);
    FD_SET(socket_, &ready);
    timeval wait{ms / 1000, (ms % 1000) * 1000};
    return ::select(0, &ready, nullptr, nullptr, &wait) == 1;
  }

  SOCKET socket_;
};

class TcpListener : public Listener {
 public:
  int port() const override { return listener_.port; }
  std::unique_ptr<Peer> Accept(int timeoutMs) override {
    SOCKET s = listener_.Accept(timeoutMs);
    return s != INVALID_SOCKET ? std::make_unique<SocketPeer>(s) : nullptr;
  }

 private:
  win32test::LoopbackListener listener_;
};

std::intptr_t AsHandle(SOCKET s) { return static_cast<std::intptr_t>(s); }

class Win32LineSystem : public LineSystem {
 public:
  ~Win32LineSystem() override {
    for (SOCKET s : sockets_) ::closesocket(s);
    for (HANDLE h : handles_) ::CloseHandle(h);
  }
  std::unique_ptr<platform::StreamLine> MakeLine() override {
    return std::make_unique<platform::win32::Win32Line>(environment_);
  }
  SocketPair ConnectedPair() override {
    pairs_.emplace_back();
    win32test::LoopbackPair& pair = pairs_.back();
    if (pair.bbs == INVALID_SOCKET || pair.caller == INVALID_SOCKET) return {};
    return {AsHandle(pair.bbs), std::make_unique<SocketPeer>(pair.TakeCaller())};
  }
  std::unique_ptr<Listener> Listen() override { return std::make_unique<TcpListener>(); }
  std::vector<std::pair<std::string, std::intptr_t>> NotConnectedSockets() override {
    HANDLE file = ::CreateFileA("NUL", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    handles_.push_back(file);
    SOCKET datagram = ::WSASocketW(AF_INET, SOCK_DGRAM, IPPROTO_UDP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
    SOCKET unconnected = ::WSASocketW(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
    sockets_.push_back(datagram);
    sockets_.push_back(unconnected);
    listening_ = std::make_unique<win32test::LoopbackListener>();
    return {{"a file", reinterpret_cast<std::intptr_t>(file)},
            {"a datagram socket", AsHandle(datagram)},
            {"an unconnected socket", AsHandle(unconnected)},
            {"a listening socket", AsHandle(listening_->socket)},
            {"a negative handle", -1}};
  }
  void Wait(platform::StreamLine& line, int ms) override {
    platform::win32::Win32Waiter waiter({static_cast<platform::win32::Win32Line*>(&line)});
    waiter.WaitForInput(ms);
  }
  bool StillOpen(std::intptr_t handle) override {
    int type = 0;
    int length = sizeof type;
    return ::getsockopt(static_cast<SOCKET>(handle), SOL_SOCKET, SO_TYPE, reinterpret_cast<char*>(&type), &length) ==
           0;
  }
  bool KeepAliveOn(std::intptr_t handle) override { return Option(handle, SOL_SOCKET, SO_KEEPALIVE); }
  bool NoDelayOn(std::intptr_t handle) override { return Option(handle, IPPROTO_TCP, TCP_NODELAY); }

 private:
  static bool Option(std::intptr_t handle, int level, int name) {
    DWORD value = 0;
    int length = sizeof value;
    return ::getsockopt(static_cast<SOCKET>(handle), level, name, reinterpret_cast<char*>(&value), &length) == 0 &&
           value != 0;
  }

  platform::fake::FakeEnvironment environment_;
  std::list<win32test::LoopbackPair> pairs_;
  std::vector<SOCKET> sockets_;
  std::vector<HANDLE> handles_;
  std::unique_ptr<win32test::LoopbackListener> listening_;
};

}  // namespace

std::unique_ptr<LineSystem> MakeLineSystem() { return std::make_unique<Win32LineSystem>(); }

}  // namespace linecontract
