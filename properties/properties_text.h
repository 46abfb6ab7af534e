// The Properties window's text: every property of one window, one "Name: value" line each,
// named as properties/property_names.h has them.
//
// How values are written:
// - handles: "Window Handle" in decimal and as 0x and eight upper-case hexadecimal digits of
//   the 32-bit value; "Parent" and "Owner" in decimal, as the report writes handles, with the
//   class name in brackets ("65640 (Notepad)"), or "none";
// - "Window Text" and "Classname" whole, each tab, line break (CR, LF or CR LF) or other
//   control character as one blank, so the text keeps to its line; nothing is trimmed;
// - rectangles on the screen: "left, top, right, bottom (width x height)";
// - a window that is gone (before or during the snapshot), or handle 0: the one handle line,
//   "Window Handle: 65640 (0x00010068), this window no longer exists" or
//   "Window Handle: 0 (no window)".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/types.h"
#include "window_system/window_system.h"

namespace vantrel::properties {

// The Properties of a window as "Name: value" lines, in the order shown, a snapshot taken now.
// A window that is gone, or handle 0, gives one line that says so.
std::vector<std::string> PropertiesLines(window_system::WindowSystem& system, WindowHandle window);

// A window's text on one line: each control character a blank, CR LF one blank.
std::string OneLine(std::string_view text);

}  // namespace vantrel::properties
