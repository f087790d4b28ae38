#include "doorkit/continue_prompts.h"
#include "doorkit/unfinished.h"
namespace lintrove {
void PressEnter(Door&) { LINTROVE_UNFINISHED("PressEnter"); }
void PressEnterOrExit(Door&) { LINTROVE_UNFINISHED("PressEnterOrExit"); }
void ClearToEndOfLine(Door&, std::int16_t, std::int16_t, std::int16_t) { LINTROVE_UNFINISHED("ClearToEndOfLine"); }
}  // namespace lintrove
