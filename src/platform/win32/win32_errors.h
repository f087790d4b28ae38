// Windows error codes (GetLastError, WSAGetLastError) as the errno values the
// rest of the door understands, so a failure reads the same on every system.
#pragma once

#include <cstdint>

namespace platform::win32 {

// The errno value for a Windows error code; EIO for one without a closer match.
int ErrnoForError(std::uint32_t error);

}  // namespace platform::win32
