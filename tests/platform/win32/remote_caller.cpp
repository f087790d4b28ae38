#include "remote_caller.h"

#include <chrono>
#include <memory>

namespace win32test {
namespace {

void StartWinsock() {
  static const bool started = [] {
    WSADATA data{};
    return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  (void)started;
}

}  // namespace

std::unique_ptr<RemoteCaller> RemoteCaller::OnSocket(SOCKET s) {
  return std::unique_ptr<RemoteCaller>(new RemoteCaller(s, INVALID_HANDLE_VALUE, INVALID_HANDLE_VALUE));
}

std::unique_ptr<RemoteCaller> RemoteCaller::OnPipes(HANDLE fromDoor, HANDLE toDoor) {
  return std::unique_ptr<RemoteCaller>(new RemoteCaller(INVALID_SOCKET, fromDoor, toDoor));
}

RemoteCaller::RemoteCaller(SOCKET s, HANDLE fromDoor, HANDLE toDoor)
    : socket_(s), fromDoor_(fromDoor), toDoor_(toDoor) {
  screen_.SetTextArea(1, platform::ScreenModel::kRows);
  reader_ = ::CreateThread(
      nullptr, 0,
      [](void* self) -> DWORD {
        static_cast<RemoteCaller*>(self)->Read();
        return 0;
      },
      this, 0, nullptr);
}

RemoteCaller::~RemoteCaller() {
  HangUp();
  // A reader still in its read is woken: the socket closes, a pipe read is cancelled.
  if (socket_ != INVALID_SOCKET) ::closesocket(socket_);
  for (int i = 0; i < 100 && reader_ != nullptr && ::WaitForSingleObject(reader_, 100) == WAIT_TIMEOUT; ++i) {
    ::CancelSynchronousIo(reader_);
  }
  if (reader_ != nullptr) ::CloseHandle(reader_);
  if (fromDoor_ != INVALID_HANDLE_VALUE) ::CloseHandle(fromDoor_);
}

bool RemoteCaller::Chunk(std::string& bytes) {
  char buffer[4096];
  if (socket_ != INVALID_SOCKET) {
    int n = ::recv(socket_, buffer, sizeof buffer, 0);
    if (n <= 0) return false;
    bytes.assign(buffer, static_cast<std::size_t>(n));
    return true;
  }
  DWORD got = 0;
  if (!::ReadFile(fromDoor_, buffer, sizeof buffer, &got, nullptr) || got == 0) return false;
  bytes.assign(buffer, got);
  return true;
}

void RemoteCaller::Read() {
  std::string bytes;
  while (Chunk(bytes)) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::size_t before = received_.size();
    received_ += bytes;
    screen_.Write(bytes);
    if (received_.find("\x1b[6n", before > 3 ? before - 3 : 0) != std::string::npos) {
      const std::string answer = "\x1b[24;1R";
      if (socket_ != INVALID_SOCKET) {
        ::send(socket_, answer.data(), static_cast<int>(answer.size()), 0);
      } else if (toDoor_ != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        ::WriteFile(toDoor_, answer.data(), static_cast<DWORD>(answer.size()), &written, nullptr);
      }
    }
    changed_.notify_all();
  }
  std::lock_guard<std::mutex> lock(mutex_);
  ended_ = true;
  changed_.notify_all();
}

void RemoteCaller::Send(const std::string& bytes) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (socket_ != INVALID_SOCKET) {
    ::send(socket_, bytes.data(), static_cast<int>(bytes.size()), 0);
  } else if (toDoor_ != INVALID_HANDLE_VALUE) {
    DWORD written = 0;
    ::WriteFile(toDoor_, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  }
}

void RemoteCaller::HangUp() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (socket_ != INVALID_SOCKET) {
    ::shutdown(socket_, SD_SEND);
  }
  if (toDoor_ != INVALID_HANDLE_VALUE) {
    ::CloseHandle(toDoor_);
    toDoor_ = INVALID_HANDLE_VALUE;
  }
}

bool RemoteCaller::WaitForScreen(const std::function<bool(const platform::ScreenModel&)>& done, int timeoutMs) {
  std::unique_lock<std::mutex> lock(mutex_);
  return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return done(screen_) || ended_; }) &&
         done(screen_);
}

bool RemoteCaller::WaitForText(const std::string& text, int timeoutMs) {
  return WaitForScreen(
      [&](const platform::ScreenModel& s) {
        for (int row = 1; row <= platform::ScreenModel::kRows; ++row) {
          if (s.RowText(row).find(text) != std::string::npos) return true;
        }
        return false;
      },
      timeoutMs);
}

bool RemoteCaller::WaitForEnd(int timeoutMs) {
  std::unique_lock<std::mutex> lock(mutex_);
  return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return ended_; });
}

std::string RemoteCaller::ScreenText() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::string text;
  for (int row = 1; row <= platform::ScreenModel::kRows; ++row) text += screen_.RowText(row) + "\n";
  return text;
}

std::string RemoteCaller::received() {
  std::lock_guard<std::mutex> lock(mutex_);
  return received_;
}

LoopbackListener::LoopbackListener() {
  StartWinsock();
  socket = ::WSASocketW(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  ::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::listen(socket, 4);
  int length = sizeof address;
  ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
  port = ntohs(address.sin_port);
}

LoopbackListener::~LoopbackListener() { ::closesocket(socket); }

SOCKET LoopbackListener::Accept(int timeoutMs) {
  fd_set ready;
  FD_ZERO(&ready);
  FD_SET(socket, &ready);
  timeval wait{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
  if (::select(0, &ready, nullptr, nullptr, &wait) != 1) return INVALID_SOCKET;
  return ::accept(socket, nullptr, nullptr);
}

LoopbackPair::LoopbackPair() {
  LoopbackListener listener;
  caller = ::WSASocketW(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<u_short>(listener.port));
  ::connect(caller, reinterpret_cast<sockaddr*>(&address), sizeof address);
  bbs = listener.Accept(10000);
}

SOCKET LoopbackPair::TakeCaller() {
  SOCKET s = caller;
  caller = INVALID_SOCKET;
  return s;
}

LoopbackPair::~LoopbackPair() {
  if (bbs != INVALID_SOCKET) ::closesocket(bbs);
  if (caller != INVALID_SOCKET) ::closesocket(caller);
}

}  // namespace win32test
