// A caller's line over a stream socket, with Winsock: the socket is put into
// non-blocking mode with an event (WSAEventSelect) that the waiter waits on.
#include <algorithm>
#include <string>

#include "platform/win32/line_backend.h"

#include <mstcpip.h>  // after the Windows headers it needs

namespace platform::win32 {
namespace {

// A peer that connects back may still be setting up its listener.
constexpr DWORD kConnectTriesMs = 5000;
constexpr DWORD kConnectRetryMs = 200;

bool StartWinsock() {
  static const bool started = [] {
    WSADATA data{};
    return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  return started;
}

class SocketBackend : public LineBackend {
 public:
  ~SocketBackend() override { Close(); }

  bool Open(const LineOpenRequest& request) override {
    if (!StartWinsock()) {
      failure_ = "Winsock cannot start";
      return false;
    }
    if (request.kind == LineKind::InheritedSocket) {
      socket_ = static_cast<SOCKET>(request.handle);
      int type = 0;
      int length = sizeof type;
      if (::getsockopt(socket_, SOL_SOCKET, SO_TYPE, reinterpret_cast<char*>(&type), &length) != 0 ||
          type != SOCK_STREAM) {
        failure_ = "handle " + std::to_string(request.handle) + " is not a stream socket";
        socket_ = INVALID_SOCKET;
        return false;
      }
      owned_ = false;
    } else if (request.kind == LineKind::ConnectTcp) {
      if (!Connect(request.host, request.tcpPort)) return false;
      owned_ = true;
    } else {
      failure_ = "Unix-domain sockets are not available to the door on Windows";
      return false;
    }
    // A peer that vanishes without a word (a dropped network) is noticed.
    BOOL on = TRUE;
    ::setsockopt(socket_, SOL_SOCKET, SO_KEEPALIVE, reinterpret_cast<const char*>(&on), sizeof on);
    tcp_keepalive keepalive{1, 60000, 5000};
    DWORD returned = 0;
    ::WSAIoctl(socket_, SIO_KEEPALIVE_VALS, &keepalive, sizeof keepalive, nullptr, 0, &returned, nullptr, nullptr);
    event_ = ::WSACreateEvent();
    if (event_ == WSA_INVALID_EVENT || ::WSAEventSelect(socket_, event_, FD_READ | FD_WRITE | FD_CLOSE) != 0) {
      failure_ = "the socket cannot be watched";
      Close();
      return false;
    }
    return true;
  }

  void Close() override {
    if (socket_ != INVALID_SOCKET) {
      ::WSAEventSelect(socket_, nullptr, 0);
      if (owned_) {
        ::closesocket(socket_);
      } else {
        // The BBS's socket goes back to it as it was: blocking, and open.
        u_long blocking = 0;
        ::ioctlsocket(socket_, FIONBIO, &blocking);
      }
      socket_ = INVALID_SOCKET;
    }
    if (event_ != WSA_INVALID_EVENT) {
      ::WSACloseEvent(event_);
      event_ = WSA_INVALID_EVENT;
    }
  }

  bool Receive(std::string& bytes) override {
    if (socket_ == INVALID_SOCKET) return false;
    WSANETWORKEVENTS events{};
    ::WSAEnumNetworkEvents(socket_, event_, &events);  // resets the event
    char buffer[4096];
    for (;;) {
      int n = ::recv(socket_, buffer, sizeof buffer, 0);
      if (n > 0) {
        bytes.append(buffer, static_cast<std::size_t>(n));
        continue;
      }
      if (n == 0) return false;  // the peer closed
      return ::WSAGetLastError() == WSAEWOULDBLOCK;
    }
  }

  bool Transmit(std::string_view bytes, std::int64_t stallLimitMs) override {
    if (socket_ == INVALID_SOCKET) return false;
    std::size_t sent = 0;
    ULONGLONG lastProgress = ::GetTickCount64();
    while (sent < bytes.size()) {
      int chunk = static_cast<int>(std::min<std::size_t>(bytes.size() - sent, 65536));
      int n = ::send(socket_, bytes.data() + sent, chunk, 0);
      if (n > 0) {
        sent += static_cast<std::size_t>(n);
        lastProgress = ::GetTickCount64();
        continue;
      }
      if (::WSAGetLastError() != WSAEWOULDBLOCK) return false;
      std::int64_t left = stallLimitMs - static_cast<std::int64_t>(::GetTickCount64() - lastProgress);
      if (left <= 0) return false;
      // Wakes on room to write (FD_WRITE), and on input or a close too; the
      // next receive takes those in. The event is left set so the waiter sees them.
      ::WaitForSingleObject(event_, static_cast<DWORD>(std::min<std::int64_t>(left, 1000)));
      WSANETWORKEVENTS events{};
      ::WSAEnumNetworkEvents(socket_, event_, &events);
      if ((events.lNetworkEvents & (FD_READ | FD_CLOSE)) != 0) ::WSASetEvent(event_);
      if ((events.lNetworkEvents & FD_CLOSE) != 0) return false;  // what is left cannot be delivered
    }
    return true;
  }

  HANDLE WaitHandle() override { return event_; }

 private:
  bool Connect(const std::string& host, int port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    addrinfo* found = nullptr;
    std::string service = std::to_string(port);
    if (::getaddrinfo(host.c_str(), service.c_str(), &hints, &found) != 0 || found == nullptr) {
      failure_ = "cannot find " + host;
      return false;
    }
    const ULONGLONG deadline = ::GetTickCount64() + kConnectTriesMs;
    for (;;) {
      for (addrinfo* a = found; a != nullptr; a = a->ai_next) {
        SOCKET s = ::WSASocketW(a->ai_family, a->ai_socktype, a->ai_protocol, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
        if (s == INVALID_SOCKET) continue;
        if (::connect(s, a->ai_addr, static_cast<int>(a->ai_addrlen)) == 0) {
          ::freeaddrinfo(found);
          socket_ = s;
          return true;
        }
        ::closesocket(s);
      }
      if (::GetTickCount64() >= deadline) break;
      ::Sleep(kConnectRetryMs);
    }
    ::freeaddrinfo(found);
    failure_ = "nobody answers at " + host + ":" + service;
    return false;
  }

  SOCKET socket_ = INVALID_SOCKET;
  WSAEVENT event_ = WSA_INVALID_EVENT;
  bool owned_ = false;
};

}  // namespace

std::unique_ptr<LineBackend> MakeSocketBackend() { return std::make_unique<SocketBackend>(); }

}  // namespace platform::win32
