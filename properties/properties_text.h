// The Properties window's text: every property of one window, one "Name: value" line each,
// named as properties/property_names.h has them, in the order of the row table.
//
// How values are written:
// - "Window Handle" in decimal and as 0x and eight upper-case hexadecimal digits of the
//   32-bit value; "Parent" and "Owner" in plain decimal (not padded, unlike the report),
//   with the class name in brackets ("65640 (Notepad)"), or "none";
// - "Window Text" and "Classname" whole, each tab, line break (CR, LF or CR LF) or other
//   control character (C0, DEL and C1) as one blank, so the text keeps to its line; nothing
//   is trimmed;
// - rectangles on the screen: "left, top, right, bottom (width x height)";
// - a window that is gone (before or during the snapshot), or handle 0: the one handle line,
//   "Window Handle: 65640 (0x00010068), this window no longer exists" or
//   "Window Handle: 0 (no window)";
// - the selectors as properties/selectors.h writes them;
// - at a point on the window, "Mouse Position" as "screen X, Y; window X, Y; client X, Y"
//   (physical pixels; from the screen's, the window rectangle's and the client rectangle's
//   top-left corner) and "Pixel Color" as "#RRGGBB (0xBBGGRR)", the COLORREF, or "unknown";
//   both left out without a point or where the point is not on the window.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/json_writer.h"
#include "common/types.h"
#include "properties/selectors.h"
#include "window_system/window_system.h"

namespace vantrel::properties {

// What a snapshot of one window reads once, before its lines: the facts that several lines
// share. The rest each line reads for itself.
struct WindowSnapshot {
  window_system::WindowSystem& system;
  WindowHandle window;
  // The screen point the snapshot was asked at, if any (the cursor at Alt+Enter).
  std::optional<Point> point;
  std::string className{};
  std::uint32_t style = 0;
  std::uint32_t exStyle = 0;
  bool child = false;  // WS_CHILD: a control, with a parent and an ID
  window_system::ThreadProcessId ids{};
  window_system::ProcessImage image{};
  // The top-level window (the window itself for one), and for a control its 1-based place
  // among the windows of its class under that window, in EnumChildWindows order (0 for a
  // top-level window, and where it is not found).
  WindowHandle root{};
  int classPlace = 0;
  // What the selectors are made of: the top-level window's class and image name.
  SelectorParts selectorParts{};
  // Whether point lies on the window: WindowFromPoint there finds it or a window inside it.
  bool onPoint = false;
};

// One line of the Properties window: its name, and how its value is read. No value: the
// line is left out for this window. And the same fact in the window's JSON object: json
// writes its members (Key, then the typed value), under the names the README documents, every
// one of them always there (null where the line is left out): numbers as numbers, text whole
// as strings, rectangles and relations as objects. (A row without it shows in the text only;
// the tests require it of every row.)
struct PropertyRow {
  std::string_view name;
  std::optional<std::string> (*value)(const WindowSnapshot& snapshot);
  void (*json)(const WindowSnapshot& snapshot, JsonWriter& members) = nullptr;
};

// Every line the Properties window can show, in the order it shows them.
std::span<const PropertyRow> PropertyRows();

// Reads the shared facts of window (which must exist).
WindowSnapshot TakeSnapshot(window_system::WindowSystem& system, WindowHandle window,
                            std::optional<Point> point);

// The Properties of a window as "Name: value" lines, in the order shown, a snapshot taken now.
// A window that is gone, or handle 0, gives one line that says so.
std::vector<std::string> PropertiesLines(window_system::WindowSystem& system, WindowHandle window,
                                         std::optional<Point> point = std::nullopt);

// The same Properties as one JSON object, its members in the order of the rows, a snapshot
// taken now; empty for a window that is gone (also one that goes while it is read), or 0.
std::optional<std::string> PropertiesJson(window_system::WindowSystem& system, WindowHandle window,
                                          std::optional<Point> point = std::nullopt);

// The image file name of a process ("notepad.exe"), or why it cannot be read
// ("access denied", "no such process"), as the Process line says it.
std::string ImageNameText(const window_system::ProcessImage& image);

// A screen rectangle: "left, top, right, bottom (width x height)".
std::string RectText(const Rect& r);

// A window's text on one line: each control character a blank, CR LF one blank.
std::string OneLine(std::string_view text);

}  // namespace vantrel::properties
