// The kit's serial-line operations over the platform's Line, and the
// carrier-loss event: a check or a send that finds the carrier gone raises it,
// and it is acted upon between steps (ServiceCarrierEvent), never in the middle
// of one.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "doorkit/door.h"

namespace lintrove {

constexpr std::int16_t kFossilPresent = 0x1954;

// fossil 1: the caller's line as the line choice found it (door.serial.callerLine:
// the standard handles, a socket or a serial port); status receives 0x1954 when it is usable.
// fossil 0: the serial device for port; status carries the IRQ in.
// Port 0 leaves the line closed. dataBits, parity and speed 0 keep the line's settings.
void SerialOpen(Door& door, std::int16_t port, std::int16_t& status, std::int16_t dataBits, std::int16_t parity,
                std::int32_t speed, std::int16_t handshake, std::int16_t fossil);
void SerialClose(Door& door);
// Before the line is given back: waits, at most limitMs, until what was sent
// has left, so that a BBS that stops reading as soon as the door ends still
// gets the farewell. A line whose carrier is gone does not wait.
void SerialDrain(Door& door, int limitMs);
// Re-applies the line's settings without closing it (the caller stays connected).
void SerialRefresh(Door& door);
void SerialPurgeInput(Door& door);
std::int16_t SerialCharsWaiting(Door& door);
// The next received character, 0 when none is waiting.
std::int16_t SerialReadChar(Door& door);
void SerialSendText(Door& door, std::string_view text);
std::int16_t SerialCarrierGone(Door& door);
void SerialSetDtr(Door& door, std::int16_t on);

// The carrier-loss event.
void SetCarrierLossHandler(Door& door, std::function<void()> handler);
void SetCarrierWatch(Door& door, bool on);
// Runs the handler when the event was raised while the watch is on.
void ServiceCarrierEvent(Door& door);

}  // namespace lintrove
