// Small text routines shared by the kit and the game: trimming blanks, ASCII
// case, the numeric value of a text and numbers written the way text files
// and the screen get them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lintrove {

// Blanks (character 32) removed at both ends / the left / the right.
std::string Trim(std::string_view text);
std::string TrimLeft(std::string_view text);
std::string TrimRight(std::string_view text);
// a-z to A-Z (and the reverse); other bytes unchanged.
std::string UpperCase(std::string_view text);
std::string LowerCase(std::string_view text);
bool EqualsIgnoringCase(std::string_view a, std::string_view b);
bool EndsWithIgnoringCase(std::string_view text, std::string_view suffix);
bool ContainsIgnoringCase(std::string_view text, std::string_view part);

// The decimal number at the start of the text: leading blanks skipped, an
// optional sign, digits with an optional fraction and exponent; 0 when the text
// does not start with a number.
double NumericValue(std::string_view text);
// The text as a whole number: decimal digits with an optional minus sign and
// nothing else (no blanks, no plus sign); none when it is not one or does not
// fit 64 bits.
std::optional<std::int64_t> WholeNumber(std::string_view text);
// Rounded to the nearest integer, a half to the even neighbour.
std::int64_t RoundHalfEven(double value);

// A number as written to a text file or the screen: a blank in front of a
// non-negative value, the digits (single precision: up to 7 significant digits).
std::string NumberText(std::int64_t value);
std::string NumberText(double value);
// The same without the leading blank.
std::string PlainNumber(std::int64_t value);

// Pads with blanks or cuts to exactly width characters.
std::string FitText(std::string_view text, std::size_t width);

// A name as callers may see it: every byte that a terminal takes as a control
// (below 32, and 127) becomes '?', so a name from a drop file, a data file or
// another board is always shown as text and never acts as a command. Printable
// ASCII and the CP437 glyphs 128-255 stay as they are.
std::string CleanName(std::string_view name);
bool IsCleanName(std::string_view name);

}  // namespace lintrove
