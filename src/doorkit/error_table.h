// The kit's error vocabulary: numbers and texts, and how the system's failures
// map onto them.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

namespace lintrove {

// "File not found" for 53, ..., "Undefined error" for a number not in the table.
std::string ErrorText(std::int16_t number);
// A missing file 53, a missing directory 76, a full disk 61, denied access 70, ...
std::int16_t ErrorNumberForErrno(int error);
// The number for an exception: FileError by its errno, DoorFault by its number,
// bad_alloc 7, anything else 5.
std::int16_t ErrorNumberFor(const std::exception_ptr& error);

}  // namespace lintrove
