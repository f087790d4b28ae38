// The caller's line as a stream socket: one the BBS left open for the door (by
// descriptor number), or one the door connects back to the BBS with (TCP
// HOST:PORT or a Unix-socket path), set up as line_policy.h says. End of file,
// ECONNRESET, a hang-up or a failed write is a lost carrier (StreamLine's
// rules). There are no modem lines.
#pragma once

#include <cstdint>
#include <string>

#include "platform/posix/line_backend.h"

namespace platform::posix {

// Whether fd is open and a connected stream socket (not listening, with a peer).
bool IsConnectedStreamSocket(int fd);

class SocketBackend : public FdBackend {
 public:
  ~SocketBackend() override { Close(); }

  bool Open(const LineOpenRequest& request) override;
  void Close() override;
  int readFd() const override { return fd_; }
  int writeFd() const override { return fd_; }
  bool CarrierDetected() override { return fd_ >= 0; }

 protected:
  bool IsSocket() const override { return true; }

 private:
  bool Adopt(std::intptr_t handle);
  bool ConnectBack(const LineOpenRequest& request);

  int fd_ = -1;
  bool owned_ = false;  // the door made the socket (a connect-back) and closes it
};

}  // namespace platform::posix
