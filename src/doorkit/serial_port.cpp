// The kit's serial-line operations as thin calls on the platform's Line, and
// the carrier-loss event that a check or a send raises when the carrier is gone.
#include "doorkit/serial_port.h"

#include <utility>

namespace lintrove {
namespace {

// A check or a send found the carrier gone: raise the event (once) while the
// watch is on. It is acted upon later, by ServiceCarrierEvent.
bool CarrierLostWhileWatched(Door& door) {
  if (!door.serial.carrierWatch) return false;
  if (!door.platform.line.CarrierGone()) return false;
  door.serial.eventPending = true;
  return true;
}

}  // namespace

void SerialOpen(Door& door, std::int16_t port, std::int16_t& status, std::int16_t, std::int16_t, std::int32_t,
                std::int16_t, std::int16_t fossil) {
  SerialState& serial = door.serial;
  if (port == 0) {
    if (fossil == 1) status = 0;
    return;
  }
  bool usable = false;
  if (fossil == 1) {
    platform::LineOpenRequest request = serial.callerLine;
    request.port = port;
    usable = door.platform.line.Open(request);
    status = usable ? kFossilPresent : std::int16_t{0};
  } else {
    platform::LineOpenRequest request;
    request.kind = platform::LineKind::SerialPort;
    request.port = port;
    request.irq = status;
    usable = door.platform.line.Open(request);
  }
  serial.open = usable;
  serial.eventPending = false;
  // The watch is on by default once a line is open.
  serial.carrierWatch = usable;
}

void SerialClose(Door& door) {
  if (door.platform.line.IsOpen()) door.platform.line.Close();
  door.serial.open = false;
}

void SerialDrain(Door& door, int limitMs) {
  if (door.serial.open && !door.platform.line.CarrierGone()) door.platform.line.Drain(limitMs);
}

void SerialRefresh(Door& door) {
  if (door.serial.open) door.platform.line.Refresh();
}

void SerialPurgeInput(Door& door) {
  if (door.serial.open) door.platform.line.PurgeInput();
}

std::int16_t SerialCharsWaiting(Door& door) {
  if (!door.serial.open) return 0;
  if (CarrierLostWhileWatched(door)) return 0;
  return door.platform.line.CharsWaiting() ? kTrue : kFalse;
}

std::int16_t SerialReadChar(Door& door) {
  if (!door.serial.open) return 0;
  int c = door.platform.line.ReadChar();
  return c < 0 ? std::int16_t{0} : static_cast<std::int16_t>(c);
}

void SerialSendText(Door& door, std::string_view text) {
  if (!door.serial.open || text.empty()) return;
  if (CarrierLostWhileWatched(door)) return;
  if (!door.platform.line.Send(text)) CarrierLostWhileWatched(door);
}

std::int16_t SerialCarrierGone(Door& door) {
  if (!door.serial.open) return 0;
  return door.platform.line.CarrierGone() ? kTrue : kFalse;
}

void SerialSetDtr(Door& door, std::int16_t on) {
  if (door.serial.open) door.platform.line.SetDtr(on != 0);
}

void SetCarrierLossHandler(Door& door, std::function<void()> handler) {
  door.serial.carrierLossHandler = std::move(handler);
}

void SetCarrierWatch(Door& door, bool on) {
  door.serial.carrierWatch = on;
  // An event raised before the watch went off belongs to the line as it was.
  if (!on) door.serial.eventPending = false;
}

void ServiceCarrierEvent(Door& door) {
  SerialState& serial = door.serial;
  if (!serial.eventPending || !serial.carrierWatch || serial.handlingEvent || !serial.carrierLossHandler) return;
  serial.eventPending = false;
  serial.handlingEvent = true;
  // The handler normally ends the session by throwing; handlingEvent then stays
  // set so that nothing on the way out runs it a second time.
  serial.carrierLossHandler();
  // A loss the handler's own output ran into is the one it has just handled.
  serial.eventPending = false;
  serial.handlingEvent = false;
}

}  // namespace lintrove
