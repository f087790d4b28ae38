// The caller's line as a stream socket: one the BBS left open for the door (by
// descriptor number), or one the door connects back to the BBS with (TCP
// HOST:PORT or a Unix-socket path). TCP keepalive is switched on so that a peer
// that went silent is found; end of file, ECONNRESET, a hang-up or a failed
// write is a lost carrier (PosixLine's rules). There are no modem lines.
#pragma once

#include <cstdint>
#include <string>

#include "platform/posix/line_backend.h"

namespace platform::posix {

// Whether fd is open and a connected stream socket (not listening, with a peer).
bool IsConnectedStreamSocket(int fd);

class SocketBackend : public LineBackend {
 public:
  // A connect-back keeps trying this long while the BBS sets up its end.
  static constexpr int kConnectTriesMs = 5000;
  static constexpr int kConnectPauseMs = 200;

  ~SocketBackend() override { Close(); }

  bool Open(const LineOpenRequest& request) override;
  void Close() override;
  void Refresh() override {}
  int readFd() const override { return fd_; }
  int writeFd() const override { return fd_; }
  bool CarrierDetected() override { return fd_ >= 0; }
  void SetDtr(bool) override {}
  void DiscardInput() override {}

 private:
  bool Adopt(std::intptr_t handle);
  bool ConnectBack(const LineOpenRequest& request);

  int fd_ = -1;
  bool owned_ = false;  // the door made the socket (a connect-back) and closes it
};

}  // namespace platform::posix
