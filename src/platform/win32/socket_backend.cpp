// A caller's line over a stream socket, with Winsock, set up as line_policy.h
// says: the socket is put into non-blocking mode with an event
// (WSAEventSelect) that the waiter waits on.
#include <algorithm>
#include <string>

#include "platform/line_policy.h"
#include "platform/win32/line_backend.h"
#include "platform/win32/win32_errors.h"

#include <mstcpip.h>  // after the Windows headers it needs

namespace platform::win32 {
namespace {

using namespace line_policy;

bool StartWinsock() {
  static const bool started = [] {
    WSADATA data{};
    return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  return started;
}

// Winsock's TCP_KEEPCNT (ws2ipdef.h in the Windows SDK; MinGW's headers lack it).
constexpr int kTcpKeepCountOption = 16;

int LastSocketErrno() { return ErrnoForError(static_cast<std::uint32_t>(::WSAGetLastError())); }

// Keepalive and no delay, as on every system. Windows takes the probe count
// only from Windows 10 on; an older one keeps its own.
void SetUpTcp(SOCKET s) {
  const BOOL on = TRUE;
  ::setsockopt(s, SOL_SOCKET, SO_KEEPALIVE, reinterpret_cast<const char*>(&on), sizeof on);
  tcp_keepalive keepalive{1, kKeepIdleS * 1000u, kKeepIntervalS * 1000u};
  DWORD returned = 0;
  ::WSAIoctl(s, SIO_KEEPALIVE_VALS, &keepalive, sizeof keepalive, nullptr, 0, &returned, nullptr, nullptr);
  const DWORD count = kKeepCount;
  ::setsockopt(s, IPPROTO_TCP, kTcpKeepCountOption, reinterpret_cast<const char*>(&count), sizeof count);
  ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on), sizeof on);
}

class SocketBackend : public Win32Backend {
 public:
  ~SocketBackend() override { Close(); }

  bool Open(const LineOpenRequest& request) override {
    if (!StartWinsock()) {
      failure_ = "Winsock cannot start";
      return false;
    }
    if (request.kind == LineKind::InheritedSocket) {
      if (!IsConnectedStreamSocket(request.handle)) {
        failure_ = "handle " + std::to_string(request.handle) + " is not a connected stream socket";
        return false;
      }
      socket_ = static_cast<SOCKET>(request.handle);
      owned_ = false;
      // A program the sysop's shell starts must not hold the caller's socket.
      ::SetHandleInformation(reinterpret_cast<HANDLE>(socket_), HANDLE_FLAG_INHERIT, 0);
    } else if (request.kind == LineKind::ConnectTcp) {
      if (!Connect(request.host, request.tcpPort)) return false;
      owned_ = true;
    } else {
      failure_ = "Unix-domain sockets are not available to the door on Windows";
      return false;
    }
    SetUpTcp(socket_);
    event_ = ::WSACreateEvent();
    if (event_ == WSA_INVALID_EVENT || ::WSAEventSelect(socket_, event_, FD_READ | FD_WRITE | FD_CLOSE) != 0) {
      failure_ = Failure("the socket cannot be watched", LastSocketErrno());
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
    ::WSAEnumNetworkEvents(socket_, event_, &events);  // resets the event; a recv that leaves data sets it again
    char buffer[kReceiveChunk];
    int n = ::recv(socket_, buffer, sizeof buffer, 0);
    if (n > 0) {
      bytes.append(buffer, static_cast<std::size_t>(n));
      return true;
    }
    if (n == 0) return false;  // the peer closed
    return ::WSAGetLastError() == WSAEWOULDBLOCK;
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
    const std::string service = std::to_string(port);
    const std::string target = host + ":" + service;
    if (int error = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &found); error != 0 || found == nullptr) {
      failure_ = "cannot find the host " + host + ": " + ::gai_strerrorA(error);
      return false;
    }
    const ULONGLONG deadline = ::GetTickCount64() + kConnectTriesMs;
    int error = 0;
    for (;;) {
      bool retry = false;
      for (addrinfo* a = found; a != nullptr; a = a->ai_next) {
        SOCKET s = ::WSASocketW(a->ai_family, a->ai_socktype, a->ai_protocol, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
        if (s == INVALID_SOCKET) {
          error = LastSocketErrno();
          continue;
        }
        if (::connect(s, a->ai_addr, static_cast<int>(a->ai_addrlen)) == 0) {
          ::freeaddrinfo(found);
          socket_ = s;
          return true;
        }
        error = LastSocketErrno();
        retry = retry || WorthAnotherConnectTry(error);
        ::closesocket(s);
      }
      // The BBS may still be setting up its end: nobody listening yet.
      if (!retry || ::GetTickCount64() + kConnectPauseMs >= deadline) break;
      ::Sleep(kConnectPauseMs);
    }
    ::freeaddrinfo(found);
    failure_ = NobodyAnswers(target, error);
    return false;
  }

  SOCKET socket_ = INVALID_SOCKET;
  WSAEVENT event_ = WSA_INVALID_EVENT;
  bool owned_ = false;
};

}  // namespace

bool IsConnectedStreamSocket(std::intptr_t handle) {
  if (!StartWinsock() || handle <= 0) return false;
  const SOCKET s = static_cast<SOCKET>(handle);
  int type = 0;
  int length = sizeof type;
  if (::getsockopt(s, SOL_SOCKET, SO_TYPE, reinterpret_cast<char*>(&type), &length) != 0 || type != SOCK_STREAM) {
    return false;
  }
  BOOL listening = FALSE;
  length = sizeof listening;
  if (::getsockopt(s, SOL_SOCKET, SO_ACCEPTCONN, reinterpret_cast<char*>(&listening), &length) == 0 && listening) {
    return false;
  }
  sockaddr_storage peer{};
  length = sizeof peer;
  return ::getpeername(s, reinterpret_cast<sockaddr*>(&peer), &length) == 0;
}

std::unique_ptr<Win32Backend> MakeSocketBackend() { return std::make_unique<SocketBackend>(); }

}  // namespace platform::win32
