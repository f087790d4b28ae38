// How a caller's line is set up, decided once for every system: socket
// keepalive and delay, the connect-back's patience, the stall limit, serial
// flow control, and how an open failure is worded.
#pragma once

#include <cstdint>
#include <string>

namespace platform::line_policy {

// A send that gets nothing out for this long finds the line dead (a caller who
// sent XOFF and hung up, a stuck pseudo-terminal, a BBS that stopped reading).
constexpr std::int64_t kStallLimitMs = 60000;

// TCP keepalive: the first probe after 30 s of silence, then every 5 s; three
// unanswered probes end the connection, so a peer that vanished is found.
constexpr int kKeepIdleS = 30;
constexpr int kKeepIntervalS = 5;
constexpr int kKeepCount = 3;
// TCP_NODELAY is set on every TCP line: a key's echo and a gathered screen
// update leave at once, never held back for an acknowledgement.

// A connect-back keeps trying this long while the BBS sets up its end, with
// this pause between tries.
constexpr int kConnectTriesMs = 5000;
constexpr int kConnectPauseMs = 200;
// Whether a failed connect (errno value) is worth another try: only while
// nobody listens yet (refused, or the socket file not there yet). Anything
// else (no route, a bad address) fails at once.
bool WorthAnotherConnectTry(int errnoValue);

// Serial lines run with RTS/CTS and XON/XOFF handshaking both, keep the speed,
// parity and data bits the BBS set, and are read back after setting.

// The system's reason for errnoValue, worded the same on every system.
std::string Reason(int errnoValue);
// "<target>: <reason>" for an open failure, the reason as the system words errnoValue.
std::string Failure(const std::string& target, int errnoValue);
// "nobody answers at <target>: <reason>" for a connect-back that found no one.
std::string NobodyAnswers(const std::string& target, int errnoValue);

}  // namespace platform::line_policy
