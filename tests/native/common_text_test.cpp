// The text helpers: reading numbers out of text, writing them back, and UTF-8/UTF-16.
#include <gtest/gtest.h>

#include <bit>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "common/decimal_text.h"
#include "common/text_value.h"
#include "common/utf.h"

namespace vantrel {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// Shows control bytes and non-ASCII in failure messages.
std::string Visible(std::string_view text) {
  std::string out;
  for (const char c : text) {
    // Where char is signed, a byte such as 0xC3 is negative and its shifted value would index kHex
    // out of range; as unsigned it gives the digits C and 3.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) {
      out.push_back(c);
    } else {
      static constexpr char kHex[] = "0123456789ABCDEF";
      out += "\\x";
      out.push_back(kHex[byte >> 4]);
      out.push_back(kHex[byte & 0xF]);
    }
  }
  // Some tests feed in millions of characters, so the message is cut to 80 written ones. The count
  // after it is the size of the input, not of the escaped text.
  return out.size() > 80 ? out.substr(0, 80) + "... (" + std::to_string(text.size()) + " bytes)"
                         : out;
}

// Same value and, for zeros, the same sign.
void ExpectSameDouble(double expected, double actual, std::string_view input) {
  SCOPED_TRACE("input \"" + Visible(input) + "\"");
  // Compares exactly, with no tolerance, because the tests check rounding down to the last bit. A
  // NaN result fails here too, as it equals nothing.
  EXPECT_EQ(expected, actual);
  // The comparison above takes 0.0 and -0.0 as equal, so the sign has to be checked separately.
  EXPECT_EQ(std::signbit(expected), std::signbit(actual));
}

// The text is a std::string and not a character pointer so that a case can hold an embedded NUL.
struct NumericCase {
  std::string text;
  double expected;
};

void ExpectNumericValues(const std::vector<NumericCase>& cases) {
  for (const auto& c : cases) ExpectSameDouble(c.expected, NumericValue(c.text), c.text);
}

// Reading ends without an error at the first character that cannot continue the number: "1.2.3"
// gives 1.2, and "1,5" gives 1 because a comma is no decimal point. Without any digit the result
// is plain 0, so "-" gives 0.0 while "-0" keeps its sign.
TEST(NumericValue, ReadsTheDecimalNumberAtTheStart) {
  ExpectNumericValues({
      {"", 0.0},
      {"   ", 0.0},
      {"abc", 0.0},
      {"42", 42.0},
      {"  42abc", 42.0},
      {"+7", 7.0},
      {"-0", -0.0},
      {"2.5", 2.5},
      {"3.5", 3.5},
      {".5", 0.5},
      {"-.5", -0.5},
      {"5.", 5.0},
      {"1.2.3", 1.2},
      {"5-3", 5.0},
      {"1,5", 1.0},
      {"-", 0.0},
      {".", 0.0},
      {"+-5", 0.0},
      {"99999999999", 99999999999.0},
      {"0.1", 0.1},
      {"007", 7.0},
  });
}

// A marker counts only if a digit follows it, after an optional sign: "1e+" stays 1, while "25D-1"
// is 2.5. The exponent is a whole number, so "2e1.5" reads as 2e1 and the rest is dropped.
TEST(NumericValue, ReadsExponentsIncludingTheClassicD) {
  ExpectNumericValues({
      {"1e3", 1000.0},
      {"1E+3", 1000.0},
      {"1.5e-2", 0.015},
      {"1d3", 1000.0},
      {"25D-1", 2.5},
      {"1e", 1.0},
      {"1e+", 1.0},
      {"1e-x5", 1.0},
      {"1ee5", 1.0},
      {"2e1.5", 20.0},
      {"e5", 0.0},
      {".e5", 0.0},
  });
}

// Blanks vanish even between a sign, a marker and its digits, so "1e - 2" reads as 1e-2. Some
// literals below are split in two because a hexadecimal escape swallows every hexadecimal digit
// after it: "\xA0" joined to "34" would be a single escape.
TEST(NumericValue, SkipsBlanksTabsAndLineBreaksWherever) {
  ExpectNumericValues({
      {"1 2 3", 123.0},
      {"\t\n 42", 42.0},
      {"- 5", -5.0},
      {"\r\n4\r2", 42.0},
      {"2 . 5", 2.5},
      {"1 e 3", 1000.0},
      {"1e - 2", 0.01},
      {"& H 1 F", 31.0},
      // Only those four: any other character, ASCII or not, ends the number.
      {"\v5", 0.0},
      {"\f5", 0.0},
      {"12\xC2\xA0"
       "34",
       12.0},                  // no-break space
      {"4\xEF\xBC\x92", 4.0},  // fullwidth digit two
      {std::string("3\0"
                   "4",
                   3),
       3.0},  // embedded NUL
      {"\xFF"
       "5",
       0.0},
  });
}

// The size of the value picks the width: up to 0xFFFF it reads as signed 16-bit, above that as
// signed 32-bit. So &H8000 is -32768, but &H10000 is 65536. A bare & means octal, which is why
// "&17" is 15 and "&8", having no octal digit, is 0.
TEST(NumericValue, ReadsHexAndOctalAsSigned16Or32BitNumbers) {
  ExpectNumericValues({
      {"&H1F", 31.0},
      {"&h1f", 31.0},
      {"&H7FFF", 32767.0},
      {"&HFFFF", -1.0},
      {"&H8000", -32768.0},
      {"&H10000", 65536.0},
      {"&H7FFFFFFF", 2147483647.0},
      {"&H80000000", -2147483648.0},
      {"&HFFFFFFFF", -1.0},
      // Widths follow the value, so leading zeros change nothing.
      {"&H0000FFFF", -1.0},
      {"&H0000000000001F", 31.0},
      // Past 32 bits there is no value left to give.
      {"&H100000000", kInf},
      {"&HFFFFFFFFFFFFFFFFFFFFFFFF", kInf},
      {"&O17", 15.0},
      {"&o17", 15.0},
      {"&17", 15.0},
      {"&O177777", -1.0},
      {"&O200000", 65536.0},
      {"&O37777777777", -1.0},
      {"&O40000000000", kInf},
      {"&H1G", 1.0},
      {"&O78", 7.0},
      {"&Hxyz", 0.0},
      {"&H", 0.0},
      {"&", 0.0},
      {"&8", 0.0},
      {"&Ox", 0.0},
      // A sign belongs to decimal numbers only.
      {"-&H1F", 0.0},
  });
}

// Overflow gives an infinity and underflow a zero, both with the sign of the text. An exponent of
// twenty nines does not fit 64 bits, so the reader must cope with one it cannot store, and a zero
// stays zero whatever the exponent. Near the bottom, 3e-324 is more than half the smallest
// subnormal (about 4.94e-324) and rounds up to it; 2e-324 is less than half and becomes 0.
TEST(NumericValue, GivesInfinityOrZeroOutsideTheDoubleRange) {
  const double max = std::numeric_limits<double>::max();
  const double min_subnormal = std::numeric_limits<double>::denorm_min();
  ExpectNumericValues({
      {"1e999", kInf},
      {"-1e999", -kInf},
      {"1e99999999999999999999", kInf},
      {"-1e99999999999999999999", -kInf},
      {"1e-99999", 0.0},
      {"-1e-99999", -0.0},
      {"1e-99999999999999999999", 0.0},
      {"0e99999999999999999999", 0.0},
      {"1.7976931348623157e308", max},
      {"1.7976931348623159e308", kInf},
      {"4.9406564584124654e-324", min_subnormal},
      {"3e-324", min_subnormal},
      {"2e-324", 0.0},
      {"2.2250738585072014e-308", std::numeric_limits<double>::min()},
  });
}

// Where the point stands must count every digit, also those not kept for conversion.
TEST(NumericValue, PlacesThePointAcrossLongDigitRuns) {
  // In the third case 12345 is followed by 4000 zeros and then scaled by 10^-4002, which leaves
  // 12345 / 100 = 123.45. Losing count of a single zero would make the result ten times too small.
  const std::string zeros(4000, '0');
  ExpectNumericValues({
      {"1" + zeros + "e-4000", 1.0},
      {"0." + zeros + "25e4001", 2.5},
      {"12345" + zeros + "e-4002", 123.45},
      {"-0." + zeros + "1", -0.0},
      {std::string(5000, '9'), kInf},
      {"0." + std::string(5000, '9'), 1.0},
  });
}

// 9007199254740993 lies halfway between two doubles; only a nonzero digit thousands of
// places later decides the rounding, so every digit has to take part.
TEST(NumericValue, RoundsCorrectlyWhenTheDecidingDigitIsFarOut) {
  const std::string halfway = "9007199254740993.";
  // The 16 digits and the point of halfway make 17 characters, so the zeros fill the text up to
  // 5000 and the deciding digit is character 5001.
  const std::string zeros(5000 - 17, '0');
  // The doubles around 9007199254740993 are ...992 and ...994. An exact tie goes to the one with
  // the even significand, ...992, and any nonzero digit further on tips it to ...994. By the same
  // rule ...995 goes up to ...996.
  ExpectNumericValues({
      {halfway + zeros + "1", 9007199254740994.0},
      {halfway + zeros + "0", 9007199254740992.0},
      {"-" + halfway + zeros + "1", -9007199254740994.0},
      {"9007199254740993", 9007199254740992.0},
      {"9007199254740995", 9007199254740996.0},
  });
}

// The decimal digits of 5^n, most significant first.
std::string PowerOfFiveDigits(int n) {
  // Digits are kept lowest first so that a new top digit can simply be appended. From 25, held as
  // {5, 2}: 5 * 5 = 25 leaves 5 and carries 2, then 2 * 5 + 2 = 12 leaves 2 and carries 1. That
  // gives {5, 2, 1}, read backwards as 125.
  std::vector<int> little_endian{1};
  for (int i = 0; i < n; ++i) {
    int carry = 0;
    for (int& d : little_endian) {
      const int product = d * 5 + carry;
      d = product % 10;
      carry = product / 10;
    }
    // The carry is at most 4, since 9 * 5 + 4 = 49, so one new digit holds all of it.
    if (carry != 0) little_endian.push_back(carry);
  }
  std::string digits;
  for (auto it = little_endian.rbegin(); it != little_endian.rend(); ++it) {
    digits.push_back(static_cast<char>('0' + *it));
  }
  return digits;
}

// Exact halfway points with many significant digits round to even only when all of them
// are read; a digit past them tips the rounding up.
TEST(NumericValue, RoundsExactHalfwayPointsToEven) {
  // This is exactly 1 + 2^-53, the midpoint between 1 and the next double, 1 + 2^-52.
  const std::string one_and_half_ulp = "1.00000000000000011102230246251565404236316680908203125";
  // 5 * 2^-1075 = 5^1076 * 10^-1075 (753 digits), halfway between 2 and 3 times the
  // smallest subnormal.
  const std::string five_halves_subnormal = PowerOfFiveDigits(1076);
  // Checks the helper before its result is used: 1076 * log10(5) is about 752.1, which makes 753
  // digits.
  ASSERT_EQ(753u, five_halves_subnormal.size());
  const double subnormal = std::numeric_limits<double>::denorm_min();
  // Adds 301 digits. Behind an integer they scale it by 10^301, so the last case lowers its
  // exponent from -1075 to -1376 to make up for it.
  const std::string far_one = std::string(300, '0') + "1";
  ExpectNumericValues({
      {one_and_half_ulp, 1.0},
      {one_and_half_ulp + far_one, std::nextafter(1.0, 2.0)},
      {five_halves_subnormal + "e-1075", 2 * subnormal},
      {five_halves_subnormal + far_one + "e-1376", 3 * subnormal},
  });
}

// No time is measured, but a reader that went back over the text for each character would
// practically never finish on four million of them. The runs also check that leading zeros do not
// count towards the 32-bit limit and that a second point ends the number.
TEST(NumericValue, ReadsMegabyteInputsInOnePass) {
  constexpr std::size_t kSize = 4'000'000;
  ExpectNumericValues({
      {std::string(kSize, ' ') + "7", 7.0},
      {std::string(kSize, '0') + "7", 7.0},
      {"1e" + std::string(kSize, '9'), kInf},
      {"1e-" + std::string(kSize, '9'), 0.0},
      {"&H" + std::string(kSize, 'F'), kInf},
      {"&H" + std::string(kSize, '0') + "1F", 31.0},
      {std::string(kSize, '.'), 0.0},
  });
}

// The C library reads the same decimal grammar (once blanks are gone and D is E) and rounds
// correctly, so it serves as an independent oracle on random texts of number characters.
TEST(NumericValue, AgreesWithTheCLibraryOnRandomDecimalTexts) {
  // The fixed seed makes a failure repeat. The standard fixes the numbers mt19937 gives, and
  // taking remainders instead of using the library's distributions keeps the texts alike across
  // standard libraries.
  std::mt19937 random(20240611);
  // The repeated characters raise the odds of 0, 9 and the point, and # ends a number. There is no
  // x, i or n here: strtod also reads hexadecimal numbers, infinities and NaNs, and would then
  // disagree with the grammar under test.
  const std::string alphabet = "0123456789000999..eEdD+-#";
  const std::string blanks = " \t\n\r";
  for (int round = 0; round < 20000; ++round) {
    std::string plain;
    // One text in fifty has 700 to 1199 characters, nearly all digits, to exercise long
    // significands. The others have at most 23, where signs, points and markers often meet in odd
    // orders.
    const bool long_run = round % 50 == 0;
    const std::size_t length = long_run ? 700 + random() % 500 : random() % 24;
    for (std::size_t i = 0; i < length; ++i) {
      plain.push_back(long_run && random() % 100 != 0 ? "0123456789"[random() % 10]
                                                      : alphabet[random() % alphabet.size()]);
    }
    std::string spaced;
    for (const char c : plain) {
      // Puts a blank before about a quarter of the characters. Blanks do not count, so the same
      // oracle value has to hold for both texts.
      if (random() % 4 == 0) spaced.push_back(blanks[random() % blanks.size()]);
      spaced.push_back(c);
    }
    std::string oracle_text = plain;
    for (char& c : oracle_text) {
      if (c == 'd' || c == 'D') c = 'e';
    }
    // When nothing converts, some C libraries still answer -0 for a lone "-".
    char* end = nullptr;
    const double converted = std::strtod(oracle_text.c_str(), &end);
    const double oracle = end == oracle_text.c_str() ? 0.0 : converted;
    ExpectSameDouble(oracle, NumericValue(plain), plain);
    ExpectSameDouble(oracle, NumericValue(spaced), spaced);
    // Stops at the first failing text, so that one fault does not fill the log with thousands of
    // messages.
    if (HasFailure()) break;
  }
}

TEST(NumericValue, NeverGivesNaNOnArbitraryBytes) {
  std::mt19937 random(7);
  for (int round = 0; round < 20000; ++round) {
    std::string bytes(random() % 40, '\0');
    for (char& c : bytes) c = static_cast<char>(random() % 256);
    // Purely random bytes seldom start a number, so half of the rounds get a prefix: "&" when
    // round is a multiple of 4, "1e" for the other even rounds.
    if (round % 2 == 0) bytes.insert(0, round % 4 == 0 ? "&" : "1e");
    const double value = NumericValue(bytes);
    ASSERT_FALSE(std::isnan(value)) << Visible(bytes);
  }
}

// The limits apply after rounding: 2147483647.5 would become 2147483648 and is refused, while
// -2147483648.5 goes to the even -2147483648 and fits. The value 0.49999999999999994 catches
// rounding done by adding 0.5, since that sum is itself rounded to 1.
TEST(ToHandle, RoundsHalvesToEvenAndRefusesWhatDoesNotFit) {
  struct Case {
    double value = 0;
    std::optional<std::int32_t> expected;
  };
  const Case cases[] = {
      {2.5, 2},
      {3.5, 4},
      {-2.5, -2},
      {-3.5, -4},
      {0.5, 0},
      {1.5, 2},
      {-0.5, 0},
      {-1.5, -2},
      {0.49999999999999994, 0},
      {-0.49999999999999994, 0},
      {2.4999999999999996, 2},
      {2.5000000000000004, 3},
      {-0.0, 0},
      {1e-300, 0},
      {2147483647.0, 2147483647},
      {2147483647.4, 2147483647},
      {2147483647.5, std::nullopt},
      {2147483648.0, std::nullopt},
      {2147483646.5, 2147483646},
      {-2147483648.0, -2147483648},
      {-2147483648.5, -2147483648},
      {-2147483648.6, std::nullopt},
      {-2147483649.5, std::nullopt},
      {1e300, std::nullopt},
      {-1e300, std::nullopt},
      {kInf, std::nullopt},
      {-kInf, std::nullopt},
      {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.expected, ToHandle(c.value)) << DecimalText(c.value);
  }
}

TEST(ToHandle, IgnoresTheCurrentRoundingMode) {
  const int saved = std::fegetround();
  // A conversion that followed the mode would give 3, -3 and 1 under FE_UPWARD instead of 2, -4
  // and 0.
  for (const int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
    ASSERT_EQ(0, std::fesetround(mode));
    // Volatile so the calls happen at run time, under the mode just set.
    volatile double two_and_half = 2.5;
    volatile double minus_three_and_half = -3.5;
    volatile double just_below_half = 0.49999999999999994;
    const auto a = ToHandle(two_and_half);
    const auto b = ToHandle(minus_three_and_half);
    const auto c = ToHandle(just_below_half);
    // The mode belongs to the whole thread, so it is put back before the checks and their messages
    // run.
    std::fesetround(saved);
    EXPECT_EQ(std::optional<std::int32_t>(2), a) << "mode " << mode;
    EXPECT_EQ(std::optional<std::int32_t>(-4), b) << "mode " << mode;
    EXPECT_EQ(std::optional<std::int32_t>(0), c) << "mode " << mode;
  }
}

// The smallest value has no positive counterpart in 64 bits, so writing it by negating first would
// overflow.
TEST(DecimalText, WritesIntegersPlainly) {
  struct Case {
    std::int64_t value;
    const char* expected;
  };
  const Case cases[] = {
      {0, "0"},
      {7, "7"},
      {-5, "-5"},
      {1234567890123, "1234567890123"},
      {std::numeric_limits<std::int64_t>::max(), "9223372036854775807"},
      {std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.expected, DecimalText(c.value));
}

// A double gets the fewest digits that still read back as the same value. Plain notation reaches
// up to 1e20 and down to 0.000001; 1e21 and 1e-7 already take an exponent. Negative zero loses its
// sign. The literal 9007199254740993.0 has no double of its own and is already ...992 when
// DecimalText receives it.
TEST(DecimalText, WritesDoublesShortestAndWholeNumbersAsIntegers) {
  struct Case {
    double value;
    const char* expected;
  };
  const Case cases[] = {
      {11.0, "11"},
      {-5.0, "-5"},
      {0.0, "0"},
      {-0.0, "0"},
      {9007199254740993.0, "9007199254740992"},
      {-9223372036854775808.0, "-9223372036854775808"},
      // 2^63 no longer fits: its shortest digits, still without an exponent.
      {9223372036854775808.0, "9223372036854776000"},
      {1e20, "100000000000000000000"},
      {1e21, "1e+21"},
      {1e300, "1e+300"},
      {2.5, "2.5"},
      {-2.5, "-2.5"},
      {0.1, "0.1"},
      {-0.1, "-0.1"},
      {1.0 / 3.0, "0.3333333333333333"},
      {123.456, "123.456"},
      {4503599627370495.5, "4503599627370495.5"},
      {0.0001, "0.0001"},
      {0.000001, "0.000001"},
      {1.5e-6, "0.0000015"},
      {1e-7, "1e-7"},
      {1.5e-7, "1.5e-7"},
      {5e-324, "5e-324"},
      {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
      {kInf, "inf"},
      {-kInf, "-inf"},
      {std::numeric_limits<double>::quiet_NaN(), "nan"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.expected, DecimalText(c.value));
}

TEST(DecimalText, ReadsBackToTheSameDoubleThroughNumericValue) {
  std::mt19937_64 random(42);
  for (int round = 0; round < 20000; ++round) {
    // Random bit patterns cover every exponent; short decimals cover everyday values.
    double value = 0;
    if (round % 2 == 0) {
      value = std::bit_cast<double>(static_cast<std::uint64_t>(random()));
      // Infinities and NaNs are written as words, which hold no number to read back.
      if (!std::isfinite(value)) continue;
    } else {
      // Gives a whole number from -1000000 to 1000000 divided by a power of two up to 2^39. The
      // remainder is made signed before the subtraction, because an unsigned difference would wrap
      // around instead of going below zero.
      value = static_cast<double>(static_cast<std::int64_t>(random() % 2000001) - 1000000) /
              static_cast<double>(std::int64_t{1} << (random() % 40));
    }
    const std::string text = DecimalText(value);
    // Takes 0.0 and -0.0 as equal, as it must, since DecimalText writes both as "0".
    ASSERT_EQ(value, NumericValue(text)) << text;
  }
}

// The width is a minimum: 66048 keeps its five digits at width 4, and a width of zero or less adds
// nothing. Negative values get no padding at any width.
TEST(PadNumber, ZeroPadsNonNegativeValuesToTheWidth) {
  struct Case {
    std::int32_t value;
    std::int16_t width;
    const char* expected;
  };
  const Case cases[] = {
      {5, 4, "0005"},
      {123, 4, "0123"},
      {0, 4, "0000"},
      {4660, 4, "4660"},
      {66048, 4, "66048"},
      {-5, 4, "-5"},
      {-2147483647 - 1, 12, "-2147483648"},
      {1, 10, "0000000001"},
      {7, 1, "7"},
      {7, 0, "7"},
      {7, -3, "7"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.expected, PadNumber(c.value, c.width)) << c.value << " width " << c.width;
  }
}

// Valid pairs are checked in both directions. The replacement tests use a pair one way only, since
// U+FFFD does not tell which bad input it stands for.
struct UtfPair {
  std::string utf8;
  std::u16string utf16;
};

// The cases sit on both sides of each change in encoded length (U+007F and U+0080, U+07FF and
// U+0800, U+FFFF and U+10000) and of the surrogate range (U+D7FF and U+E000). Text with a NUL
// needs its length given, or the literal would end there.
TEST(Utf, ConvertsValidTextBothWays) {
  const UtfPair pairs[] = {
      {"", u""},
      {"Vantrel 1.0", u"Vantrel 1.0"},
      {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
      {"\x7F", u"\x7F"},
      {"\xC2\x80", u"\x0080"},
      {"\xC3\xA9", u"\x00E9"},
      {"\xDF\xBF", u"\x07FF"},
      {"\xE0\xA0\x80", u"\x0800"},
      {"\xE2\x82\xAC", u"\x20AC"},
      {"\xED\x9F\xBF", u"\xD7FF"},
      {"\xEE\x80\x80", u"\xE000"},
      {"\xEF\xBF\xBD", u"\xFFFD"},
      {"\xEF\xBF\xBF", u"\xFFFF"},
      {"\xF0\x90\x80\x80", u"\xD800\xDC00"},
      {"\xF0\x9F\x98\x80", u"\xD83D\xDE00"},
      {"\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},
      {"x\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80y", u"x\x00E9\x20AC\xD83D\xDE00y"},
  };
  for (const auto& p : pairs) {
    EXPECT_EQ(p.utf16, Utf8ToUtf16(p.utf8)) << Visible(p.utf8);
    EXPECT_EQ(p.utf8, Utf16ToUtf8(p.utf16)) << Visible(p.utf8);
  }
}

// One U+FFFD for each maximal piece of a bad sequence, as browsers decode.
TEST(Utf, ReplacesEachBadUtf8Sequence) {
  // E2 82 before "A" is a good start cut short, so both bytes share one U+FFFD and the "A"
  // survives. In E0 80 80 the second byte can never follow E0, so no piece is longer than one byte
  // and there are three replacements.
  const UtfPair cases[] = {
      {"\x80", u"\xFFFD"},
      {"\xBF\x80", u"\xFFFD\xFFFD"},
      {"a\xC3", u"a\xFFFD"},
      {"\xC3(", u"\xFFFD("},
      {"\xE2\x82", u"\xFFFD"},
      {"\xE2\x82"
       "A",
       u"\xFFFD"
       "A"},
      {"\xE2(\xA1", u"\xFFFD(\xFFFD"},
      {"\xF0\x9F\x98", u"\xFFFD"},
      {"\xF0\x9F\x98\xF0\x9F\x98\x80", u"\xFFFD\xD83D\xDE00"},
      // Overlong forms: the lead or the second byte is already out of range.
      {"\xC0\x80", u"\xFFFD\xFFFD"},
      {"\xC1\xBF", u"\xFFFD\xFFFD"},
      {"\xE0\x80\x80", u"\xFFFD\xFFFD\xFFFD"},
      {"\xE0\x9F\xBF", u"\xFFFD\xFFFD\xFFFD"},
      {"\xF0\x8F\xBF\xBF", u"\xFFFD\xFFFD\xFFFD\xFFFD"},
      // Surrogate code points encoded directly.
      {"\xED\xA0\x80", u"\xFFFD\xFFFD\xFFFD"},
      {"\xED\xBF\xBF", u"\xFFFD\xFFFD\xFFFD"},
      {"\xED\xA0\xBD\xED\xB8\x80", u"\xFFFD\xFFFD\xFFFD\xFFFD\xFFFD\xFFFD"},
      // Past U+10FFFF, and bytes that never start a sequence.
      {"\xF4\x90\x80\x80", u"\xFFFD\xFFFD\xFFFD\xFFFD"},
      {"\xF5\x80", u"\xFFFD\xFFFD"},
      {"\xF8\x88\x80\x80\x80", u"\xFFFD\xFFFD\xFFFD\xFFFD\xFFFD"},
      {"\xFE\xFF", u"\xFFFD\xFFFD"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.utf16, Utf8ToUtf16(c.utf8)) << Visible(c.utf8);
}

// A high surrogate survives only with a low one right behind it. In D800 D800 DC00 just the first
// is replaced and the other two become F0 90 80 80; DC00 D800 has its halves in the wrong order
// and gives two replacements.
TEST(Utf, ReplacesUnpairedSurrogates) {
  const UtfPair cases[] = {
      {"\xEF\xBF\xBD", u"\xD800"},
      {"\xEF\xBF\xBD", u"\xDFFF"},
      {"\xEF\xBF\xBD"
       "a",
       u"\xDBFF"
       "a"},
      {"a\xEF\xBF\xBD", u"a\xDC00"},
      {"\xEF\xBF\xBD\xEF\xBF\xBD", u"\xDC00\xD800"},
      {"\xEF\xBF\xBD\xEF\xBF\xBD", u"\xDC00\xDC00"},
      {"\xEF\xBF\xBD\xF0\x90\x80\x80", u"\xD800\xD800\xDC00"},
      {std::string("\xEF\xBF\xBD\0", 4), std::u16string(u"\xD800\0", 2)},
  };
  for (const auto& c : cases) EXPECT_EQ(c.utf8, Utf16ToUtf8(c.utf16)) << Visible(c.utf8);
}

// Every single code unit and every surrogate pair: the encoded length follows the code
// point's range, and decoding gives back exactly what went in.
TEST(Utf, EncodesEveryCodePoint) {
  // The counter is wider than 16 bits because a char16_t would wrap from 0xFFFF to 0 and the loop
  // would never end.
  for (std::uint32_t unit = 0; unit <= 0xFFFF; ++unit) {
    const std::u16string one(1, static_cast<char16_t>(unit));
    const std::string utf8 = Utf16ToUtf8(one);
    // A single surrogate becomes U+FFFD and cannot come back, so the round trip below is skipped
    // for it.
    if (unit >= 0xD800 && unit <= 0xDFFF) {
      ASSERT_EQ("\xEF\xBF\xBD", utf8) << std::hex << unit;
      continue;
    }
    const std::size_t length = unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3;
    ASSERT_EQ(length, utf8.size()) << std::hex << unit;
    ASSERT_EQ(one, Utf8ToUtf16(utf8)) << std::hex << unit;
  }
  // The 1024 high and 1024 low halves make 1048576 pairs, exactly the code points from U+10000 to
  // U+10FFFF.
  for (std::uint32_t high = 0xD800; high <= 0xDBFF; ++high) {
    for (std::uint32_t low = 0xDC00; low <= 0xDFFF; ++low) {
      const std::u16string pair{static_cast<char16_t>(high), static_cast<char16_t>(low)};
      const std::string utf8 = Utf16ToUtf8(pair);
      ASSERT_EQ(4u, utf8.size()) << std::hex << high << ' ' << low;
      ASSERT_EQ(pair, Utf8ToUtf16(utf8)) << std::hex << high << ' ' << low;
    }
  }
}

// Whatever goes in, what comes out is valid UTF-8: converting it again changes nothing.
TEST(Utf, ArbitraryInputComesOutAsValidUtf8) {
  std::mt19937 random(99);
  const auto expect_valid = [](const std::string& utf8) {
    ASSERT_EQ(utf8, Utf16ToUtf8(Utf8ToUtf16(utf8))) << Visible(utf8);
  };
  for (int round = 0; round < 20000; ++round) {
    std::string bytes(random() % 16, '\0');
    for (char& c : bytes) c = static_cast<char>(random() % 256);
    const std::u16string from_bytes = Utf8ToUtf16(bytes);
    // A UTF-16 unit never costs less than one byte: up to three bytes make one unit, four make a
    // pair, and a replacement stands for at least one byte.
    ASSERT_LE(from_bytes.size(), bytes.size()) << Visible(bytes);
    expect_valid(Utf16ToUtf8(from_bytes));

    // Mostly surrogates, in any order.
    std::u16string units(random() % 8, u'\0');
    for (char16_t& u : units) {
      // Three units in four come from D800 to DFFF, high and low halves alike, so proper pairs and
      // stray halves both turn up often.
      u = static_cast<char16_t>(random() % 4 == 0 ? random() % 0x10000 : 0xD800 + random() % 0x800);
    }
    expect_valid(Utf16ToUtf8(units));
    // A failed ASSERT inside expect_valid leaves only the lambda, so the loop has to look for the
    // failure itself.
    if (HasFatalFailure()) return;
  }
}

}  // namespace
}  // namespace vantrel
