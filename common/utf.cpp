#include "common/utf.h"

#include <cstdint>

namespace vantrel {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes UTF-8 and hands each code point to emit. A bad sequence is replaced by one
// U+FFFD per maximal subpart (the practice Unicode recommends and browsers follow): the
// bytes of a valid prefix are swallowed together and decoding resumes at the first byte
// that broke it. The allowed range of the second byte is what rules out overlong forms,
// surrogates (ED A0..BF) and values past U+10FFFF in one place.
template <typename Emit>
void DecodeUtf8(std::string_view utf8, Emit emit) {
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i++]);
    if (lead < 0x80) {
      emit(lead);
      continue;
    }
    int length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    char32_t code = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      code = lead & 0x0F;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      code = lead & 0x07;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      emit(kReplacement);  // a stray continuation byte, C0, C1 or F5..FF
      continue;
    }
    bool complete = true;
    for (int n = 1; n < length; ++n) {
      // Past the end reads as 0, which no continuation range admits.
      const auto byte = i < utf8.size() ? static_cast<unsigned char>(utf8[i]) : 0;
      if (byte < low || byte > high) {
        complete = false;
        break;
      }
      code = (code << 6) | (byte & 0x3F);
      ++i;
      low = 0x80;
      high = 0xBF;
    }
    emit(complete ? code : kReplacement);
  }
}

// Decodes UTF-16 code units of any 16-bit type; an unpaired surrogate becomes U+FFFD.
template <typename Unit, typename Emit>
void DecodeUtf16(std::basic_string_view<Unit> utf16, Emit emit) {
  std::size_t i = 0;
  while (i < utf16.size()) {
    const auto unit = static_cast<char32_t>(static_cast<std::uint16_t>(utf16[i++]));
    if (unit < 0xD800 || unit > 0xDFFF) {
      emit(unit);
    } else if (unit <= 0xDBFF && i < utf16.size()) {
      const auto next = static_cast<char32_t>(static_cast<std::uint16_t>(utf16[i]));
      if (next >= 0xDC00 && next <= 0xDFFF) {
        emit(0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
        ++i;
      } else {
        emit(kReplacement);
      }
    } else {
      emit(kReplacement);
    }
  }
}

// Code points reaching here are scalar values: both decoders replace anything else.
template <typename Unit>
void AppendUtf16(std::basic_string<Unit>& out, char32_t code) {
  if (code < 0x10000) {
    out.push_back(static_cast<Unit>(code));
  } else {
    out.push_back(static_cast<Unit>(0xD800 + ((code - 0x10000) >> 10)));
    out.push_back(static_cast<Unit>(0xDC00 + ((code - 0x10000) & 0x3FF)));
  }
}

void AppendUtf8(std::string& out, char32_t code) {
  const auto byte = [&out](char32_t b) { out.push_back(static_cast<char>(b)); };
  if (code < 0x80) {
    byte(code);
  } else if (code < 0x800) {
    byte(0xC0 | (code >> 6));
    byte(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    byte(0xE0 | (code >> 12));
    byte(0x80 | ((code >> 6) & 0x3F));
    byte(0x80 | (code & 0x3F));
  } else {
    byte(0xF0 | (code >> 18));
    byte(0x80 | ((code >> 12) & 0x3F));
    byte(0x80 | ((code >> 6) & 0x3F));
    byte(0x80 | (code & 0x3F));
  }
}

template <typename Unit>
std::basic_string<Unit> ToUtf16Units(std::string_view utf8) {
  std::basic_string<Unit> out;
  out.reserve(utf8.size());
  DecodeUtf8(utf8, [&out](char32_t code) { AppendUtf16(out, code); });
  return out;
}

template <typename Unit>
std::string FromUtf16Units(std::basic_string_view<Unit> utf16) {
  std::string out;
  out.reserve(utf16.size());
  DecodeUtf16(utf16, [&out](char32_t code) { AppendUtf8(out, code); });
  return out;
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view utf8) {
  return ToUtf16Units<char16_t>(utf8);
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
  return FromUtf16Units(utf16);
}

#ifdef _WIN32
static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows' wchar_t holds UTF-16 code units");

std::wstring ToWide(std::string_view utf8) {
  return ToUtf16Units<wchar_t>(utf8);
}

std::string FromWide(std::wstring_view wide) {
  return FromUtf16Units(wide);
}
#endif

}  // namespace vantrel
