// The Properties window's lines about the accessible element at its point, which come
// after the window's lines, once the lookup answers:
// - "Element Role": the system's text of the role, then its number: "push button (43)";
// - "Element State": the words of the bits that hold, joined by ", ", then the bits:
//   "checked, focusable (0x00100010)";
// - "Element Rectangle": as the window's rectangles; "Element Child ID": the number, "0"
//   followed by "(the object itself)" for the object rather than a simple child of it;
// - texts on one line, as the window's text; a value the element does not give: "none";
// - no element: the one line "Element: none"; no answer within the bound, or a hung target:
//   "Element: not responding"; no answer yet: no line at all.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "accessibility/accessibility.h"

namespace vantrel::properties {

// What a line shows for a value the element does not give, and for no element.
inline constexpr std::string_view kNone = "none";
inline constexpr std::string_view kNotResponding = "not responding";
inline constexpr std::string_view kObjectItself = "(the object itself)";

std::vector<std::string> ElementLines(const accessibility::Answer& answer);

}  // namespace vantrel::properties
