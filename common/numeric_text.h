// Reading numbers out of text the way the program's labels, counter and entry need it.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vantrel {

// The numeric value of a text: the number at its start, in double precision.
// Blanks, tabs and line feeds are skipped wherever they stand; then an optional sign,
// digits with at most one decimal point and an optional exponent, or "&H"/"&O" followed
// by hexadecimal or octal digits. Reading stops at the first character that cannot
// continue the number; a text with no number is 0. Never fails: an exponent or a digit
// run too large for a double gives infinity.
double NumericValue(std::string_view utf8);

// A numeric value made a signed 32-bit window handle: rounded to the nearest integer,
// halves to even. Empty when the value is not finite or the result does not fit.
std::optional<std::int32_t> ToHandle(double value);

}  // namespace vantrel
