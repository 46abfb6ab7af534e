#include "properties/properties_text.h"

#include <algorithm>
#include <cstdint>

#include "common/decimal_text.h"
#include "common/types.h"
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

std::string HandleText(WindowHandle window) {
  return Decimal(window.value) + " (" + Hex8(static_cast<std::uint32_t>(window.value)) + ")";
}

bool SameClass(std::string_view a, std::string_view b) {
  // Class names are told apart without regard to case, as the window manager does.
  const auto lower = [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  };
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [&](char x, char y) { return lower(x) == lower(y); });
}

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
  const std::size_t slash = image.path.find_last_of("\\/");
  return slash == std::string::npos ? image.path : image.path.substr(slash + 1);
}

std::string ImagePath(const ProcessImage& image) {
  return image.failure != ProcessQueryFailure::None ? FailureText(image) : image.path;
}

// Each of a window's relations, by handle and class.
std::string RelativeText(window_system::WindowSystem& system, WindowHandle relative) {
  if (!relative) return "none";
  return Decimal(relative.value) + " (" + OneLine(system.GetClassNameWhole(relative)) + ")";
}

// The class name and 1-based place among the windows of that class under the top-level
// window, in EnumChildWindows order; empty for a top-level window.
std::string ClassNNText(window_system::WindowSystem& system, WindowHandle window,
                        std::string_view className) {
  const WindowHandle root = system.GetAncestor(window, window_system::AncestorFlags::Root);
  if (!root || root == window) return "n/a";
  int place = 0;
  for (const WindowHandle other : system.EnumChildWindows(root)) {
    if (SameClass(system.GetClassNameWhole(other), className)) ++place;
    if (other == window) return OneLine(className) + Decimal(place);
  }
  return "n/a";
}

std::string AppProcessText(window_system::WindowSystem& system, WindowHandle frame) {
  const WindowHandle app = system.FindWindowExW(frame, WindowHandle{}, kAppCoreWindowClass);
  if (!app) return "none (no app window in the frame)";
  const std::uint32_t processId = system.GetWindowThreadProcessId(app).processId;
  return ImageName(system.QueryFullProcessImageNameW(processId)) + " (" + Decimal(processId) + ")";
}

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

using Value = std::optional<std::string>;

// The lines, in the order shown; a new line is one row here and its name in
// property_names.h.
const PropertyRow kRows[] = {
    {kWindowHandle, [](const WindowSnapshot& s) -> Value { return HandleText(s.window); }},
    {kWindowText,
     [](const WindowSnapshot& s) -> Value {
       return OneLine(s.system.GetWindowTextWhole(s.window));
     }},
    {kClassname, [](const WindowSnapshot& s) -> Value { return OneLine(s.className); }},
    {kClassNN,
     [](const WindowSnapshot& s) -> Value { return ClassNNText(s.system, s.window, s.className); }},
    // A child's ID is an int, as GetDlgCtrlID reads it; a top-level window's is its menu.
    {kControlId,
     [](const WindowSnapshot& s) -> Value {
       if (!s.child) return "n/a";
       return Decimal(
           static_cast<std::int32_t>(s.system.GetWindowLongPtrW(s.window, WindowLong::Id)));
     }},
    {kProcess, [](const WindowSnapshot& s) -> Value { return ImageName(s.image); }},
    {kProcessPath, [](const WindowSnapshot& s) -> Value { return ImagePath(s.image); }},
    {kProcessId, [](const WindowSnapshot& s) -> Value { return Decimal(s.ids.processId); }},
    {kThreadId, [](const WindowSnapshot& s) -> Value { return Decimal(s.ids.threadId); }},
    {kAppProcess,
     [](const WindowSnapshot& s) -> Value {
       if (!SameClass(s.className, kAppFrameClass)) return std::nullopt;
       return AppProcessText(s.system, s.window);
     }},
    {kStyle, [](const WindowSnapshot& s) -> Value { return StyleText(s.style, s.exStyle); }},
    {kExtendedStyle, [](const WindowSnapshot& s) -> Value { return ExStyleText(s.exStyle); }},
    {kWindowRectangle,
     [](const WindowSnapshot& s) -> Value {
       Rect rect;
       s.system.GetWindowRect(s.window, rect);
       return RectText(rect);
     }},
    {kClientRectangle,
     [](const WindowSnapshot& s) -> Value {
       Rect client;
       s.system.GetClientRect(s.window, client);
       return RectText(client);
     }},
    // GetParent answers a top-level popup with its owner: only a child has a parent here.
    {kParent,
     [](const WindowSnapshot& s) -> Value {
       return RelativeText(s.system, s.child ? s.system.GetParent(s.window) : WindowHandle{});
     }},
    {kOwner,
     [](const WindowSnapshot& s) -> Value {
       return RelativeText(s.system,
                           s.system.GetWindow(s.window, window_system::GetWindowCommand::Owner));
     }},
    {kState,
     [](const WindowSnapshot& s) -> Value { return StateText(s.system, s.window, s.exStyle); }},
    {kDpi, [](const WindowSnapshot& s) -> Value { return DpiText(s.system, s.window); }},
};

}  // namespace

std::string OneLine(std::string_view text) {
  std::string line;
  line.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    // U+0080 to U+009F, the C1 controls, are 0xC2 and one byte of 0x80 to 0x9F in UTF-8.
    const bool c1 = c == 0xC2 && i + 1 < text.size() &&
                    static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                    static_cast<unsigned char>(text[i + 1]) <= 0x9F;
    if (c1) ++i;
    line += c < 0x20 || c == 0x7F || c1 ? ' ' : static_cast<char>(c);
  }
  return line;
}

std::string RectText(const Rect& r) {
  return Decimal(r.Left) + ", " + Decimal(r.Top) + ", " + Decimal(r.Right) + ", " +
         Decimal(r.Bottom) + " (" + Decimal(std::int64_t{r.Right} - r.Left) + " x " +
         Decimal(std::int64_t{r.Bottom} - r.Top) + ")";
}

std::span<const PropertyRow> PropertyRows() {
  return kRows;
}

WindowSnapshot TakeSnapshot(window_system::WindowSystem& system, WindowHandle window,
                            std::optional<Point> point) {
  WindowSnapshot snapshot{.system = system, .window = window, .point = point};
  snapshot.className = system.GetClassNameWhole(window);
  snapshot.style = static_cast<std::uint32_t>(system.GetWindowLongPtrW(window, WindowLong::Style));
  snapshot.exStyle =
      static_cast<std::uint32_t>(system.GetWindowLongPtrW(window, WindowLong::ExStyle));
  snapshot.child = (snapshot.style & window_system::kWsChild) != 0;
  snapshot.ids = system.GetWindowThreadProcessId(window);
  snapshot.image = system.QueryFullProcessImageNameW(snapshot.ids.processId);
  return snapshot;
}

std::vector<std::string> PropertiesLines(window_system::WindowSystem& system, WindowHandle window,
                                         std::optional<Point> point) {
  if (!window || !system.IsWindow(window)) return GoneWindow(window);

  const WindowSnapshot snapshot = TakeSnapshot(system, window, point);
  std::vector<std::string> lines;
  for (const PropertyRow& row : kRows) {
    if (std::optional<std::string> value = row.value(snapshot)) {
      lines.push_back(Line(row.name, *value));
    }
  }

  // A window that went during the snapshot has given a mix of its own values and blanks.
  if (!system.IsWindow(window)) return GoneWindow(window);
  return lines;
}

}  // namespace vantrel::properties
