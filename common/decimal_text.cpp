#include "common/decimal_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace vantrel {
namespace {

// Shortest digits whose decimal exponent lies in [-6, 21) are written plainly; outside
// that an exponent keeps a tiny or huge value from turning into hundreds of zeros.
constexpr int kFirstFixedExponent = -6;
constexpr int kFirstScientificExponent = 21;

// A value's shortest round-trip digits and the decimal exponent of the first of them.
struct ShortestDigits {
  std::string digits;
  int exponent = 0;
};

ShortestDigits Shortest(double magnitude) {
  // "d.ddde+XXX": 17 digits, point, 'e', sign, three exponent digits fit well inside.
  std::array<char, 64> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                    std::chars_format::scientific);
  const std::string_view text(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
  const std::size_t e = text.find('e');
  ShortestDigits shortest;
  for (const char c : text.substr(0, e)) {
    if (c != '.') shortest.digits.push_back(c);
  }
  const std::string_view exponent = text.substr(e + 1);
  const bool negative = exponent.front() == '-';
  std::from_chars(exponent.data() + 1, exponent.data() + exponent.size(), shortest.exponent);
  if (negative) shortest.exponent = -shortest.exponent;
  return shortest;
}

// Built by appending: GCC 12 at -O3 warns falsely (-Wrestrict) on chains of operator+.
std::string FixedText(const ShortestDigits& s) {
  const std::string_view digits = s.digits;
  std::string text;
  if (s.exponent < 0) {
    text.append("0.");
    text.append(static_cast<std::size_t>(-s.exponent - 1), '0');
    text.append(digits);
    return text;
  }
  const auto whole = static_cast<std::size_t>(s.exponent) + 1;
  if (whole >= digits.size()) {
    text.append(digits);
    text.append(whole - digits.size(), '0');
    return text;
  }
  text.append(digits.substr(0, whole));
  text.push_back('.');
  text.append(digits.substr(whole));
  return text;
}

std::string ScientificText(const ShortestDigits& s) {
  const std::string_view digits = s.digits;
  std::string text(digits.substr(0, 1));
  if (digits.size() > 1) {
    text.push_back('.');
    text.append(digits.substr(1));
  }
  text.append(s.exponent < 0 ? "e-" : "e+");
  text.append(DecimalText(static_cast<std::int64_t>(std::abs(s.exponent))));
  return text;
}

}  // namespace

std::string DecimalText(std::int64_t value) {
  std::array<char, 24> buffer{};  // 19 digits and a sign
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return std::string(buffer.data(), result.ptr);
}

std::string DecimalText(double value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  // [-2^63, 2^63): every whole double there converts to int64 exactly; -0.0 becomes 0.
  if (value == std::trunc(value) && value >= -9223372036854775808.0 &&
      value < 9223372036854775808.0) {
    return DecimalText(static_cast<std::int64_t>(value));
  }
  const ShortestDigits shortest = Shortest(std::fabs(value));
  const bool fixed =
      shortest.exponent >= kFirstFixedExponent && shortest.exponent < kFirstScientificExponent;
  std::string text = value < 0 ? "-" : "";
  text.append(fixed ? FixedText(shortest) : ScientificText(shortest));
  return text;
}

std::string PadNumber(std::int32_t value, std::int16_t width) {
  std::string text = DecimalText(static_cast<std::int64_t>(value));
  if (value < 0 || static_cast<int>(text.size()) >= width) return text;
  text.insert(0, static_cast<std::size_t>(width) - text.size(), '0');
  return text;
}

std::string HexText(std::uint32_t value, int width) {
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  std::string digits;
  do {
    digits.insert(digits.begin(), kDigits[value & 0xF]);
    value >>= 4;
  } while (value != 0);
  if (static_cast<int>(digits.size()) < width) {
    digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
  }
  return "0x" + digits;
}

std::string Hex8(std::uint32_t value) {
  return HexText(value, 8);
}

}  // namespace vantrel
