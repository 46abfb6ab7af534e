// UTF-16 to UTF-8 and back, from arbitrary code units and arbitrary bytes: the output is
// always valid, a valid input comes back exactly, and a bad unit or sequence is replaced
// without disturbing the text around it.
#include <cstdint>
#include <string>
#include <string_view>

#include "common/utf.h"
#include "fuzz_checks.h"

namespace vantrel::fuzz {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

bool IsHigh(char16_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLow(char16_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The units with each surrogate that is not half of a pair replaced.
std::u16string WithPairsOnly(std::u16string_view units) {
  std::u16string out;
  for (std::size_t i = 0; i < units.size(); ++i) {
    if (IsHigh(units[i]) && i + 1 < units.size() && IsLow(units[i + 1])) {
      out.push_back(units[i]);
      out.push_back(units[++i]);
    } else {
      out.push_back(IsHigh(units[i]) || IsLow(units[i]) ? kReplacement : units[i]);
    }
  }
  return out;
}

bool HasLoneSurrogate(std::u16string_view units) {
  return WithPairsOnly(units) != units;
}

void CheckUnits(std::u16string_view units) {
  const std::string utf8 = Utf16ToUtf8(units);
  VANTREL_FUZZ_CHECK(IsValidUtf8(utf8));
  VANTREL_FUZZ_CHECK(Utf8ToUtf16(utf8) == WithPairsOnly(units));
}

// The longest start of bytes that is valid UTF-8.
std::size_t ValidPrefixLength(std::string_view bytes) {
  std::size_t length = 0;
  for (std::size_t end = 1; end <= bytes.size() && end - length <= 4; ++end) {
    if (IsValidUtf8(bytes.substr(length, end - length))) length = end;
  }
  return length;
}

void CheckBytes(std::string_view bytes) {
  const std::u16string units = Utf8ToUtf16(bytes);
  VANTREL_FUZZ_CHECK(!HasLoneSurrogate(units));
  const std::string back = Utf16ToUtf8(units);
  VANTREL_FUZZ_CHECK(IsValidUtf8(back));
  if (IsValidUtf8(bytes)) {
    VANTREL_FUZZ_CHECK(back == bytes);
    return;
  }
  // Cleaning is done once for all: the cleaned text converts to itself.
  VANTREL_FUZZ_CHECK(Utf16ToUtf8(Utf8ToUtf16(back)) == back);
  // What comes before the first bad sequence passes untouched, and the rest converts as
  // it would on its own.
  const std::size_t valid = ValidPrefixLength(bytes);
  VANTREL_FUZZ_CHECK(back.substr(0, valid) == bytes.substr(0, valid));
  VANTREL_FUZZ_CHECK(back.substr(valid) == Utf16ToUtf8(Utf8ToUtf16(bytes.substr(valid))));
}

}  // namespace
}  // namespace vantrel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vantrel::fuzz;
  CheckBytes(std::string_view(reinterpret_cast<const char*>(data), size));
  std::u16string units(size / 2, u'\0');
  for (std::size_t i = 0; i < units.size(); ++i) {
    units[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
  }
  CheckUnits(units);
  return 0;
}
