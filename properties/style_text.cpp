#include "properties/style_text.h"

#include <array>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "common/decimal_text.h"
#include "window_system/window_system.h"

namespace vantrel::properties {
namespace {

struct Flag {
  std::uint32_t bits;
  std::string_view name;
};

constexpr std::uint32_t kExMdiChild = 0x00000040;

// WS_OVERLAPPEDWINDOW contains the bits of WS_CAPTION, so it has to stand before it. It also has
// to stay the first row, since StyleText leaves it out by position.
constexpr std::array<Flag, 3> kCombinedStyles{{
    {0x00CF0000, "WS_OVERLAPPEDWINDOW"},
    {0x00C00000, "WS_CAPTION"},
    {0x80880000, "WS_POPUPWINDOW"},
}};

constexpr std::array<Flag, 14> kStyles{{
    {window_system::kWsPopup, "WS_POPUP"},
    {window_system::kWsChild, "WS_CHILD"},
    {window_system::kWsMinimize, "WS_MINIMIZE"},
    {window_system::kWsVisible, "WS_VISIBLE"},
    {window_system::kWsDisabled, "WS_DISABLED"},
    {0x04000000, "WS_CLIPSIBLINGS"},
    {0x02000000, "WS_CLIPCHILDREN"},
    {window_system::kWsMaximize, "WS_MAXIMIZE"},
    {0x00800000, "WS_BORDER"},
    {0x00400000, "WS_DLGFRAME"},
    {0x00200000, "WS_VSCROLL"},
    {0x00100000, "WS_HSCROLL"},
    {0x00080000, "WS_SYSMENU"},
    {0x00040000, "WS_THICKFRAME"},
}};

// Has to stay as long as kFrameStyles: StyleText picks one of the two in a conditional expression,
// which relies on their having the same type.
constexpr std::array<Flag, 2> kControlStyles{
    {{0x00020000, "WS_GROUP"}, {0x00010000, "WS_TABSTOP"}}};
constexpr std::array<Flag, 2> kFrameStyles{
    {{0x00020000, "WS_MINIMIZEBOX"}, {0x00010000, "WS_MAXIMIZEBOX"}}};

constexpr std::array<Flag, 22> kExStyles{{
    {0x00000001, "WS_EX_DLGMODALFRAME"},
    {0x00000004, "WS_EX_NOPARENTNOTIFY"},
    {window_system::kWsExTopmost, "WS_EX_TOPMOST"},
    {0x00000010, "WS_EX_ACCEPTFILES"},
    {0x00000020, "WS_EX_TRANSPARENT"},
    {kExMdiChild, "WS_EX_MDICHILD"},
    {0x00000080, "WS_EX_TOOLWINDOW"},
    {0x00000100, "WS_EX_WINDOWEDGE"},
    {0x00000200, "WS_EX_CLIENTEDGE"},
    {0x00000400, "WS_EX_CONTEXTHELP"},
    {0x00001000, "WS_EX_RIGHT"},
    {0x00002000, "WS_EX_RTLREADING"},
    {0x00004000, "WS_EX_LEFTSCROLLBAR"},
    {0x00010000, "WS_EX_CONTROLPARENT"},
    {0x00020000, "WS_EX_STATICEDGE"},
    {0x00040000, "WS_EX_APPWINDOW"},
    {0x00080000, "WS_EX_LAYERED"},
    {0x00100000, "WS_EX_NOINHERITLAYOUT"},
    {0x00200000, "WS_EX_NOREDIRECTIONBITMAP"},
    {0x00400000, "WS_EX_LAYOUTRTL"},
    {0x02000000, "WS_EX_COMPOSITED"},
    {0x08000000, "WS_EX_NOACTIVATE"},
}};

// Names each flag whose bits are all still in left, and takes them out.
void NameFlags(std::span<const Flag> flags, std::uint32_t& left, std::vector<std::string>& names) {
  for (const Flag& flag : flags) {
    if ((left & flag.bits) != flag.bits) continue;
    names.emplace_back(flag.name);
    left &= ~flag.bits;
  }
}

// The names, then what is left as one hexadecimal remainder.
std::vector<std::string> WithRemainder(std::vector<std::string> names, std::uint32_t left) {
  if (left != 0) names.push_back(HexText(left));
  return names;
}

std::string Written(std::uint32_t value, const std::vector<std::string>& names,
                    std::string_view nothing) {
  std::string joined;
  for (const std::string& name : names) {
    if (!joined.empty()) joined += " | ";
    joined += name;
  }
  return Hex8(value) + " (" + (joined.empty() ? std::string(nothing) : joined) + ")";
}

}  // namespace

std::vector<std::string> StyleNames(std::uint32_t style, std::uint32_t exStyle) {
  const bool control = (style & window_system::kWsChild) != 0 && (exStyle & kExMdiChild) == 0;
  std::uint32_t left = style;
  std::vector<std::string> names;
  if (!control) NameFlags(std::span(kCombinedStyles).first(1), left, names);
  NameFlags(std::span(kCombinedStyles).subspan(1), left, names);
  NameFlags(kStyles, left, names);
  NameFlags(control ? kControlStyles : kFrameStyles, left, names);
  if (style == 0) names.emplace_back("WS_OVERLAPPED");
  return WithRemainder(std::move(names), left);
}

std::vector<std::string> ExStyleNames(std::uint32_t exStyle) {
  std::uint32_t left = exStyle;
  std::vector<std::string> names;
  NameFlags(kExStyles, left, names);
  return WithRemainder(std::move(names), left);
}

std::string StyleText(std::uint32_t style, std::uint32_t exStyle) {
  return Written(style, StyleNames(style, exStyle), "WS_OVERLAPPED");
}

std::string ExStyleText(std::uint32_t exStyle) {
  return Written(exStyle, ExStyleNames(exStyle), "none");
}

}  // namespace vantrel::properties
