#include "doorkit/door.h"
#include "doorkit/unfinished.h"
namespace lintrove {
void WaitSeconds(Door&, int) { LINTROVE_UNFINISHED("WaitSeconds"); }
void WaitSecondsOrKey(Door&, int) { LINTROVE_UNFINISHED("WaitSecondsOrKey"); }
}  // namespace lintrove
