// Writing numbers as the plain decimal text the report and titles show.
#pragma once

#include <cstdint>
#include <string>

namespace vantrel {

// Plain decimal text: "-" before a negative value, no blank, no separators.
std::string DecimalText(std::int64_t value);

// The text form of a double: a whole number as plain decimal text ("11", "-5", "0"),
// any other value in the shortest form that reads back to the same double ("2.5").
std::string DecimalText(double value);

// "0x" and the upper-case hexadecimal digits of value, zero-padded to width digits.
std::string HexText(std::uint32_t value, int width = 0);
// "0x" and eight upper-case hexadecimal digits: a handle or a flag word whole.
std::string Hex8(std::uint32_t value);

// The decimal text of value, zero-padded on the left to width characters.
// Negative values are never padded: -5 stays "-5".
std::string PadNumber(std::int32_t value, std::int16_t width);

}  // namespace vantrel
