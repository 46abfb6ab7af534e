// NumericValue and ToHandle on arbitrary bytes. Besides never crashing, a value must agree
// with a plain reading of the text: decimal numbers with the C library's correctly
// rounded strtod, "&H"/"&O" numbers digit by digit; ToHandle must agree with nearbyint.
#include <bit>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "common/text_value.h"
#include "fuzz_checks.h"

namespace vantrel::fuzz {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

bool SameBits(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

std::string WithoutBlanks(std::string_view text) {
  std::string visible;
  for (const char c : text) {
    if (!IsBlank(c)) visible.push_back(c);
  }
  return visible;
}

// The decimal number at the start of a text without blanks, rewritten in the form strtod
// reads: the exponent marker D becomes e, and a marker without digits is dropped.
double DecimalOracle(std::string_view text) {
  std::string number;
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) number.push_back(text[i++]);
  std::size_t digits = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i, ++digits) number.push_back(text[i]);
  if (i < text.size() && text[i] == '.') {
    number.push_back(text[i++]);
    for (; i < text.size() && IsDigit(text[i]); ++i, ++digits) number.push_back(text[i]);
  }
  if (digits == 0) return 0.0;
  const auto isMarker = [](char c) { return c == 'E' || c == 'e' || c == 'D' || c == 'd'; };
  if (i < text.size() && isMarker(text[i])) {
    std::string exponent = "e";
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) exponent.push_back(text[j++]);
    const std::size_t firstDigit = j;
    for (; j < text.size() && IsDigit(text[j]); ++j) exponent.push_back(text[j]);
    if (j > firstDigit) number += exponent;
  }
  return std::strtod(number.c_str(), nullptr);
}

// "&H", "&O" or a bare "&", then digits, in a text without blanks: a 16-bit value reads
// signed, a 32-bit value reads signed, anything longer is infinity.
double RadixOracle(std::string_view text) {
  std::size_t i = 1;
  int radix = 8;
  if (i < text.size() && (text[i] == 'H' || text[i] == 'h')) {
    radix = 16;
    ++i;
  } else if (i < text.size() && (text[i] == 'O' || text[i] == 'o')) {
    ++i;
  }
  const std::string_view alphabet = radix == 16 ? "0123456789abcdef" : "01234567";
  std::uint64_t value = 0;
  bool anyDigit = false;
  for (; i < text.size(); ++i) {
    const char lower =
        (text[i] >= 'A' && text[i] <= 'F') ? static_cast<char>(text[i] + 32) : text[i];
    const std::size_t digit = alphabet.find(lower);
    if (digit == std::string_view::npos) break;
    anyDigit = true;
    value = value * static_cast<std::uint64_t>(radix) + digit;
    if (value > 0xFFFFFFFFu) return kInfinity;
  }
  if (!anyDigit) return 0.0;
  if (value <= 0xFFFF) return static_cast<std::int16_t>(value);
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

void CheckToHandle(double value) {
  const std::optional<std::int32_t> handle = ToHandle(value);
  const bool fits = std::isfinite(value) && value >= -2147483648.5 && value < 2147483647.5;
  VANTREL_FUZZ_CHECK(handle.has_value() == fits);
  if (handle) {
    // nearbyint rounds halves to even under the default rounding mode.
    VANTREL_FUZZ_CHECK(static_cast<double>(*handle) == std::nearbyint(value));
  }
}

void CheckText(std::string_view text) {
  const double value = NumericValue(text);
  VANTREL_FUZZ_CHECK(!std::isnan(value));
  VANTREL_FUZZ_CHECK(SameBits(value, NumericValue(text)));
  CheckToHandle(value);

  const std::string visible = WithoutBlanks(text);
  VANTREL_FUZZ_CHECK(SameBits(value, NumericValue(visible)));

  // A character that can continue no number ends the reading where it stands.
  VANTREL_FUZZ_CHECK(SameBits(value, NumericValue(std::string(text) + '!')));

  if (!visible.empty() && visible[0] == '&') {
    const double expected = RadixOracle(visible);
    VANTREL_FUZZ_CHECK(SameBits(value, expected));
    return;
  }
  VANTREL_FUZZ_CHECK(SameBits(value, DecimalOracle(visible)));
  // A sign before a number negates it exactly; before no number at all it changes nothing.
  const bool startsNumber =
      !visible.empty() &&
      (IsDigit(visible[0]) || (visible[0] == '.' && visible.size() > 1 && IsDigit(visible[1])));
  if (startsNumber) {
    VANTREL_FUZZ_CHECK(SameBits(NumericValue("-" + visible), -value));
  }
}

}  // namespace
}  // namespace vantrel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  VANTREL_FUZZ_CHECK(std::fegetround() == FE_TONEAREST);
  vantrel::fuzz::CheckText(std::string_view(reinterpret_cast<const char*>(data), size));
  // The same bytes as a double, to reach every value ToHandle can be given.
  if (size >= sizeof(double)) {
    double raw = 0;
    std::memcpy(&raw, data, sizeof raw);
    vantrel::fuzz::CheckToHandle(raw);
  }
  return 0;
}
