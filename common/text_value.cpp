#include "common/text_value.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string>
#include <system_error>

namespace vantrel {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// A halfway point between two doubles needs at most 767 significant decimal digits, so
// keeping more than that, plus one nonzero digit standing for any nonzero digits
// dropped, rounds exactly like the whole digit run while bounding the copy we convert.
constexpr std::size_t kKeptDigits = 800;

// Past these decimal exponents every mantissa of the form 0.d... is beyond double range
// (overflow) or below half the smallest subnormal (underflow), so no conversion is needed.
constexpr std::int64_t kOverflowExponent = 310;
constexpr std::int64_t kUnderflowExponent = -330;

// Exponents and digit counts saturate here: far past the double range, far from int64 overflow.
constexpr std::int64_t kExponentLimit = 1'000'000'000'000LL;

// Walks a text the way the classic Val rule reads it: blanks, tabs, line feeds and
// carriage returns are invisible wherever they stand.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  // The next visible character, or -1 at the end of the text.
  int Peek() {
    while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
    return pos_ < text_.size() ? static_cast<unsigned char>(text_[pos_]) : -1;
  }
  void Advance() { ++pos_; }

  // Consumes the next visible character when it is one of the two given.
  bool Take(char a, char b) {
    const int c = Peek();
    if (c != a && c != b) return false;
    Advance();
    return true;
  }

 private:
  static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

  std::string_view text_;
  std::size_t pos_ = 0;
};

bool IsDigit(int c) {
  return c >= '0' && c <= '9';
}

int HexDigitValue(int c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

int OctalDigitValue(int c) {
  return c >= '0' && c <= '7' ? c - '0' : -1;
}

// "&H"/"&O" numbers, the reader standing just after the prefix. A value that fits in
// 16 bits is read as a signed 16-bit number and one that fits in 32 bits as a signed
// 32-bit number (so "&HFFFF" is -1 but "&H10000" is 65536). Leading zeros do not count.
// A larger value is infinity: the classic rule raises an overflow there, and infinity
// lets callers refuse it the same way they refuse a huge decimal number.
double RadixValue(Reader& reader, int radix) {
  const auto digit_value = radix == 16 ? HexDigitValue : OctalDigitValue;
  std::uint64_t value = 0;
  bool any_digit = false;
  for (int d = digit_value(reader.Peek()); d >= 0; d = digit_value(reader.Peek())) {
    reader.Advance();
    any_digit = true;
    value = value * static_cast<std::uint64_t>(radix) + static_cast<std::uint64_t>(d);
    // Nothing after the first digit past 32 bits can bring the value back.
    if (value > 0xFFFF'FFFFULL) return kInfinity;
  }
  if (!any_digit) return 0.0;
  if (value <= 0xFFFFULL) return static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

std::int64_t Saturated(std::int64_t value) {
  return value > kExponentLimit    ? kExponentLimit
         : value < -kExponentLimit ? -kExponentLimit
                                   : value;
}

// A decimal number: sign, digits with at most one point, optional exponent.
double DecimalValue(Reader& reader) {
  bool negative = false;
  if (reader.Peek() == '-' || reader.Peek() == '+') {
    negative = reader.Peek() == '-';
    reader.Advance();
  }

  // The significant digits, read as 0.ddd, and the power of ten that places the point.
  std::string digits;
  bool dropped_nonzero = false;
  std::int64_t point_shift = 0;
  bool any_digit = false;
  const auto keep = [&](int c) {
    if (digits.size() < kKeptDigits) {
      digits.push_back(static_cast<char>(c));
    } else if (c != '0') {
      dropped_nonzero = true;
    }
  };

  for (int c = reader.Peek(); IsDigit(c); c = reader.Peek()) {
    reader.Advance();
    any_digit = true;
    if (digits.empty() && c == '0') continue;
    keep(c);
    point_shift = Saturated(point_shift + 1);
  }
  if (reader.Peek() == '.') {
    reader.Advance();
    for (int c = reader.Peek(); IsDigit(c); c = reader.Peek()) {
      reader.Advance();
      any_digit = true;
      if (digits.empty() && c == '0') {
        point_shift = Saturated(point_shift - 1);
        continue;
      }
      keep(c);
    }
  }
  if (!any_digit) return 0.0;

  // An exponent marker counts only when digits follow it; otherwise the number ends
  // before the marker, which here simply means the exponent is zero.
  std::int64_t exponent = 0;
  if (reader.Take('E', 'e') || reader.Take('D', 'd')) {
    bool exponent_negative = false;
    if (reader.Peek() == '-' || reader.Peek() == '+') {
      exponent_negative = reader.Peek() == '-';
      reader.Advance();
    }
    for (int c = reader.Peek(); IsDigit(c); c = reader.Peek()) {
      reader.Advance();
      exponent = Saturated(exponent * 10 + (c - '0'));
    }
    if (exponent_negative) exponent = -exponent;
  }

  const double zero = negative ? -0.0 : 0.0;
  if (digits.empty()) return zero;
  const std::int64_t scale = point_shift + exponent;
  if (scale > kOverflowExponent) return negative ? -kInfinity : kInfinity;
  if (scale < kUnderflowExponent) return zero;

  std::string text = "0.";
  text += digits;
  if (dropped_nonzero) text.push_back('1');
  text.push_back('e');
  text += std::to_string(scale);

  double value = 0.0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec == std::errc::result_out_of_range) value = scale > 0 ? kInfinity : 0.0;
  return negative ? -value : value;
}

}  // namespace

double NumericValue(std::string_view utf8) {
  Reader reader(utf8);
  if (reader.Peek() == '&') {
    reader.Advance();
    if (reader.Take('H', 'h')) return RadixValue(reader, 16);
    if (reader.Take('O', 'o')) return RadixValue(reader, 8);
    return RadixValue(reader, 8);  // "&17": a bare "&" before octal digits
  }
  return DecimalValue(reader);
}

std::optional<std::int32_t> ToHandle(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  // Halves to even spelled out, so a caller's change of the rounding mode cannot move it.
  const double floor = std::floor(value);
  // Exact except for values in (-0.5, 0), where rounding of 1 - |value| can only reach
  // 0.5 from above and the odd floor (-1) still carries the result to 0.
  const double fraction = value - floor;
  double rounded = floor;
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(floor, 2.0) != 0.0)) rounded = floor + 1.0;
  if (rounded < -2147483648.0 || rounded > 2147483647.0) return std::nullopt;
  return static_cast<std::int32_t>(rounded);
}

}  // namespace vantrel
