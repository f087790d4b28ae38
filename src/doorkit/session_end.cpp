#include "doorkit/session_end.h"
#include "doorkit/unfinished.h"
namespace lintrove {
void EndSession(Door&, const std::string&) { LINTROVE_UNFINISHED("EndSession"); }
void ReportErrorAndAbort(Door&, std::int16_t, std::int16_t) { LINTROVE_UNFINISHED("ReportErrorAndAbort"); }
void ReportCurrentException(Door&, std::int16_t) { LINTROVE_UNFINISHED("ReportCurrentException"); }
}  // namespace lintrove
