#include "doorkit/door_startup.h"
#include "doorkit/unfinished.h"
namespace lintrove {
void DoorStartup(Door&) { LINTROVE_UNFINISHED("DoorStartup"); }
void DetectGraphics(Door&) { LINTROVE_UNFINISHED("DetectGraphics"); }
void HandleCarrierLoss(Door&) { LINTROVE_UNFINISHED("HandleCarrierLoss"); }
void ShowBanner(Door&, const std::string&, const std::string&, std::int16_t, std::int16_t, std::int16_t) { LINTROVE_UNFINISHED("ShowBanner"); }
std::int16_t ScreenAttribute(std::int16_t, std::int16_t) { LINTROVE_UNFINISHED("ScreenAttribute"); }
}  // namespace lintrove
