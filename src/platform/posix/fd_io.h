// Reading and writing file descriptors the way the door needs: reads that never
// wait, writes that finish (partial writes and EAGAIN handled), EINTR retried.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <termios.h>

#include "platform/line.h"

namespace platform::posix {

enum class ReadResult { Data, Nothing, Closed };

// Appends what can be read from fd right now (at most maxBytes). Closed means
// end of file, a hang-up or an error: the other side is gone.
ReadResult ReadAvailable(int fd, std::string& out, std::size_t maxBytes = 4096);

// Writes every byte. While the descriptor cannot take more, waits for it in
// slices of at most a second and asks keepWaiting(milliseconds since the last
// byte went out) after each, giving up when it says no. Returns 0 when
// everything was written, else the errno of the failure (EPIPE, EIO, ..., or
// ETIMEDOUT when keepWaiting gave up). A socket's bytes go in one send where
// there is room, pieces of other descriptors in writes of at most 1 KiB.
int WriteAll(int fd, std::string_view bytes, const std::function<bool(std::int64_t stalledMs)>& keepWaiting,
             bool socket = false);

// Waits, at most limitMs, until what was written to fd has left this side:
// a socket's send queue is empty (SIOCOUTQ), a pipe holds nothing unread, a
// terminal's output queue is empty (TIOCOUTQ). A pseudo-terminal shows no
// queue (its bytes are at once the other side's), so there the wait is a
// short fixed time in which the other side can read them. Returns at once
// for anything else.
void DrainOutput(int fd, int limitMs);

// True when poll reports a hang-up or an error on fd.
bool HungUp(int fd);

// cfmakeraw's settings without touching speed or parity: 8-bit bytes as they
// come (no ISTRIP, no CR/NL translation, no echo, no signals, no output
// processing, no XON/XOFF), reads that return at once. eightBit also sets
// eight data bits without parity.
void MakeRaw(termios& t, bool eightBit);

// tcsetattr(TCSANOW), retried on EINTR; 0 or -1 with errno set.
int SetAttributes(int fd, const termios& t);

// The same device (character devices compared by device number).
bool SameDevice(int fdA, int fdB);

}  // namespace platform::posix
