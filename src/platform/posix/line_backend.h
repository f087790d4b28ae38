// The POSIX kinds of caller's line under StreamLine, all over file
// descriptors: the handle the BBS handed over (standard input and output), a
// serial device, and a stream socket (socket_backend.h). FdBackend reads and
// writes their descriptors the same way for all; each kind says how it is
// opened, set up, given back, and what its modem lines say.
#pragma once

#include <string>
#include <string_view>
#include <termios.h>

#include "platform/environment.h"
#include "platform/line.h"
#include "platform/line_backend.h"
#include "platform/posix/signals.h"

namespace platform::posix {

class FdBackend : public LineBackend {
 public:
  virtual int readFd() const = 0;
  virtual int writeFd() const = 0;
  bool Receive(std::string& bytes) override;
  bool Transmit(std::string_view bytes, std::int64_t stallLimitMs) override;
  bool HungUp() override;
  // Waits, at most limitMs, until what was sent has left (fd_io.h's DrainOutput).
  void Drain(int limitMs) override;

 protected:
  // Whether the descriptors are a socket (written with send, not in pieces).
  virtual bool IsSocket() const { return false; }
};

// A terminal's settings held for the session and put back on Close and on
// every way out.
class HeldSettings {
 public:
  // Saves fd's settings and applies changed, then reads them back; false when
  // fd is no terminal, or the settings were refused or did not all hold
  // (failure() says which).
  bool Apply(int fd, const termios& changed);
  const std::string& failure() const { return failure_; }
  bool Save(int fd);
  const termios& saved() const { return saved_; }
  // Applies the settings again (a refresh).
  void Reapply();
  // Puts back `restoreTo` (default: what was saved).
  void Restore();
  void RestoreTo(const termios& t);
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
  termios saved_{};
  termios applied_{};
  std::string failure_;
  RestoreSlot restore_;
};

// The caller's line is the process's standard input and output, as the BBS
// handed them over. A terminal there is put into raw 8-bit mode for the session.
class StandardHandlesBackend : public FdBackend {
 public:
  bool Open(const LineOpenRequest& request) override;
  void Close() override;
  void Refresh() override;
  int readFd() const override { return open_ ? 0 : -1; }
  int writeFd() const override { return open_ ? 1 : -1; }
  bool CarrierDetected() override { return true; }
  void SetDtr(bool) override {}
  void DiscardInput() override;
  // A terminal on standard input whose erase character is DEL: most callers'
  // Backspace keys send it.
  bool ErasesWithDel() const override { return eraseIsDel_; }

 protected:
  // Standard output may be a socket the BBS handed over as it is.
  bool IsSocket() const override { return outputIsSocket_; }

 private:
  bool outputIsSocket_ = false;
  bool open_ = false;
  bool eraseIsDel_ = false;  // a terminal on standard input erases with DEL
  HeldSettings input_;
  HeldSettings output_;  // only when standard output is a terminal of its own
};

// A serial device: port n is /dev/ttyS<n-1> unless VELMORATHANE_PORT<n> names
// another, or the descriptor the BBS left open (InheritedSerial), which must be
// a terminal device and is left open at the end. Speed, parity and data bits
// stay as the BBS set them; DTR and RTS are raised, RTS/CTS and XON/XOFF handshaking switched on, HUPCL cleared so
// closing never hangs up. Carrier comes from DCD; where the modem lines cannot
// be read (a pseudo-terminal), the carrier counts as present.
class SerialBackend : public FdBackend {
 public:
  explicit SerialBackend(Environment& environment) : environment_(environment) {}
  ~SerialBackend() override { Close(); }

  // The device a port means.
  static std::string DevicePath(int port, Environment& environment);

  bool Open(const LineOpenRequest& request) override;
  void Close() override;
  void Refresh() override;
  int readFd() const override { return fd_; }
  int writeFd() const override { return fd_; }
  bool CarrierDetected() override;
  void SetDtr(bool on) override;
  void DiscardInput() override;
  int CarrierCheckMs() const override { return fd_ >= 0 && modemLines_ ? kCarrierCheckMs : -1; }
  bool modemLinesAvailable() const { return modemLines_; }

  // DCD is read once a second while the door waits.
  static constexpr int kCarrierCheckMs = 1000;

 private:
  void RaiseModemLines();
  // Sets fd up as the line (name for messages); closes it on failure when owned.
  bool Take(int fd, const std::string& name, bool owned);

  Environment& environment_;
  int fd_ = -1;
  bool owned_ = true;
  bool modemLines_ = true;
  bool dtrWanted_ = true;  // a refresh raises DTR only while the kit wants it up
  termios settings_{};
  HeldSettings held_;
};

}  // namespace platform::posix
