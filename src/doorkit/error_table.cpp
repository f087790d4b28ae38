#include "doorkit/error_table.h"
#include "doorkit/unfinished.h"
namespace lintrove {
std::string ErrorText(std::int16_t) { LINTROVE_UNFINISHED("ErrorText"); }
std::int16_t ErrorNumberForErrno(int) { LINTROVE_UNFINISHED("ErrorNumberForErrno"); }
std::int16_t ErrorNumberFor(const std::exception_ptr&) { LINTROVE_UNFINISHED("ErrorNumberFor"); }
}  // namespace lintrove
