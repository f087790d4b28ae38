// Trimming, ASCII case, comparisons ignoring case, numeric values and the
// number texts shared by the kit and the game.
#include "doorkit/text_utils.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace lintrove {
namespace {

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string TrimLeft(std::string_view text) {
  std::size_t start = text.find_first_not_of(' ');
  return start == std::string_view::npos ? std::string() : std::string(text.substr(start));
}

std::string TrimRight(std::string_view text) {
  std::size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

std::string Trim(std::string_view text) { return TrimLeft(TrimRight(text)); }

std::string UpperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = Upper(c);
  return out;
}

std::string LowerCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = Lower(c);
  return out;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Upper(a[i]) != Upper(b[i])) return false;
  }
  return true;
}

bool EndsWithIgnoringCase(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && EqualsIgnoringCase(text.substr(text.size() - suffix.size()), suffix);
}

bool ContainsIgnoringCase(std::string_view text, std::string_view part) {
  return UpperCase(text).find(UpperCase(part)) != std::string::npos;
}

std::optional<std::int64_t> WholeNumber(std::string_view text) {
  std::int64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

double NumericValue(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  std::size_t start = i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return 0.0;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    if (j < text.size() && IsDigit(text[j])) {
      while (j < text.size() && IsDigit(text[j])) ++j;
      i = j;
    }
  }
  std::string number(text.substr(start, i - start));
  for (char& c : number) {
    if (c == 'D' || c == 'd') c = 'E';
  }
  double value = std::strtod(number.c_str(), nullptr);
  return std::isfinite(value) ? value : 0.0;
}

std::int64_t RoundHalfEven(double value) {
  if (!std::isfinite(value)) return 0;
  if (value > 9.2e18) return INT64_MAX;
  if (value < -9.2e18) return INT64_MIN;
  return static_cast<std::int64_t>(std::nearbyint(value));  // default rounding mode: to nearest, ties to even
}

std::string PlainNumber(std::int64_t value) { return std::to_string(value); }

std::string NumberText(std::int64_t value) { return value >= 0 ? " " + std::to_string(value) : std::to_string(value); }

std::string NumberText(double value) {
  float single = static_cast<float>(value);
  char buffer[64];
  if (std::fabs(single) < 1e7f && std::nearbyint(single) == single) {
    std::snprintf(buffer, sizeof buffer, "%.0f", static_cast<double>(single));
  } else {
    std::snprintf(buffer, sizeof buffer, "%.7G", static_cast<double>(single));
  }
  std::string text(buffer);
  return single >= 0 ? " " + text : text;
}

std::string FitText(std::string_view text, std::size_t width) {
  std::string out(text.substr(0, width));
  out.resize(width, ' ');
  return out;
}

namespace {
bool IsNameByte(unsigned char byte) { return byte >= 32 && byte != 127; }
}  // namespace

std::string CleanName(std::string_view name) {
  std::string out(name);
  for (char& c : out) {
    if (!IsNameByte(static_cast<unsigned char>(c))) c = '?';
  }
  return out;
}

bool IsCleanName(std::string_view name) {
  for (char c : name) {
    if (!IsNameByte(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

}  // namespace lintrove
