// A recursive-descent JSON reader, strict as RFC 8259 is.
#include "support/json_reader.h"

#include <cstdlib>
#include <stdexcept>

namespace testsupport {
namespace {

class Reader {
 public:
  explicit Reader(std::string_view text) : t_(text) {}

  JsonValue Document() {
    JsonValue v = Value(0);
    Blanks();
    if (at_ != t_.size()) Fail("text after the value");
    return v;
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const {
    throw std::runtime_error("JSON: " + what + " at offset " + std::to_string(at_));
  }
  void Blanks() {
    while (at_ < t_.size() && (t_[at_] == ' ' || t_[at_] == '\t' || t_[at_] == '\n' || t_[at_] == '\r')) ++at_;
  }
  char Peek() const { return at_ < t_.size() ? t_[at_] : '\0'; }
  void Expect(char c) {
    if (Peek() != c) Fail(std::string("expected '") + c + "'");
    ++at_;
  }
  void Word(std::string_view w) {
    if (t_.substr(at_, w.size()) != w) Fail("unknown word");
    at_ += w.size();
  }

  JsonValue Value(int depth) {
    if (depth > 64) Fail("nesting too deep");
    Blanks();
    JsonValue v;
    switch (Peek()) {
      case '{': Object(v, depth); break;
      case '[': Array(v, depth); break;
      case '"': v.kind = JsonValue::Kind::String; v.text = String(); break;
      case 't': Word("true"); v.kind = JsonValue::Kind::Bool; v.boolean = true; break;
      case 'f': Word("false"); v.kind = JsonValue::Kind::Bool; break;
      case 'n': Word("null"); break;
      default: Number(v);
    }
    return v;
  }

  void Object(JsonValue& v, int depth) {
    v.kind = JsonValue::Kind::Object;
    Expect('{');
    Blanks();
    if (Peek() == '}') { ++at_; return; }
    for (;;) {
      Blanks();
      std::string name = String();
      if (v.members.count(name) != 0) Fail("member \"" + name + "\" twice");
      Blanks();
      Expect(':');
      v.members[name] = Value(depth + 1);
      Blanks();
      if (Peek() == ',') { ++at_; continue; }
      Expect('}');
      return;
    }
  }

  void Array(JsonValue& v, int depth) {
    v.kind = JsonValue::Kind::Array;
    Expect('[');
    Blanks();
    if (Peek() == ']') { ++at_; return; }
    for (;;) {
      v.items.push_back(Value(depth + 1));
      Blanks();
      if (Peek() == ',') { ++at_; continue; }
      Expect(']');
      return;
    }
  }

  void Number(JsonValue& v) {
    const std::size_t start = at_;
    auto digits = [this] {
      std::size_t from = at_;
      while (Peek() >= '0' && Peek() <= '9') ++at_;
      return at_ - from;
    };
    if (Peek() == '-') ++at_;
    if (Peek() == '0') {
      ++at_;
    } else if (digits() == 0) {
      Fail("not a value");
    }
    if (Peek() == '.') {
      ++at_;
      if (digits() == 0) Fail("no digits after the point");
    }
    if (Peek() == 'e' || Peek() == 'E') {
      ++at_;
      if (Peek() == '+' || Peek() == '-') ++at_;
      if (digits() == 0) Fail("no digits in the exponent");
    }
    v.kind = JsonValue::Kind::Number;
    v.text = std::string(t_.substr(start, at_ - start));
    v.number = std::strtod(v.text.c_str(), nullptr);
  }

  unsigned Hex4() {
    unsigned value = 0;
    for (int i = 0; i < 4; ++i) {
      char c = Peek();
      ++at_;
      value <<= 4;
      if (c >= '0' && c <= '9') value |= static_cast<unsigned>(c - '0');
      else if (c >= 'a' && c <= 'f') value |= static_cast<unsigned>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') value |= static_cast<unsigned>(c - 'A' + 10);
      else Fail("bad \\u escape");
    }
    return value;
  }

  static void Utf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }

  // One UTF-8 character copied through, checked to be well formed.
  void Utf8Through(std::string& out) {
    const auto lead = static_cast<unsigned char>(Peek());
    std::size_t extra = lead >= 0xF0 && lead <= 0xF4 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 && lead < 0xE0 ? 1 : 9;
    if (lead < 0x80) extra = 0;
    if (extra == 9 || at_ + extra >= t_.size()) Fail("bad UTF-8");
    for (std::size_t i = 1; i <= extra; ++i) {
      if ((static_cast<unsigned char>(t_[at_ + i]) & 0xC0) != 0x80) Fail("bad UTF-8");
    }
    out.append(t_.substr(at_, extra + 1));
    at_ += extra + 1;
  }

  std::string String() {
    Expect('"');
    std::string out;
    for (;;) {
      if (at_ >= t_.size()) Fail("unterminated string");
      const char c = Peek();
      if (c == '"') { ++at_; return out; }
      if (static_cast<unsigned char>(c) < 0x20) Fail("raw control character in a string");
      if (c != '\\') { Utf8Through(out); continue; }
      ++at_;
      const char e = Peek();
      ++at_;
      switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          unsigned cp = Hex4();
          if (cp >= 0xD800 && cp <= 0xDBFF) {
            Expect('\\');
            Expect('u');
            unsigned low = Hex4();
            if (low < 0xDC00 || low > 0xDFFF) Fail("lone surrogate");
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
            Fail("lone surrogate");
          }
          Utf8(out, cp);
          break;
        }
        default: Fail("bad escape");
      }
    }
  }

  std::string_view t_;
  std::size_t at_ = 0;
};

}  // namespace

const JsonValue& JsonValue::operator[](const std::string& name) const {
  if (kind != Kind::Object) throw std::runtime_error("JSON: not an object, looking for \"" + name + "\"");
  auto it = members.find(name);
  if (it == members.end()) throw std::runtime_error("JSON: no member \"" + name + "\"");
  return it->second;
}

JsonValue ParseJson(std::string_view text) { return Reader(text).Document(); }

}  // namespace testsupport
