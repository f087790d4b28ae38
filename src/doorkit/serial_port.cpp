#include "doorkit/serial_port.h"
#include "doorkit/unfinished.h"
namespace lintrove {
void SerialOpen(Door&, std::int16_t, std::int16_t&, std::int16_t, std::int16_t, std::int32_t, std::int16_t, std::int16_t) { LINTROVE_UNFINISHED("SerialOpen"); }
void SerialClose(Door&) { LINTROVE_UNFINISHED("SerialClose"); }
void SerialPurgeInput(Door&) { LINTROVE_UNFINISHED("SerialPurgeInput"); }
std::int16_t SerialCharsWaiting(Door&) { LINTROVE_UNFINISHED("SerialCharsWaiting"); }
std::int16_t SerialReadChar(Door&) { LINTROVE_UNFINISHED("SerialReadChar"); }
void SerialSendText(Door&, std::string_view) { LINTROVE_UNFINISHED("SerialSendText"); }
std::int16_t SerialCarrierGone(Door&) { LINTROVE_UNFINISHED("SerialCarrierGone"); }
void SerialSetDtr(Door&, std::int16_t) { LINTROVE_UNFINISHED("SerialSetDtr"); }
void SetCarrierLossHandler(Door&, std::function<void()>) { LINTROVE_UNFINISHED("SetCarrierLossHandler"); }
void SetCarrierWatch(Door&, bool) { LINTROVE_UNFINISHED("SetCarrierWatch"); }
void ServiceCarrierEvent(Door&) { LINTROVE_UNFINISHED("ServiceCarrierEvent"); }
}  // namespace lintrove
