// A strict JSON reader for tests that check what the door writes for other
// programs: the whole grammar of RFC 8259 (no extensions, nothing after the
// value), strings decoded to UTF-8. A fault throws std::runtime_error naming
// the offset.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

struct JsonValue {
  enum class Kind { Null, Bool, Number, String, Array, Object };
  Kind kind = Kind::Null;
  bool boolean = false;
  double number = 0.0;
  std::string text;  // a string's UTF-8, or a number's own digits
  std::vector<JsonValue> items;
  std::map<std::string, JsonValue> members;

  // The member of an object; throws when it is absent or this is no object.
  const JsonValue& operator[](const std::string& name) const;
};

JsonValue ParseJson(std::string_view text);

}  // namespace testsupport
