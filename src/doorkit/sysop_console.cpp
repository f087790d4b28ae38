#include "doorkit/sysop_console.h"
#include "doorkit/unfinished.h"
namespace lintrove {
void UpdateStatusLine(Door&) { LINTROVE_UNFINISHED("UpdateStatusLine"); }
void ShowHelpLine(Door&) { LINTROVE_UNFINISHED("ShowHelpLine"); }
void HandleSysopKey(Door&, std::int16_t) { LINTROVE_UNFINISHED("HandleSysopKey"); }
void SaveScreen(Door&, ScreenBuffer&, std::int16_t, std::int16_t) { LINTROVE_UNFINISHED("SaveScreen"); }
void RestoreScreen(Door&, const ScreenBuffer&) { LINTROVE_UNFINISHED("RestoreScreen"); }
}  // namespace lintrove
