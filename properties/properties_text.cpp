/*
 * Describes one window, as text lines or as a JSON object, from a single table of rows.
 * TakeSnapshot first reads what several rows share, such as the class, styles, process, root and
 * place; each row then renders from that snapshot and queries the system for the rest at that
 * moment. A text row without a value drops its line, while the JSON form keeps the key and writes
 * null. The window can be destroyed at any time, so both entry points test it before and after the
 * reading and discard a result that straddles its end.
 */
#include "properties/properties_text.h"

#include <algorithm>
#include <cstdint>

#include "common/decimal_text.h"
#include "common/types.h"
#include "properties/property_names.h"
#include "properties/selectors.h"
#include "properties/style_text.h"

namespace vantrel::properties {
namespace {

using window_system::DpiAwareness;
using window_system::ProcessImage;
using window_system::ProcessQueryFailure;
using window_system::WindowLong;

// For a line that stays although its value has no meaning for this window; a row that returns no
// value loses its line altogether.
constexpr std::string_view kNotApplicable = "n/a";

// The Properties window finds a line again by its name and this separator and copies what follows,
// so the value has to come last and unadorned.
std::string Line(std::string_view name, std::string_view value) {
  std::string line(name);
  line += kNameSeparator;
  line += value;
  return line;
}

std::string Decimal(std::int64_t value) {
  return DecimalText(value);
}

// The same handle twice, for tools that show either form: 66052 becomes "66052 (0x00010204)".
std::string HandleText(WindowHandle window) {
  return Decimal(window.value) + " (" + Hex8(static_cast<std::uint32_t>(window.value)) + ")";
}

bool SameClass(std::string_view a, std::string_view b) {
  // Class names are told apart without regard to case, as the window manager does.
  const auto lower = [](char c) {
    // ASCII letters alone are folded; the bytes of any other character must match exactly.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  };
  // With both ends given, names of different length compare unequal, so "Edit" does not match
  // "Edit2".
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [&](char x, char y) { return lower(x) == lower(y); });
}

// Words for a failed image query. None ends in an empty string, so callers test for a failure
// before they ask.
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

}  // namespace

// Gives the failure's words in place of a name when the image could not be read. Callers that need
// a real file name, as the selectors and the JSON do, must test image.failure first.
std::string ImageNameText(const ProcessImage& image) {
  if (image.failure != ProcessQueryFailure::None) return FailureText(image);
  // Either kind of slash ends the folder part: "C:\Windows\notepad.exe" gives "notepad.exe", and a
  // path without one is returned whole.
  const std::size_t slash = image.path.find_last_of("\\/");
  return slash == std::string::npos ? image.path : image.path.substr(slash + 1);
}

namespace {

std::string ImagePath(const ProcessImage& image) {
  return image.failure != ProcessQueryFailure::None ? FailureText(image) : image.path;
}

// Each of a window's relations, by handle and class.
std::string RelativeText(window_system::WindowSystem& system, WindowHandle relative) {
  // Tested before the class is asked for, since a null handle has no class to show.
  if (!relative) return "none";
  return Decimal(relative.value) + " (" + OneLine(system.GetClassNameWhole(relative)) + ")";
}

// The window's 1-based place among the windows of its class under root, in
// EnumChildWindows order; 0 where it is not found there.
int ClassPlace(window_system::WindowSystem& system, WindowHandle window, WindowHandle root,
               std::string_view className) {
  // The window counts itself, because the class is compared before the handle. With the children
  // Button, Edit, Button, the second Button passes through 1, 1 and 2 and gets place 2.
  int place = 0;
  for (const WindowHandle other : system.EnumChildWindows(root)) {
    if (SameClass(system.GetClassNameWhole(other), className)) ++place;
    if (other == window) return place;
  }
  // The window was not among the children, so the count reached so far means nothing and is
  // dropped.
  return 0;
}

// The top-level window's class and image name, and for a control its class and place.
SelectorParts SelectorPartsOf(window_system::WindowSystem& system, const WindowSnapshot& s) {
  // A window that is its own root, or has none, is described as top-level: no control class and no
  // instance are set. The process name stays empty when the image cannot be read, so that failure
  // words never end up in a selector.
  if (!s.root || s.root == s.window) {
    return {
        .topLevelClass = s.className,
        .processName = s.image.failure == ProcessQueryFailure::None ? ImageNameText(s.image) : ""};
  }
  const std::uint32_t processId = system.GetWindowThreadProcessId(s.root).processId;
  // A control can live in another process than its top-level window. The image already read serves
  // when the process IDs agree; otherwise the root's process is queried.
  const ProcessImage image =
      processId == s.ids.processId ? s.image : system.QueryFullProcessImageNameW(processId);
  // Place 0 leaves the control class empty, which makes the parts look like those of a top-level
  // window. Unplaced tells the two apart before a selector is built.
  return {.topLevelClass = system.GetClassNameWhole(s.root),
          .processName = image.failure == ProcessQueryFailure::None ? ImageNameText(image) : "",
          .controlClass = s.classPlace > 0 ? s.className : "",
          .instance = s.classPlace};
}

// Whether WindowFromPoint at point finds the window or a window inside it.
bool OnPoint(window_system::WindowSystem& system, WindowHandle window, Point point) {
  // Climbs from the window found at the point through its parents until it meets the window asked
  // about, and ends without a match at a null handle.
  for (WindowHandle at = system.WindowFromPoint(point); at;) {
    if (at == window) return true;
    const auto style = static_cast<std::uint32_t>(system.GetWindowLongPtrW(at, WindowLong::Style));
    // The climb stops at a window that is not a child, since GetParent would answer a popup with
    // its owner. A dialog lying over its owner therefore does not count as a point on the owner.
    if ((style & window_system::kWsChild) == 0) return false;
    at = system.GetParent(at);
  }
  return false;
}

// The snapshot's point on the screen, and from the top-left corners of the window and of
// its client area.
struct MousePosition {
  Point screen;
  // Offsets are 64-bit because the difference of two 32-bit coordinates can need 33 bits.
  std::int64_t windowX = 0, windowY = 0;
  std::int64_t clientX = 0, clientY = 0;
};

// Requires s.point to be set. The rows ensure this by testing onPoint first, which is true only
// for a snapshot with a point.
MousePosition ReadMousePosition(const WindowSnapshot& s) {
  Rect window;
  s.system.GetWindowRect(s.window, window);
  Rect client;
  s.system.GetClientRect(s.window, client);
  const Point p = *s.point;
  // Both rectangles are taken in screen coordinates. For the point 500, 400, a window at 100, 50
  // and a client area at 108, 81, the offsets are 400, 350 and 392, 319.
  return {p, std::int64_t{p.x} - window.Left, std::int64_t{p.y} - window.Top,
          std::int64_t{p.x} - client.Left, std::int64_t{p.y} - client.Top};
}

std::string PositionText(const MousePosition& m) {
  return "screen " + Decimal(m.screen.x) + ", " + Decimal(m.screen.y) + "; window " +
         Decimal(m.windowX) + ", " + Decimal(m.windowY) + "; client " + Decimal(m.clientX) + ", " +
         Decimal(m.clientY);
}

// A COLORREF holds 0x00BBGGRR: "#RRGGBB" is the order web colours are written in.
std::string RgbText(std::uint32_t colour) {
  // Red is the lowest byte, so the bytes are taken apart and put back in reverse: 0x00302010 gives
  // red 0x10, green 0x20 and blue 0x30, hence "#102030".
  const std::uint32_t red = colour & 0xFF;
  const std::uint32_t green = (colour >> 8) & 0xFF;
  const std::uint32_t blue = (colour >> 16) & 0xFF;
  // Six digits keep leading zeros; substr(2) drops the "0x" prefix so that "#" can stand in its
  // place.
  return "#" + HexText((red << 16) | (green << 8) | blue, 6).substr(2);
}

// Shows both byte orders, as in "#102030 (0x302010)". The mask drops the top byte, which carries
// no colour.
std::string ColorText(std::uint32_t colour) {
  return RgbText(colour) + " (" + HexText(colour & 0xFFFFFF, 6) + ")";
}

// The process of the app inside a Store app's frame; no process ID without an app window.
struct AppProcess {
  // 0 marks a frame without an app window; the text and the JSON both test it before they touch
  // the image.
  std::uint32_t processId = 0;
  ProcessImage image{};
};

// The frame window belongs to a host process, so its own process ID does not name the app. The app
// is reached through the core window that is a direct child of the frame.
AppProcess ReadAppProcess(window_system::WindowSystem& system, WindowHandle frame) {
  const WindowHandle app = system.FindWindowExW(frame, WindowHandle{}, kAppCoreWindowClass);
  if (!app) return {};
  const std::uint32_t processId = system.GetWindowThreadProcessId(app).processId;
  return {processId, system.QueryFullProcessImageNameW(processId)};
}

std::string AppProcessText(const AppProcess& app) {
  // Decided by the ID and not by the image, as a default image says nothing about whether an app
  // was found.
  if (app.processId == 0) return "none (no app window in the frame)";
  return ImageNameText(app.image) + " (" + Decimal(app.processId) + ")";
}

// What the State line says, read once for the text and the JSON.
struct WindowState {
  bool visible = false;
  bool enabled = false;
  bool minimised = false;
  bool maximised = false;
  bool topmost = false;
  bool unicode = false;
  std::optional<bool> cloaked;  // empty where the system cannot tell
};

// The topmost flag comes from the extended style the caller has already read; the others are
// queried now, so they can be slightly newer than the snapshot.
WindowState ReadState(window_system::WindowSystem& system, WindowHandle window,
                      std::uint32_t exStyle) {
  WindowState state;
  state.visible = system.IsWindowVisible(window);
  state.enabled = system.IsWindowEnabled(window);
  state.minimised = system.IsIconic(window);
  state.maximised = system.IsZoomed(window);
  state.topmost = (exStyle & window_system::kWsExTopmost) != 0;
  state.unicode = system.IsWindowUnicode(window);
  const auto cloaked = system.DwmGetWindowAttribute(window, window_system::DwmAttribute::Cloaked);
  // The attribute is a set of reasons, so any value but 0 means cloaked. A failed query leaves the
  // optional empty, which the JSON reports as null and not as false.
  if (cloaked) state.cloaked = *cloaked != 0;
  return state;
}

// Visibility and enabling are named either way; the other states appear only when they hold, as in
// "visible, enabled, topmost".
std::string StateText(const WindowState& state) {
  std::string words = state.visible ? "visible" : "hidden";
  words += state.enabled ? ", enabled" : ", disabled";
  if (state.minimised) words += ", minimised";
  if (state.maximised) words += ", maximised";
  if (state.topmost) words += ", topmost";
  if (state.unicode) words += ", Unicode";
  // Left out, too, where the system cannot tell.
  if (state.cloaked.value_or(false)) words += ", cloaked";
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
  // Both callers handle Unknown themselves, the text with words of its own and the JSON with null.
  return "unknown";
}

struct WindowDpi {
  std::uint32_t dpi = 0;  // 0: unknown
  DpiAwareness awareness = DpiAwareness::Unknown;
};

WindowDpi ReadDpi(window_system::WindowSystem& system, WindowHandle window) {
  return {system.GetDpiForWindow(window), system.GetWindowDpiAwarenessContext(window)};
}

std::string DpiText(const WindowDpi& d) {
  // With neither part known one word is enough. Otherwise each part stands for itself: "144
  // (system aware)", "unknown (unaware)" or "120 (awareness unknown)".
  if (d.dpi == 0 && d.awareness == DpiAwareness::Unknown) return "unknown";
  const std::string_view awarenessText =
      d.awareness == DpiAwareness::Unknown ? "awareness unknown" : AwarenessText(d.awareness);
  return (d.dpi == 0 ? std::string("unknown") : Decimal(d.dpi)) + " (" +
         std::string(awarenessText) + ")";
}

// --- the JSON side ---

void HandleMembers(JsonWriter& json, WindowHandle window) {
  // Adds two members to an object that is already open, so the window itself and its relatives
  // carry their handles under the same keys.
  json.Key("handle").Number(window.value);
  json.Key("handle_hex").String(Hex8(static_cast<std::uint32_t>(window.value)));
}

// Fills the place after a key, which the caller must have written. An empty string stays a string;
// null means that there is no value.
void TextOrNull(JsonWriter& json, const std::optional<std::string>& text) {
  if (text) {
    json.String(*text);
  } else {
    json.Null();
  }
}

void NumberOrNull(JsonWriter& json, std::optional<std::int64_t> number) {
  if (number) {
    json.Number(*number);
  } else {
    json.Null();
  }
}

void RectJson(JsonWriter& json, const Rect& r) {
  json.BeginObject();
  json.Key("left").Number(r.Left).Key("top").Number(r.Top);
  json.Key("right").Number(r.Right).Key("bottom").Number(r.Bottom);
  // Widened before the subtraction, since the edges of a 32-bit rectangle can lie further apart
  // than 32 bits can express.
  json.Key("width").Number(std::int64_t{r.Right} - r.Left);
  json.Key("height").Number(std::int64_t{r.Bottom} - r.Top);
  json.EndObject();
}

// Writes a value only, so its key has to come first. A null here corresponds to "none" on the text
// line.
void RelativeJson(JsonWriter& json, window_system::WindowSystem& system, WindowHandle relative) {
  if (!relative) {
    json.Null();
    return;
  }
  json.BeginObject();
  HandleMembers(json, relative);
  json.Key("class").String(system.GetClassNameWhole(relative));
  json.EndObject();
}

void StyleNamesJson(JsonWriter& json, const std::vector<std::string>& names) {
  json.BeginArray();
  for (const std::string& name : names) json.String(name);
  json.EndArray();
}

// The image file name, or empty where it cannot be read.
std::optional<std::string> ImageNameOrNone(const ProcessImage& image) {
  if (image.failure != ProcessQueryFailure::None) return std::nullopt;
  return ImageNameText(image);
}

// The counterpart of ImageNameOrNone: for any image exactly one of the two is empty, so a reader
// of the JSON finds either a name or an error, with null for the other.
std::optional<std::string> FailureOrNone(const ProcessImage& image) {
  if (image.failure == ProcessQueryFailure::None) return std::nullopt;
  return FailureText(image);
}

void AppProcessJson(JsonWriter& json, const AppProcess& app) {
  // A window that is no frame and a frame without an app both arrive here with ID 0 and give null.
  if (app.processId == 0) {
    json.Null();
    return;
  }
  json.BeginObject();
  json.Key("name");
  TextOrNull(json, ImageNameOrNone(app.image));
  json.Key("error");
  TextOrNull(json, FailureOrNone(app.image));
  json.Key("id").Number(app.processId);
  json.EndObject();
}

void StateJson(JsonWriter& json, const WindowState& state) {
  json.BeginObject();
  json.Key("visible").Bool(state.visible).Key("enabled").Bool(state.enabled);
  json.Key("minimised").Bool(state.minimised).Key("maximised").Bool(state.maximised);
  json.Key("topmost").Bool(state.topmost).Key("unicode").Bool(state.unicode);
  json.Key("cloaked");
  if (state.cloaked) {
    json.Bool(*state.cloaked);
  } else {
    json.Null();
  }
  json.EndObject();
}

// Writes its two keys itself, unlike StateJson, whose caller writes the key. Each part becomes
// null on its own when it is unknown.
void DpiJson(JsonWriter& json, const WindowDpi& d) {
  json.Key("dpi");
  NumberOrNull(json, d.dpi == 0 ? std::nullopt : std::optional<std::int64_t>(d.dpi));
  json.Key("dpi_awareness");
  TextOrNull(json, d.awareness == DpiAwareness::Unknown
                       ? std::nullopt
                       : std::optional<std::string>(AwarenessText(d.awareness)));
}

// A child's ID is an int, as GetDlgCtrlID reads it; a top-level window's is its menu.
std::optional<std::int64_t> ControlId(const WindowSnapshot& s) {
  if (!s.child) return std::nullopt;
  // The cast keeps the low 32 bits with their sign, so an ID stored as 0xFFFFFFFF reads as -1 and
  // not as 4294967295.
  return static_cast<std::int32_t>(s.system.GetWindowLongPtrW(s.window, WindowLong::Id));
}

Rect WindowRect(const WindowSnapshot& s) {
  Rect rect;
  s.system.GetWindowRect(s.window, rect);
  return rect;
}

Rect ClientRect(const WindowSnapshot& s) {
  Rect client;
  s.system.GetClientRect(s.window, client);
  return client;
}

// GetParent answers a top-level popup with its owner: only a child has a parent here.
WindowHandle Parent(const WindowSnapshot& s) {
  return s.child ? s.system.GetParent(s.window) : WindowHandle{};
}

// Asks for the owner explicitly, because GetParent would answer a child with its parent instead.
WindowHandle Owner(const WindowSnapshot& s) {
  return s.system.GetWindow(s.window, window_system::GetWindowCommand::Owner);
}

// Replaces the whole list by one line, either for a null handle or for one that names no window
// any more. Without selector lines in it, the form's copy buttons report that the window is gone.
std::vector<std::string> GoneWindow(WindowHandle window) {
  if (!window) return {Line(kWindowHandle, "0 (no window)")};
  return {Line(kWindowHandle, HandleText(window) + ", this window no longer exists")};
}

using Value = std::optional<std::string>;
using Json = JsonWriter;

// A control that its top-level window's children do not hold (one being moved to another
// parent meanwhile) has no place there to be named by.
bool Unplaced(const WindowSnapshot& s) {
  // Place 0 alone is not enough, since a top-level window has it too; the root must be another
  // window.
  return s.root && s.root != s.window && s.classPlace == 0;
}
constexpr std::string_view kUnplaced = "n/a (not found under its top-level window)";

std::string AutoHotkeyLine(const WindowSnapshot& s) {
  // Tested first, since the parts of an unplaced control would otherwise yield a selector for its
  // top-level window, which is not the window shown.
  if (Unplaced(s)) return std::string(kUnplaced);
  return AutoHotkeySelector(s.selectorParts)
      .value_or("n/a (the class name starts with a blank, or has one before \"ahk_\")");
}

std::string AutoItLine(const WindowSnapshot& s) {
  if (Unplaced(s)) return std::string(kUnplaced);
  return AutoItSelector(s.selectorParts);
}

void PositionJson(JsonWriter& json, const MousePosition& m) {
  json.BeginObject();
  json.Key("screen_x").Number(m.screen.x).Key("screen_y").Number(m.screen.y);
  json.Key("window_x").Number(m.windowX).Key("window_y").Number(m.windowY);
  json.Key("client_x").Number(m.clientX).Key("client_y").Number(m.clientY);
  json.EndObject();
}

// The lines, in the order shown; a new line is one row here and its name in
// property_names.h.
const PropertyRow kRows[] = {
    {kWindowHandle, [](const WindowSnapshot& s) -> Value { return HandleText(s.window); },
     [](const WindowSnapshot& s, Json& j) { HandleMembers(j, s.window); }},
    {kWindowText,
     [](const WindowSnapshot& s) -> Value {
       // Flattened, because a line break in the window's text would split the line in two.
       return OneLine(s.system.GetWindowTextWhole(s.window));
     },
     [](const WindowSnapshot& s, Json& j) {
       // The JSON keeps the text as it is, control characters included; it needs no flattening, as
       // the value is a JSON string.
       j.Key("text").String(s.system.GetWindowTextWhole(s.window));
     }},
    {kClassname, [](const WindowSnapshot& s) -> Value { return OneLine(s.className); },
     [](const WindowSnapshot& s, Json& j) { j.Key("class").String(s.className); }},
    {kClassNN,
     [](const WindowSnapshot& s) -> Value {
       // Place 0 covers a top-level window as well as a control that was not found under its root.
       if (s.classPlace == 0) return std::string(kNotApplicable);
       // Class and place run together: the second Edit under the root is "Edit2".
       return OneLine(s.className) + Decimal(s.classPlace);
     },
     [](const WindowSnapshot& s, Json& j) {
       TextOrNull(j.Key("class_nn"),
                  s.classPlace == 0 ? std::nullopt
                                    : std::optional(OneLine(s.className) + Decimal(s.classPlace)));
     }},
    // A child's ID is an int, as GetDlgCtrlID reads it; a top-level window's is its menu.
    {kControlId,
     [](const WindowSnapshot& s) -> Value {
       const auto id = ControlId(s);
       // Tests whether there is an ID, not its value: a child with ID 0 shows "0", a top-level
       // window "n/a".
       return id ? Decimal(*id) : std::string(kNotApplicable);
     },
     [](const WindowSnapshot& s, Json& j) { NumberOrNull(j.Key("control_id"), ControlId(s)); }},
    {kProcess, [](const WindowSnapshot& s) -> Value { return ImageNameText(s.image); },
     [](const WindowSnapshot& s, Json& j) {
       // The text line puts the failure in the place of the name; the JSON splits them, so a
       // script need not tell an error from a file name.
       TextOrNull(j.Key("process"), ImageNameOrNone(s.image));
       TextOrNull(j.Key("process_error"), FailureOrNone(s.image));
     }},
    {kProcessPath, [](const WindowSnapshot& s) -> Value { return ImagePath(s.image); },
     [](const WindowSnapshot& s, Json& j) {
       TextOrNull(j.Key("process_path"), s.image.failure == ProcessQueryFailure::None
                                             ? std::optional(s.image.path)
                                             : std::nullopt);
     }},
    {kProcessId, [](const WindowSnapshot& s) -> Value { return Decimal(s.ids.processId); },
     [](const WindowSnapshot& s, Json& j) { j.Key("process_id").Number(s.ids.processId); }},
    {kThreadId, [](const WindowSnapshot& s) -> Value { return Decimal(s.ids.threadId); },
     [](const WindowSnapshot& s, Json& j) { j.Key("thread_id").Number(s.ids.threadId); }},
    {kAppProcess,
     [](const WindowSnapshot& s) -> Value {
       // No value drops the line for a window that is not a Store app's frame. A frame with no app
       // inside keeps it and says so.
       if (!SameClass(s.className, kAppFrameClass)) return std::nullopt;
       return AppProcessText(ReadAppProcess(s.system, s.window));
     },
     [](const WindowSnapshot& s, Json& j) {
       j.Key("app_process");
       AppProcessJson(j, SameClass(s.className, kAppFrameClass) ? ReadAppProcess(s.system, s.window)
                                                                : AppProcess{});
     }},
    {kAutoHotkey, [](const WindowSnapshot& s) -> Value { return AutoHotkeyLine(s); },
     [](const WindowSnapshot& s, Json& j) {
       // The unquoted forms, for a script that builds its own call.
       const SelectorParts& parts = s.selectorParts;
       // True just for a control with a place. A top-level window has instance 0, so it gets a
       // window title but a null control.
       const bool control = !Unplaced(s) && parts.instance > 0;
       TextOrNull(
           j.Key("ahk_win_title"),
           Unplaced(s) ? std::nullopt : AutoHotkeyWinTitle(parts.topLevelClass, parts.processName));
       // The bare class and place, as in "Edit2", without the quoting of the full selector line.
       TextOrNull(
           j.Key("ahk_control"),
           control ? std::optional(parts.controlClass + Decimal(parts.instance)) : std::nullopt);
     }},
    {kAutoIt, [](const WindowSnapshot& s) -> Value { return AutoItLine(s); },
     [](const WindowSnapshot& s, Json& j) {
       const SelectorParts& parts = s.selectorParts;
       const bool control = !Unplaced(s) && parts.instance > 0;
       // An unplaced control gets null for the window too, in step with its text line, which
       // offers no selector at all.
       TextOrNull(
           j.Key("autoit_window"),
           Unplaced(s) ? std::nullopt : std::optional(AutoItDescription(parts.topLevelClass)));
       TextOrNull(j.Key("autoit_control"),
                  control ? std::optional(AutoItDescription(parts.controlClass, parts.instance))
                          : std::nullopt);
     }},
    {kStyle, [](const WindowSnapshot& s) -> Value { return StyleText(s.style, s.exStyle); },
     [](const WindowSnapshot& s, Json& j) {
       // The same bits three ways: a number to compute with, hex to read, and the names of the
       // styles.
       j.Key("style").Number(s.style).Key("style_hex").String(Hex8(s.style));
       StyleNamesJson(j.Key("style_names"), StyleNames(s.style, s.exStyle));
     }},
    {kExtendedStyle, [](const WindowSnapshot& s) -> Value { return ExStyleText(s.exStyle); },
     [](const WindowSnapshot& s, Json& j) {
       j.Key("ex_style").Number(s.exStyle).Key("ex_style_hex").String(Hex8(s.exStyle));
       StyleNamesJson(j.Key("ex_style_names"), ExStyleNames(s.exStyle));
     }},
    {kWindowRectangle, [](const WindowSnapshot& s) -> Value { return RectText(WindowRect(s)); },
     [](const WindowSnapshot& s, Json& j) { RectJson(j.Key("window_rect"), WindowRect(s)); }},
    {kClientRectangle, [](const WindowSnapshot& s) -> Value { return RectText(ClientRect(s)); },
     [](const WindowSnapshot& s, Json& j) { RectJson(j.Key("client_rect"), ClientRect(s)); }},
    {kParent, [](const WindowSnapshot& s) -> Value { return RelativeText(s.system, Parent(s)); },
     [](const WindowSnapshot& s, Json& j) { RelativeJson(j.Key("parent"), s.system, Parent(s)); }},
    {kOwner, [](const WindowSnapshot& s) -> Value { return RelativeText(s.system, Owner(s)); },
     [](const WindowSnapshot& s, Json& j) { RelativeJson(j.Key("owner"), s.system, Owner(s)); }},
    {kState,
     [](const WindowSnapshot& s) -> Value {
       return StateText(ReadState(s.system, s.window, s.exStyle));
     },
     [](const WindowSnapshot& s, Json& j) {
       StateJson(j.Key("state"), ReadState(s.system, s.window, s.exStyle));
     }},
    {kDpi, [](const WindowSnapshot& s) -> Value { return DpiText(ReadDpi(s.system, s.window)); },
     [](const WindowSnapshot& s, Json& j) { DpiJson(j, ReadDpi(s.system, s.window)); }},
    {kMousePosition,
     [](const WindowSnapshot& s) -> Value {
       // Left out when no point was given and also when the point does not fall on this window,
       // since offsets from it would then mislead.
       if (!s.onPoint) return std::nullopt;
       return PositionText(ReadMousePosition(s));
     },
     [](const WindowSnapshot& s, Json& j) {
       j.Key("mouse_position");
       if (!s.onPoint) {
         // The key is already written, so a value must follow before returning or the object would
         // be malformed.
         j.Null();
         return;
       }
       PositionJson(j, ReadMousePosition(s));
     }},
    // Read from the screen at the point: whatever is drawn there, by any window.
    {kPixelColor,
     [](const WindowSnapshot& s) -> Value {
       // The test also guards the use of *s.point below, as onPoint implies a point.
       if (!s.onPoint) return std::nullopt;
       const std::optional<std::uint32_t> colour = s.system.GetPixel(*s.point);
       return colour ? ColorText(*colour) : "unknown";
     },
     [](const WindowSnapshot& s, Json& j) {
       const std::optional<std::uint32_t> colour =
           s.onPoint ? s.system.GetPixel(*s.point) : std::nullopt;
       // A missing point and an unreadable pixel both give null here, while the text drops the
       // line for the first and says "unknown" for the second.
       TextOrNull(j.Key("pixel_color"), colour ? std::optional(RgbText(*colour)) : std::nullopt);
       NumberOrNull(j.Key("pixel_colorref"),
                    colour ? std::optional<std::int64_t>(*colour & 0xFFFFFF) : std::nullopt);
     }},
};

}  // namespace

// Makes each control character one blank, and CR LF together one, so a text with a line break and
// a tab, such as a CR LF b TAB c, becomes "a b c". Other bytes are copied unchanged, which keeps
// UTF-8 characters whole.
std::string OneLine(std::string_view text) {
  std::string line;
  line.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // Steps over the LF; c still holds the CR, which becomes the single blank below.
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    // U+0080 to U+009F, the C1 controls, are 0xC2 and one byte of 0x80 to 0x9F in UTF-8.
    const bool c1 = c == 0xC2 && i + 1 < text.size() &&
                    static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                    static_cast<unsigned char>(text[i + 1]) <= 0x9F;
    // Skips the second byte as well, since copying it would leave a stray continuation byte. 0xC2
    // 0x85 becomes one blank, while 0xC2 0xA9 is outside the range and passes through.
    if (c1) ++i;
    line += c < 0x20 || c == 0x7F || c1 ? ' ' : static_cast<char>(c);
  }
  return line;
}

// Edges first, then width by height: "100, 50, 900, 650 (800 x 600)".
std::string RectText(const Rect& r) {
  return Decimal(r.Left) + ", " + Decimal(r.Top) + ", " + Decimal(r.Right) + ", " +
         Decimal(r.Bottom) + " (" + Decimal(std::int64_t{r.Right} - r.Left) + " x " +
         Decimal(std::int64_t{r.Bottom} - r.Top) + ")";
}

// The view refers to a static table, so it stays valid as long as the program runs.
std::span<const PropertyRow> PropertyRows() {
  return kRows;
}

// Expects a live window. The order of the steps matters: the process ID is needed for the image,
// the root and class for the place, and all of these for the selector parts. Rows go on querying
// through system, so it must outlive the snapshot.
WindowSnapshot TakeSnapshot(window_system::WindowSystem& system, WindowHandle window,
                            std::optional<Point> point) {
  WindowSnapshot snapshot{.system = system, .window = window, .point = point};
  snapshot.className = system.GetClassNameWhole(window);
  // Styles occupy the low 32 bits; the cast drops the rest of the pointer-sized value.
  snapshot.style = static_cast<std::uint32_t>(system.GetWindowLongPtrW(window, WindowLong::Style));
  snapshot.exStyle =
      static_cast<std::uint32_t>(system.GetWindowLongPtrW(window, WindowLong::ExStyle));
  snapshot.child = (snapshot.style & window_system::kWsChild) != 0;
  snapshot.ids = system.GetWindowThreadProcessId(window);
  snapshot.image = system.QueryFullProcessImageNameW(snapshot.ids.processId);
  snapshot.root = system.GetAncestor(window, window_system::AncestorFlags::Root);
  // A top-level window is not among its own children, so no place is looked for.
  if (snapshot.root && snapshot.root != window) {
    snapshot.classPlace = ClassPlace(system, window, snapshot.root, snapshot.className);
  }
  // Comes after the place is set; earlier, a control would be described as if it had none.
  snapshot.selectorParts = SelectorPartsOf(system, snapshot);
  snapshot.onPoint = point.has_value() && OnPoint(system, window, *point);
  return snapshot;
}

std::vector<std::string> PropertiesLines(window_system::WindowSystem& system, WindowHandle window,
                                         std::optional<Point> point) {
  // The null test comes first and also selects which wording GoneWindow uses.
  if (!window || !system.IsWindow(window)) return GoneWindow(window);

  const WindowSnapshot snapshot = TakeSnapshot(system, window, point);
  std::vector<std::string> lines;
  for (const PropertyRow& row : kRows) {
    // A row that does not apply returns no value and leaves no gap in the list.
    if (std::optional<std::string> value = row.value(snapshot)) {
      lines.push_back(Line(row.name, *value));
    }
  }

  // A window that went during the snapshot has given a mix of its own values and blanks.
  if (!system.IsWindow(window)) return GoneWindow(window);
  return lines;
}

// Returns nothing for a window that is gone, where PropertiesLines returns a line saying so; the
// caller has to handle the empty result.
std::optional<std::string> PropertiesJson(window_system::WindowSystem& system, WindowHandle window,
                                          std::optional<Point> point) {
  if (!window || !system.IsWindow(window)) return std::nullopt;

  const WindowSnapshot snapshot = TakeSnapshot(system, window, point);
  JsonWriter json;
  json.BeginObject();
  for (const PropertyRow& row : kRows) {
    // A row may have no JSON function, in which case it appears in the text alone.
    if (row.json != nullptr) row.json(snapshot, json);
  }
  json.EndObject();

  // The finished object is thrown away if the window went meanwhile, as its later members may hold
  // blanks that look like real values.
  if (!system.IsWindow(window)) return std::nullopt;
  return json.Text();
}

}  // namespace vantrel::properties
