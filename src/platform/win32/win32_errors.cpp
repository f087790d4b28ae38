#include "platform/win32/win32_errors.h"

#include "platform/win32/windows_headers.h"

#include <cerrno>

namespace platform::win32 {

int ErrnoForError(std::uint32_t error) {
  struct Pair {
    DWORD error;
    int errnoValue;
  };
  static constexpr Pair kPairs[] = {
      {ERROR_FILE_NOT_FOUND, ENOENT},     {ERROR_PATH_NOT_FOUND, ENOENT},
      {ERROR_INVALID_DRIVE, ENOENT},      {ERROR_BAD_NETPATH, ENOENT},
      {ERROR_BAD_NET_NAME, ENOENT},       {ERROR_DIRECTORY, ENOTDIR},
      {ERROR_ACCESS_DENIED, EACCES},      {ERROR_WRITE_PROTECT, EROFS},
      {ERROR_SHARING_VIOLATION, EACCES},  {ERROR_LOCK_VIOLATION, EACCES},
      {ERROR_DISK_FULL, ENOSPC},          {ERROR_HANDLE_DISK_FULL, ENOSPC},
      {ERROR_FILE_TOO_LARGE, EFBIG},      {ERROR_FILENAME_EXCED_RANGE, ENAMETOOLONG},
      {ERROR_INVALID_NAME, EINVAL},       {ERROR_BAD_PATHNAME, EINVAL},
      {ERROR_FILE_EXISTS, EEXIST},        {ERROR_ALREADY_EXISTS, EEXIST},
      {ERROR_INVALID_HANDLE, EBADF},      {ERROR_NOT_ENOUGH_MEMORY, ENOMEM},
      {ERROR_OUTOFMEMORY, ENOMEM},        {ERROR_NOT_READY, ENXIO},
      {ERROR_DEV_NOT_EXIST, ENODEV},      {ERROR_BAD_UNIT, ENODEV},
      {ERROR_TOO_MANY_OPEN_FILES, EMFILE}, {ERROR_SEM_TIMEOUT, ETIMEDOUT},
      {ERROR_BROKEN_PIPE, EPIPE},         {ERROR_NO_DATA, EPIPE},
      {ERROR_CRC, EIO},                   {ERROR_GEN_FAILURE, EIO},
      {WSAECONNREFUSED, ECONNREFUSED},    {WSAETIMEDOUT, ETIMEDOUT},
      {WSAECONNRESET, ECONNRESET},        {WSAECONNABORTED, ECONNRESET},
      {WSAEHOSTUNREACH, EHOSTUNREACH},    {WSAENETUNREACH, ENETUNREACH},
      {WSAEADDRNOTAVAIL, EADDRNOTAVAIL},  {WSAENOTSOCK, ENOTSOCK},
      {WSAENOTCONN, ENOTCONN},            {WSAEACCES, EACCES},
      {WSAEWOULDBLOCK, EAGAIN},
  };
  for (const Pair& pair : kPairs) {
    if (pair.error == error) return pair.errnoValue;
  }
  return EIO;
}

}  // namespace platform::win32
