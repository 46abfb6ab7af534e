// UTF-8 is the text of the program's own API; UTF-16 exists only at the Win32 edge.
#pragma once

#include <string>
#include <string_view>

namespace vantrel {

// Invalid UTF-8 becomes U+FFFD, one per bad sequence.
std::u16string Utf8ToUtf16(std::string_view utf8);

// Unpaired surrogates become U+FFFD; embedded NULs are kept as they are.
std::string Utf16ToUtf8(std::u16string_view utf16);

#ifdef _WIN32
std::wstring ToWide(std::string_view utf8);
std::string FromWide(std::wstring_view wide);
#endif

}  // namespace vantrel
