// Reading one fixed-width text field out of a record image.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velmorathane {

// The width bytes at offset; what lies past the end of a short image reads as blanks.
inline std::string RecordField(std::string_view bytes, std::size_t offset, std::size_t width) {
  std::string field = offset < bytes.size() ? std::string(bytes.substr(offset, width)) : std::string();
  field.resize(width, ' ');
  return field;
}

}  // namespace velmorathane
