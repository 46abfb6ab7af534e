// Reading numbers out of text the way the program's labels, counter and entry need it.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vantrel {

// The numeric value of a text: the number at its start, in double precision.
// Blanks, tabs, line feeds and carriage returns are skipped wherever they stand; then an optional
// sign, digits with at most one decimal point and an optional exponent (E, or the classic D), or
// "&H"/"&O" (or a bare "&") followed by hexadecimal or octal digits. A hex or octal value that fits
// in 16 bits reads as a signed 16-bit number, one that fits in 32 bits as a signed 32-bit number
// ("&HFFFF" is -1, "&H10000" is 65536), a larger one as infinity. Reading stops at the first
// character that cannot continue the number; a text with no number is 0. Never fails: an exponent
// or a digit run too large for a double gives infinity, one too small gives zero.
double NumericValue(std::string_view utf8);

// A numeric value made a signed 32-bit window handle: rounded to the nearest integer,
// halves to even. Empty when the value is not finite or the result does not fit.
std::optional<std::int32_t> ToHandle(double value);

}  // namespace vantrel
