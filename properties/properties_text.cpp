/*
 * Builds the text of the Properties window by querying one window through the WindowSystem passed
 * in and turning each answer into a "name: value" line. PropertiesLines drives it: it checks that
 * the window exists, reads the values that several lines share, such as class name, styles and
 * process image, and hands them to the small formatters above it. A formatter that needs more asks
 * the system itself. Existence is tested again after the last query, and a failure there replaces
 * the collected lines with the single line of GoneWindow. Nothing is kept between calls.
 */
#include "properties/properties_text.h"

#include <algorithm>
#include <cstdint>

#include "common/decimal_text.h"
#include "properties/property_names.h"
#include "properties/style_text.h"

namespace vantrel::properties {
namespace {

using window_system::DpiAwareness;
using window_system::ProcessImage;
using window_system::ProcessQueryFailure;
using window_system::WindowLong;

std::string Line(std::string_view name, std::string_view value) {
  std::string line(name);
  line += kNameSeparator;
  line += value;
  return line;
}

std::string Decimal(std::int64_t value) {
  return DecimalText(value);
}

// The cast keeps the bit pattern of a negative handle, so -1 reads "-1 (0xFFFFFFFF)".
std::string HandleText(WindowHandle window) {
  return Decimal(window.value) + " (" + Hex8(static_cast<std::uint32_t>(window.value)) + ")";
}

// Edges 10, 20, 110, 70 give "10, 20, 110, 70 (100 x 50)". One operand is widened before each
// subtraction, because the difference of two 32-bit edges can overflow 32 bits.
std::string RectText(const Rect& r) {
  return Decimal(r.Left) + ", " + Decimal(r.Top) + ", " + Decimal(r.Right) + ", " +
         Decimal(r.Bottom) + " (" + Decimal(std::int64_t{r.Right} - r.Left) + " x " +
         Decimal(std::int64_t{r.Bottom} - r.Top) + ")";
}

bool SameClass(std::string_view a, std::string_view b) {
  // Class names are told apart without regard to case, as the window manager does.
  const auto lower = [](char c) {
    // Folds ASCII letters only; other bytes must match exactly.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  };
  // The form of std::equal with both ends makes names of different lengths unequal instead of
  // reading past the shorter one.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [&](char x, char y) { return lower(x) == lower(y); });
}

// Stands in for the name or the path when the image query failed. Both callers test for None
// first, so the empty result is not shown by them.
std::string FailureText(const ProcessImage& image) {
  switch (image.failure) {
    case ProcessQueryFailure::None:
      break;
    case ProcessQueryFailure::AccessDenied:
      return "access denied";
    case ProcessQueryFailure::NoProcess:
      return "no such process";
    case ProcessQueryFailure::Unavailable:
      return "unknown";
    case ProcessQueryFailure::Other:
      return "cannot be read (error " + Decimal(image.error) + ")";
  }
  return {};
}

std::string ImageName(const ProcessImage& image) {
  if (image.failure != ProcessQueryFailure::None) return FailureText(image);
  // Keeps what follows the last separator of either kind: "C:\Windows\notepad.exe" gives
  // "notepad.exe". A path without one is returned whole.
  const std::size_t slash = image.path.find_last_of("\\/");
  return slash == std::string::npos ? image.path : image.path.substr(slash + 1);
}

std::string ImagePath(const ProcessImage& image) {
  return image.failure != ProcessQueryFailure::None ? FailureText(image) : image.path;
}

// Each of a window's relations, by handle and class.
std::string RelativeText(window_system::WindowSystem& system, WindowHandle relative) {
  // Also reached for a window that is not a child, since PropertiesLines passes a null handle as
  // its parent.
  if (!relative) return "none";
  return Decimal(relative.value) + " (" + OneLine(system.GetClassNameWhole(relative)) + ")";
}

// The class name and 1-based place among the windows of that class under the top-level
// window, in EnumChildWindows order; empty for a top-level window.
std::string ClassNNText(window_system::WindowSystem& system, WindowHandle window,
                        std::string_view className) {
  const WindowHandle root = system.GetAncestor(window, window_system::AncestorFlags::Root);
  // A top-level window is its own root, so it has no place to count.
  if (!root || root == window) return "n/a";
  int place = 0;
  for (const WindowHandle other : system.EnumChildWindows(root)) {
    // Counting comes before the test for the window itself, so the window is included: among a
    // Button, a Static and a second Button, the last gives "Button2".
    if (SameClass(system.GetClassNameWhole(other), className)) ++place;
    if (other == window) return OneLine(className) + Decimal(place);
  }
  // The enumeration did not contain the window, for instance because it was destroyed or moved to
  // another parent meanwhile.
  return "n/a";
}

// The frame and the app inside it can belong to different processes, so the app's process is found
// through its core window, searched for among the frame's direct children.
std::string AppProcessText(window_system::WindowSystem& system, WindowHandle frame) {
  const WindowHandle app = system.FindWindowExW(frame, WindowHandle{}, kAppCoreWindowClass);
  if (!app) return "none (no app window in the frame)";
  const std::uint32_t processId = system.GetWindowThreadProcessId(app).processId;
  return ImageName(system.QueryFullProcessImageNameW(processId)) + " (" + Decimal(processId) + ")";
}

// exStyle comes from the caller, so "topmost" agrees with the Extended Style line of the same
// snapshot.
std::string StateText(window_system::WindowSystem& system, WindowHandle window,
                      std::uint32_t exStyle) {
  std::string words = system.IsWindowVisible(window) ? "visible" : "hidden";
  words += system.IsWindowEnabled(window) ? ", enabled" : ", disabled";
  if (system.IsIconic(window)) words += ", minimised";
  if (system.IsZoomed(window)) words += ", maximised";
  if ((exStyle & window_system::kWsExTopmost) != 0) words += ", topmost";
  if (system.IsWindowUnicode(window)) words += ", Unicode";
  // Left out, too, where the system cannot tell.
  const auto cloaked = system.DwmGetWindowAttribute(window, window_system::DwmAttribute::Cloaked);
  if (cloaked.value_or(0) != 0) words += ", cloaked";
  return words;
}

std::string_view AwarenessText(DpiAwareness awareness) {
  switch (awareness) {
    case DpiAwareness::Unknown:
      break;
    case DpiAwareness::Unaware:
      return "unaware";
    case DpiAwareness::SystemAware:
      return "system aware";
    case DpiAwareness::PerMonitorAware:
      return "per-monitor aware";
    case DpiAwareness::PerMonitorAwareV2:
      return "per-monitor aware v2";
  }
  return "unknown";
}

// Either half may be missing: a DPI of 0 counts as unknown, giving "unknown (system aware)", while
// a known DPI alone gives "96 (awareness unknown)". With both missing, a single "unknown" is
// enough.
std::string DpiText(window_system::WindowSystem& system, WindowHandle window) {
  const std::uint32_t dpi = system.GetDpiForWindow(window);
  const DpiAwareness awareness = system.GetWindowDpiAwarenessContext(window);
  if (dpi == 0 && awareness == DpiAwareness::Unknown) return "unknown";
  const std::string_view awarenessText =
      awareness == DpiAwareness::Unknown ? "awareness unknown" : AwarenessText(awareness);
  return (dpi == 0 ? std::string("unknown") : Decimal(dpi)) + " (" + std::string(awarenessText) +
         ")";
}

std::vector<std::string> GoneWindow(WindowHandle window) {
  if (!window) return {Line(kWindowHandle, "0 (no window)")};
  return {Line(kWindowHandle, HandleText(window) + ", this window no longer exists")};
}

}  // namespace

std::string OneLine(std::string_view text) {
  std::string line;
  line.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Unsigned, because a byte of 0x80 or above could be negative as a plain char, pass the test
    // below 0x20 and turn non-ASCII text into blanks.
    const auto c = static_cast<unsigned char>(text[i]);
    // Skips the LF of a pair while c still holds the CR, so "a\r\nb" becomes "a b" with one blank.
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    line += c < 0x20 || c == 0x7F ? ' ' : static_cast<char>(c);
  }
  return line;
}

std::vector<std::string> PropertiesLines(window_system::WindowSystem& system, WindowHandle window) {
  if (!window || !system.IsWindow(window)) return GoneWindow(window);

  const std::string className = system.GetClassNameWhole(window);
  const auto style =
      static_cast<std::uint32_t>(system.GetWindowLongPtrW(window, WindowLong::Style));
  const auto exStyle =
      static_cast<std::uint32_t>(system.GetWindowLongPtrW(window, WindowLong::ExStyle));
  // Decides two lines below: whether the ID is a control's, and whether GetParent is asked at all.
  const bool child = (style & window_system::kWsChild) != 0;
  const window_system::ThreadProcessId ids = system.GetWindowThreadProcessId(window);
  // Queried once for both the name and the path, so those two lines cannot disagree. On failure
  // both show the same reason.
  const ProcessImage image = system.QueryFullProcessImageNameW(ids.processId);

  std::vector<std::string> lines;
  lines.push_back(Line(kWindowHandle, HandleText(window)));
  lines.push_back(Line(kWindowText, OneLine(system.GetWindowTextWhole(window))));
  lines.push_back(Line(kClassname, OneLine(className)));
  lines.push_back(Line(kClassNN, ClassNNText(system, window, className)));
  // A child's ID is an int, as GetDlgCtrlID reads it; a top-level window's is its menu.
  lines.push_back(Line(kControlId, child ? Decimal(static_cast<std::int32_t>(
                                               system.GetWindowLongPtrW(window, WindowLong::Id)))
                                         : "n/a"));
  lines.push_back(Line(kProcess, ImageName(image)));
  lines.push_back(Line(kProcessPath, ImagePath(image)));
  lines.push_back(Line(kProcessId, Decimal(ids.processId)));
  lines.push_back(Line(kThreadId, Decimal(ids.threadId)));
  // The one line that is not always present: a frame window gets 18 lines, any other window 17.
  if (SameClass(className, kAppFrameClass)) {
    lines.push_back(Line(kAppProcess, AppProcessText(system, window)));
  }
  lines.push_back(Line(kStyle, StyleText(style, exStyle)));
  lines.push_back(Line(kExtendedStyle, ExStyleText(exStyle)));
  Rect rect;
  system.GetWindowRect(window, rect);
  lines.push_back(Line(kWindowRectangle, RectText(rect)));
  // Client coordinates start at the window's own client corner, so left and top are 0 and the
  // other two edges repeat the size, as in "0, 0, 640, 480 (640 x 480)".
  Rect client;
  system.GetClientRect(window, client);
  lines.push_back(Line(kClientRectangle, RectText(client)));
  // GetParent answers a top-level popup with its owner: only a child has a parent here.
  lines.push_back(
      Line(kParent, RelativeText(system, child ? system.GetParent(window) : WindowHandle{})));
  lines.push_back(
      Line(kOwner,
           RelativeText(system, system.GetWindow(window, window_system::GetWindowCommand::Owner))));
  lines.push_back(Line(kState, StateText(system, window, exStyle)));
  lines.push_back(Line(kDpi, DpiText(system, window)));

  // A window that went during the snapshot has given a mix of its own values and blanks.
  if (!system.IsWindow(window)) return GoneWindow(window);
  return lines;
}

}  // namespace vantrel::properties
