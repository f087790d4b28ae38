// The kit's error vocabulary: the numbered texts, and the mapping of the
// system's failures (errno values, the kit's own faults) onto those numbers.
#include "doorkit/error_table.h"

#include <cerrno>
#include <filesystem>
#include <new>
#include <system_error>

#include "doorkit/session_over.h"
#include "platform/files.h"

namespace lintrove {
namespace {

struct ErrorEntry {
  std::int16_t number;
  const char* text;
};

constexpr ErrorEntry kErrorTable[] = {
    {1, "NEXT without FOR"},
    {2, "Syntax Error"},
    {3, "RETURN without GOSUB"},
    {4, "Out of DATA"},
    {5, "Illegal Function Call"},
    {6, "Overflow"},
    {7, "Out of Memory"},
    {9, "Subscript out of range"},
    {10, "Duplicate Definition"},
    {11, "Division by Zero"},
    {13, "Type Mismatch"},
    {14, "Out of String Space"},
    {24, "Device Timeout"},
    {26, "FOR without NEXT"},
    {29, "WHILE without WEND"},
    {30, "WEND without WHILE"},
    {50, "FIELD overflow"},
    {52, "Bad File Number"},
    {53, "File not found"},
    {54, "Bad File Mode"},
    {55, "File already OPEN"},
    {57, "Device I/O Error"},
    {58, "File Already Exists"},
    {61, "Disk Full"},
    {62, "Input Past End"},
    {63, "Bad record number"},
    {64, "Bad file name"},
    {68, "Device unavailable"},
    {70, "Permission denied"},
    {75, "Path/File access error"},
    {76, "Path not found"},
};

constexpr std::int16_t kFileNotFound = 53;
constexpr std::int16_t kPathNotFound = 76;
constexpr std::int16_t kOutOfMemory = 7;
constexpr std::int16_t kIllegalFunctionCall = 5;

// ENOENT means a missing directory when the directory part of the path is
// itself missing; otherwise the file is what is missing.
std::int16_t NumberForMissing(const std::string& path) {
  std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (parent.empty()) return kFileNotFound;
  std::error_code ignored;
  return std::filesystem::is_directory(parent, ignored) ? kFileNotFound : kPathNotFound;
}

}  // namespace

std::string ErrorText(std::int16_t number) {
  for (const ErrorEntry& entry : kErrorTable) {
    if (entry.number == number) return entry.text;
  }
  return "Undefined error";
}

std::int16_t ErrorNumberForErrno(int error) {
  switch (error) {
    case ENOENT:
      return kFileNotFound;
    case ENOTDIR:
      return kPathNotFound;
    case ENOSPC:
#ifdef EDQUOT  // not every C library has a quota error
    case EDQUOT:
#endif
    case EFBIG:
      return 61;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
      return 70;
    case ENAMETOOLONG:
    case EINVAL:
      return 64;
    case EIO:
      return 57;
    case EEXIST:
      return 58;
    case EBADF:
      return 52;
    case ENXIO:
    case ENODEV:
      return 68;
    case ETIMEDOUT:
      return 24;
    case ENOMEM:
      return kOutOfMemory;
    default:
      // A directory where a file was expected, a busy file, too many open
      // files: the file or its path could not be used.
      return 75;
  }
}

std::int16_t ErrorNumberFor(const std::exception_ptr& error) {
  if (!error) return kIllegalFunctionCall;
  try {
    std::rethrow_exception(error);
  } catch (const platform::FileError& fault) {
    if (fault.error() == ENOENT) return NumberForMissing(fault.path());
    return ErrorNumberForErrno(fault.error());
  } catch (const DoorFault& fault) {
    return fault.number;
  } catch (const std::bad_alloc&) {
    return kOutOfMemory;
  } catch (const std::filesystem::filesystem_error& fault) {
    if (fault.code() == std::errc::no_such_file_or_directory) return NumberForMissing(fault.path1().string());
    return ErrorNumberForErrno(fault.code().value());
  } catch (const std::system_error& fault) {
    if (fault.code().category() == std::generic_category() || fault.code().category() == std::system_category()) {
      return ErrorNumberForErrno(fault.code().value());
    }
    return kIllegalFunctionCall;
  } catch (...) {
    return kIllegalFunctionCall;
  }
}

}  // namespace lintrove
