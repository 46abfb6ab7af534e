// The bare tick's window class, by which the benchmark finds its window.
#pragma once

#include <string_view>

namespace vantrel::bench {

// A literal: data() ends in a NUL, so it serves as a class name too.
inline constexpr std::wstring_view kBareTickWindowClass = L"VantrelBareTick";

}  // namespace vantrel::bench
