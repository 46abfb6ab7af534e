// The Properties lines through the user32 window system, each against what user32 and
// kernel32 say directly: for windows of the test's own with known styles, ID, owner and
// parent, for notepad and its edit control, for a hung window of another process, and on
// a Windows without the calls that are looked up at run time. The other process's windows
// are those of the peer program (peer_windows.h).
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "common/utf.h"
#include "common/win32_handle.h"
#include "properties/properties_text.h"
#include "properties/property_names.h"
#include "tests/windows/e2e/e2e_support.h"
#include "tests/windows/peer_windows.h"
#include "tests/windows/support/process.h"
#include "tests/windows/support/pump.h"
#include "tests/windows/support/registered_class.h"
#include "window_system/win32/win32_window_system.h"

namespace vantrel {
namespace {

namespace names = properties;
using properties::PropertiesLines;
using support::Clock;
using window_system::win32::SystemFunctions;
using window_system::win32::Win32WindowSystem;

using peer_windows::kCoreWindowClass;
using peer_windows::kHungClass;

// A frame registered under this name by the test process itself is enough to make the App Process
// line appear. ExpectLinesOf checks that windows of the other class used here do not get that
// line.
constexpr wchar_t kFrameClass[] = L"ApplicationFrameWindow";

// Both starts the peer and gives the expected Process value, so a change of kProgram moves both
// sides together.
std::filesystem::path PeerProgram() {
  return support::ProgramBeside(peer_windows::kProgram);
}

// DestroyWindow takes the children of a window with it, so a handle held here may already be gone
// when its turn comes. The IsWindow check makes any order of release between parent and child
// harmless.
struct WindowDestroyer {
  void operator()(HWND window) const {
    if (::IsWindow(window)) ::DestroyWindow(window);
  }
};
using OwnedWindow = std::unique_ptr<std::remove_pointer_t<HWND>, WindowDestroyer>;

// The colon and space belong to the match, so a name that merely begins another name does not pick
// up that other line. "DPI" on "DPI: unknown" gives "unknown". A line that is missing gives
// nullopt, while a line with nothing after the colon gives an empty string; the tests rely on that
// difference.
std::optional<std::string> Value(const std::vector<std::string>& lines, std::string_view name) {
  const std::string start = std::string(name) + ": ";
  for (const std::string& line : lines) {
    if (line.starts_with(start)) return line.substr(start.size());
  }
  return std::nullopt;
}

// The wide signed parameter takes both kinds of number used here: a DWORD ID above 0x7FFFFFFF
// stays positive, and a LONG coordinate keeps its minus sign.
std::string Decimal(long long value) {
  return std::to_string(value);
}

// Class names are at most 256 characters, so 300 holds any of them whole. GetClassNameW returns 0
// for a window that is gone, which leaves an empty string.
std::string ClassOf(HWND window) {
  std::wstring name(300, L'\0');
  name.resize(static_cast<std::size_t>(::GetClassNameW(window, name.data(), 300)));
  return FromWide(name);
}

// The right and bottom edges lie just outside the rectangle, so plain differences give the size:
// {40, 50, 440, 350} becomes "40, 50, 440, 350 (400 x 300)".
std::string RectText(const RECT& r) {
  return Decimal(r.left) + ", " + Decimal(r.top) + ", " + Decimal(r.right) + ", " +
         Decimal(r.bottom) + " (" + Decimal(r.right - r.left) + " x " + Decimal(r.bottom - r.top) +
         ")";
}

// The low 32 bits of the handle are written twice, signed in decimal and unsigned in hexadecimal.
// 0x000A0B2C gives "658220 (0x000A0B2C)", and with the top bit set 0xFFFF0001 gives "-65535
// (0xFFFF0001)".
std::string HandleText(HWND window) {
  wchar_t hex[16];
  std::swprintf(hex, 16, L"0x%08X", static_cast<unsigned>(HandleToULong(window)));
  return Decimal(HandleToLong(window)) + " (" + FromWide(hex) + ")";
}

std::string RelativeText(HWND window) {
  return window == nullptr ? "none" : Decimal(HandleToLong(window)) + " (" + ClassOf(window) + ")";
}

// Any failure, whether in opening the process or in reading its path, ends as an empty string.
// DirectLines therefore suits windows whose process can be opened; the locked peer's test writes
// out its expected values instead.
std::string ImagePath(DWORD processId) {
  const HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
  if (process == nullptr) return {};
  std::wstring path(MAX_PATH * 4, L'\0');
  // In and out parameter: it goes in as the room in characters, here 1040, and comes back as the
  // number written without the terminator. The resize below depends on the second meaning.
  DWORD length = static_cast<DWORD>(path.size());
  const bool read = ::QueryFullProcessImageNameW(process, 0, path.data(), &length) != FALSE;
  ::CloseHandle(process);
  path.resize(read ? length : 0);
  return FromWide(path);
}

// The place of window among the windows of its class below its top-level window, as
// EnumChildWindows visits them.
std::string ClassNN(HWND window) {
  // The callback captures nothing, as EnumChildWindows takes a plain function pointer, so its
  // state travels through the LPARAM. EnumChildWindows also visits grandchildren, hence one call
  // from the root covers the whole tree.
  struct Search {
    HWND window;
    std::string className;
    int place = 0;
    bool found = false;
  } search{window, ClassOf(window)};
  ::EnumChildWindows(
      ::GetAncestor(window, GA_ROOT),
      [](HWND child, LPARAM parameter) -> BOOL {
        auto& s = *reinterpret_cast<Search*>(parameter);
        // Counted before the comparison that follows, so the window itself is included and places
        // start at 1. With three windows of one class, the one visited last gets 3.
        if (ClassOf(child) == s.className) ++s.place;
        s.found = child == s.window;
        return s.found ? FALSE : TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  // The root is not among its own descendants, so a top-level window would end as "<not found>".
  // DirectLines does not call this for one.
  return search.found ? search.className + Decimal(search.place) : "<not found>";
}

// Gives null when user32 does not export the name, so the caller must check before calling. The
// step through void (*)() keeps compilers from warning about a cast between unrelated function
// types. GetModuleHandleW does not load anything, which is enough because this program already
// uses user32 directly.
template <typename Function>
Function User32Function(const char* name) {
  return reinterpret_cast<Function>(
      reinterpret_cast<void (*)()>(::GetProcAddress(::GetModuleHandleW(L"user32.dll"), name)));
}

// What user32 says of the window's DPI, by the same words.
std::string DirectDpi(HWND window) {
  using GetDpiFn = UINT(WINAPI*)(HWND);
  using GetContextFn = DPI_AWARENESS_CONTEXT(WINAPI*)(HWND);
  using GetAwarenessFn = DPI_AWARENESS(WINAPI*)(DPI_AWARENESS_CONTEXT);
  using EqualFn = BOOL(WINAPI*)(DPI_AWARENESS_CONTEXT, DPI_AWARENESS_CONTEXT);
  const auto getDpi = User32Function<GetDpiFn>("GetDpiForWindow");
  const auto getContext = User32Function<GetContextFn>("GetWindowDpiAwarenessContext");
  const auto getAwareness = User32Function<GetAwarenessFn>("GetAwarenessFromDpiAwarenessContext");
  const auto equal = User32Function<EqualFn>("AreDpiAwarenessContextsEqual");
  // All four are needed before the first is used. The text returned here is not the "unknown" that
  // the report gives in this case, so comparing the DPI line through DirectLines needs a system
  // that has the calls.
  if (getDpi == nullptr || getContext == nullptr || getAwareness == nullptr || equal == nullptr) {
    return "<this system lacks the calls>";
  }
  const DPI_AWARENESS_CONTEXT context = getContext(window);
  // Stays as it is when the context gives none of the three awareness values below.
  const char* awareness = "awareness unknown";
  switch (getAwareness(context)) {
    case DPI_AWARENESS_UNAWARE:
      awareness = "unaware";
      break;
    case DPI_AWARENESS_SYSTEM_AWARE:
      awareness = "system aware";
      break;
    case DPI_AWARENESS_PER_MONITOR_AWARE:
      // Both per-monitor versions have the same DPI_AWARENESS value, so version 2 can be told
      // apart by its context alone. Contexts are opaque and two different values may mean the
      // same, hence the call instead of ==.
      awareness = equal(context, DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2)
                      ? "per-monitor aware v2"
                      : "per-monitor aware";
      break;
    default:
      break;
  }
  return Decimal(getDpi(window)) + " (" + awareness + ")";
}

// The report's State line is compared as a whole, so the order of the words matters as much as the
// words. Visibility and enabling are stated either way; the rest appear when they hold.
// IsWindowVisible also looks at the ancestors, so a child with WS_VISIBLE inside a hidden frame
// counts as hidden.
std::string DirectState(HWND window) {
  std::string words = ::IsWindowVisible(window) ? "visible" : "hidden";
  words += ::IsWindowEnabled(window) ? ", enabled" : ", disabled";
  if (::IsIconic(window)) words += ", minimised";
  if (::IsZoomed(window)) words += ", maximised";
  if ((::GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0) words += ", topmost";
  if (::IsWindowUnicode(window)) words += ", Unicode";
  return words;
}

// Every line but the style names, from user32 and kernel32 directly.
std::vector<std::pair<std::string_view, std::string>> DirectLines(HWND window) {
  DWORD processId = 0;
  const DWORD threadId = ::GetWindowThreadProcessId(window, &processId);
  // Two different questions: the WS_CHILD bit decides whether the control ID and the parent have a
  // meaning, the root decides whether ClassNN has one. Without the bit, GetParent may return the
  // owner of a popup, which belongs on the Owner line.
  const bool child = (::GetWindowLongW(window, GWL_STYLE) & WS_CHILD) != 0;
  const bool topLevel = ::GetAncestor(window, GA_ROOT) == window;
  // Room for 65535 characters and the terminator. For a window of another process, GetWindowTextW
  // reads the stored caption without sending a message, so for notepad's edit control this is not
  // the text typed into it.
  std::wstring text(1 << 16, L'\0');
  text.resize(static_cast<std::size_t>(::GetWindowTextW(window, text.data(), 1 << 16)));
  RECT rect{};
  ::GetWindowRect(window, &rect);
  // GetClientRect puts the corner at 0, 0. The two points of the rectangle are then mapped from
  // the window to the screen, giving the place that the report shows.
  RECT client{};
  ::GetClientRect(window, &client);
  ::MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
  const std::string path = ImagePath(processId);
  return {
      {names::kWindowHandle, HandleText(window)},
      {names::kWindowText, FromWide(text)},
      {names::kClassname, ClassOf(window)},
      {names::kClassNN, topLevel ? "n/a" : ClassNN(window)},
      {names::kControlId, child ? Decimal(::GetDlgCtrlID(window)) : "n/a"},
      {names::kProcess, std::filesystem::path(ToWide(path)).filename().string()},
      {names::kProcessPath, path},
      {names::kProcessId, Decimal(processId)},
      {names::kThreadId, Decimal(threadId)},
      {names::kWindowRectangle, RectText(rect)},
      {names::kClientRectangle, RectText(client)},
      {names::kParent, RelativeText(child ? ::GetParent(window) : nullptr)},
      {names::kOwner, RelativeText(::GetWindow(window, GW_OWNER))},
      {names::kState, DirectState(window)},
      {names::kDpi, DirectDpi(window)},
  };
}

// The lines against user32's own answers, and the style lines against the expected names.
void ExpectLinesOf(Win32WindowSystem& windows, HWND window, const std::string& style,
                   const std::string& exStyle) {
  // The report is read first and user32 is asked afterwards, so the window must not move or change
  // state in between.
  const std::vector<std::string> lines = PropertiesLines(windows, FromHwnd(window));
  // A single line is what a window that is gone gives. This ends the helper alone: the caller's
  // loop goes on to its next window.
  ASSERT_GT(lines.size(), 1u) << lines.front();
  for (const auto& [name, value] : DirectLines(window)) {
    EXPECT_EQ(Value(lines, name), value) << name;
  }
  EXPECT_EQ(Value(lines, names::kStyle), style);
  EXPECT_EQ(Value(lines, names::kExtendedStyle), exStyle);
  // The line must be missing altogether, not merely empty.
  EXPECT_EQ(Value(lines, names::kAppProcess), std::nullopt);
}

// A Windows without the calls older versions lack.
class NoSystemFunctions : public SystemFunctions {
 public:
  // Null for every library and name, the same answer a lookup gives on a system without the
  // function.
  Function Find(const wchar_t*, const char*) override { return nullptr; }
};

// Each test gets a fresh fixture. The windows are locals of the test body and so are destroyed
// before the members here, which the class needs: it cannot be unregistered while a window of it
// exists.
class PropertiesWin32Test : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so no test tries to create windows of a
  // missing class.
  void SetUp() override { ASSERT_TRUE(windowClass_.Registered()); }

  // The rectangle is in screen coordinates for a top-level window and in the parent's client
  // coordinates for a child. WS_CHILD in the style also decides whether parentOrOwner becomes the
  // parent or the owner. The ID goes in the place of the menu handle, so it must stay 0 for a
  // window without WS_CHILD.
  OwnedWindow Create(std::wstring_view title, DWORD style, DWORD exStyle, RECT at,
                     HWND parentOrOwner = nullptr, int id = 0) {
    OwnedWindow window(::CreateWindowExW(
        exStyle, windowClass_.Name().c_str(), std::wstring(title).c_str(), style, at.left, at.top,
        at.right - at.left, at.bottom - at.top, parentOrOwner,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ::GetModuleHandleW(nullptr), nullptr));
    // Not fatal, because the ASSERT macros cannot be used in a function that returns a value. A
    // null pointer goes back to the caller, and the tests assert on it before use.
    EXPECT_NE(window.get(), nullptr) << "CreateWindowExW failed: " << ::GetLastError();
    return window;
  }

  support::RegisteredClass windowClass_{L"VantrelPropertiesTest"};
  Win32WindowSystem windows_;
};

TEST_F(PropertiesWin32Test, OwnWindowsAgreeWithUser32LineByLine) {
  const OwnedWindow frame =
      Create(L"Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, WS_EX_TOPMOST, {40, 50, 440, 350});
  const OwnedWindow panel =
      Create(L"panel", WS_CHILD | WS_VISIBLE | WS_BORDER, 0, {5, 5, 200, 200}, frame.get(), 7);
  // A grandchild of the frame, between two direct children of the same class. It shows whether
  // ClassNN counts the whole tree: if it counted direct children alone, the window after it would
  // be number 2 and not 3.
  const OwnedWindow first = Create(L"first", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP,
                                   WS_EX_CLIENTEDGE, {10, 10, 60, 30}, panel.get(), 15);
  const OwnedWindow second =
      Create(L"second", WS_CHILD | WS_TABSTOP | WS_DISABLED, 0, {10, 40, 60, 60}, frame.get(), 16);
  const OwnedWindow owned = Create(L"owned", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE,
                                   WS_EX_TOOLWINDOW, {500, 60, 700, 200}, frame.get());
  ASSERT_TRUE(frame && panel && first && second && owned);

  // WS_OVERLAPPEDWINDOW is 0x00CF0000 and WS_VISIBLE is 0x10000000; the system adds
  // WS_CLIPSIBLINGS, 0x04000000, to a top-level window by itself. The expected names below rest on
  // these added bits being there.
  ASSERT_EQ(::GetWindowLongW(frame.get(), GWL_STYLE), 0x14CF0000);
  struct Case {
    const char* name = nullptr;
    HWND window = nullptr;
    const char* style = nullptr;
    const char* exStyle = nullptr;
  };
  // The same bit has two names in places: 0x00010000 is WS_TABSTOP on a child and WS_MAXIMIZEBOX
  // on a window with a system menu, so the expected names depend on the kind of window. A combined
  // style also takes in its parts: the owned window shows WS_CAPTION and not WS_BORDER beside it,
  // while the panel, having the border alone, shows WS_BORDER. WS_EX_WINDOWEDGE was not asked for;
  // the system adds it.
  for (const Case& c : {
           Case{"frame", frame.get(),
                "0x14CF0000 (WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPSIBLINGS)",
                "0x00000108 (WS_EX_TOPMOST | WS_EX_WINDOWEDGE)"},
           Case{"panel", panel.get(), "0x50800000 (WS_CHILD | WS_VISIBLE | WS_BORDER)",
                "0x00000000 (none)"},
           Case{"first", first.get(), "0x50030000 (WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP)",
                "0x00000200 (WS_EX_CLIENTEDGE)"},
           Case{"second", second.get(), "0x48010000 (WS_CHILD | WS_DISABLED | WS_TABSTOP)",
                "0x00000000 (none)"},
           // Owned by a topmost window, it is made topmost too.
           Case{"owned", owned.get(),
                "0x94C80000 (WS_CAPTION | WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_SYSMENU)",
                "0x00000188 (WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_WINDOWEDGE)"},
       }) {
    SCOPED_TRACE(c.name);
    ExpectLinesOf(windows_, c.window, c.style, c.exStyle);
  }
  // The places that ClassNN counts, written out: the panel's child comes before the
  // frame's second child of the class.
  EXPECT_EQ(Value(PropertiesLines(windows_, FromHwnd(first.get())), names::kClassNN),
            "VantrelPropertiesTest2");
  EXPECT_EQ(Value(PropertiesLines(windows_, FromHwnd(second.get())), names::kClassNN),
            "VantrelPropertiesTest3");
  // Written out rather than taken from DirectLines, so the owner is also checked against the known
  // frame.
  EXPECT_EQ(Value(PropertiesLines(windows_, FromHwnd(owned.get())), names::kOwner),
            Decimal(HandleToLong(frame.get())) + " (VantrelPropertiesTest)");
}

// One handle is read again after each change, so a state remembered from an earlier read would
// fail here.
TEST_F(PropertiesWin32Test, StatesFollowTheWindow) {
  const OwnedWindow frame = Create(L"states", WS_OVERLAPPEDWINDOW, 0, {40, 50, 440, 350});
  ASSERT_TRUE(frame);
  const WindowHandle handle = FromHwnd(frame.get());
  EXPECT_EQ(Value(PropertiesLines(windows_, handle), names::kState), "hidden, enabled, Unicode");
  ::ShowWindow(frame.get(), SW_SHOWMINNOACTIVE);
  // A minimised window still has WS_VISIBLE, hence "visible" together with "minimised".
  EXPECT_EQ(Value(PropertiesLines(windows_, handle), names::kState),
            "visible, enabled, minimised, Unicode");
  ::ShowWindow(frame.get(), SW_SHOWMAXIMIZED);
  ::EnableWindow(frame.get(), FALSE);
  // Maximising replaces the minimised state, and disabling does not affect the other words.
  EXPECT_EQ(Value(PropertiesLines(windows_, handle), names::kState),
            "visible, disabled, maximised, Unicode");
}

TEST_F(PropertiesWin32Test, ALongTitleComesWholeOnOneLineAndAGoneWindowSaysSo) {
  // The tab, the CR LF pair and the last line feed each become one space, so 1013 characters come
  // back as 1012. The space at the end stays.
  const std::wstring title = std::wstring(1000, L'w') + L"\tmiddle\r\nend\n";
  OwnedWindow frame = Create(title, WS_OVERLAPPEDWINDOW, 0, {40, 50, 440, 350});
  ASSERT_TRUE(frame);
  const WindowHandle handle = FromHwnd(frame.get());
  EXPECT_EQ(Value(PropertiesLines(windows_, handle), names::kWindowText),
            std::string(1000, 'w') + " middle end ");
  // Destroys the window while handle keeps its value, which now names nothing. That is a different
  // case from the zero handle below, with its own words, though both give exactly one line.
  frame.reset();
  EXPECT_EQ(PropertiesLines(windows_, handle),
            std::vector<std::string>{"Window Handle: " + HandleText(ToHwnd(handle)) +
                                     ", this window no longer exists"});
  EXPECT_EQ(PropertiesLines(windows_, WindowHandle{}),
            std::vector<std::string>{"Window Handle: 0 (no window)"});
}

TEST_F(PropertiesWin32Test, WithoutTheRunTimeCallsTheDpiIsUnknown) {
  const OwnedWindow frame = Create(L"dpi", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, {40, 50, 440, 350});
  ASSERT_TRUE(frame);
  // Owns its lookup object, and stands beside windows_ so that the same window can be read both
  // ways.
  Win32WindowSystem older(std::make_unique<NoSystemFunctions>());
  const auto lines = PropertiesLines(older, FromHwnd(frame.get()));
  EXPECT_EQ(Value(lines, names::kDpi), "unknown");
  EXPECT_EQ(Value(lines, names::kState), "visible, enabled, Unicode");
  // The rest is as with them.
  auto withThem = PropertiesLines(windows_, FromHwnd(frame.get()));
  // The DPI line stays in place with "unknown" as its value instead of being dropped. The loop
  // needs equal sizes because it uses one index for both reports.
  ASSERT_EQ(withThem.size(), lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!lines[i].starts_with("DPI: ")) {
      EXPECT_EQ(lines[i], withThem[i]);
    }
  }
  // Shows that the "unknown" above came from the missing calls and not from this window or system.
  EXPECT_NE(Value(withThem, names::kDpi), "unknown");
}

TEST_F(PropertiesWin32Test, AProcessThatIsNotThereIsSaidSo) {
  // An ID that no process is expected to have. The failure is reported by its own value, with the
  // path left empty, so a caller can tell it from a process that refuses access.
  const auto image = windows_.QueryFullProcessImageNameW(0xFFFFFFF0);
  EXPECT_EQ(image.failure, window_system::ProcessQueryFailure::NoProcess);
  EXPECT_EQ(image.path, "");
  const auto own = windows_.QueryFullProcessImageNameW(::GetCurrentProcessId());
  EXPECT_EQ(own.failure, window_system::ProcessQueryFailure::None);
  // The file names alone are compared, so a folder spelt in two ways does not matter.
  EXPECT_EQ(std::filesystem::path(ToWide(own.path)).filename(), support::ThisProgram().filename());
}

// A brush of a colour, deleted when it goes.
struct BrushDeleter {
  void operator()(HBRUSH brush) const { ::DeleteObject(brush); }
};
using OwnedBrush = std::unique_ptr<std::remove_pointer_t<HBRUSH>, BrushDeleter>;

// A captioned topmost window, shown without activation, whose client area is four child
// windows of four colours, each a class of its own with that colour as its background.
class PaintedWindow {
 public:
  // The red, green and blue parts differ within each colour, so a report that swapped red and blue
  // would not pass.
  static constexpr COLORREF kColours[4] = {RGB(0xFF, 0x00, 0x00), RGB(0x00, 0xC0, 0x00),
                                           RGB(0x12, 0x34, 0xF0), RGB(0xFE, 0xDC, 0x01)};

  // The order matters: brushes before the classes that use them, classes before their windows, and
  // the frame before the quarters, whose size comes from its client area. The frame is shown last,
  // when its children are all there.
  PaintedWindow() {
    for (int i = 0; i < 4; ++i) {
      brushes_[i].reset(::CreateSolidBrush(kColours[i]));
      classes_.emplace_back(L"VantrelPainted" + std::to_wstring(i),
                            support::ClassArgs{.background = brushes_[i].get()});
    }
    frame_.reset(::CreateWindowExW(WS_EX_TOPMOST, windowClass_.Name().c_str(), L"Painted",
                                   WS_OVERLAPPEDWINDOW, 200, 150, 420, 330, nullptr, nullptr,
                                   ::GetModuleHandleW(nullptr), nullptr));
    RECT client{};
    ::GetClientRect(frame_.get(), &client);
    // Halves are rounded down, so an odd client area leaves one uncovered column or row at the far
    // edge: a width of 405 gives two quarters of 202. The test takes its points from the quarters'
    // own rectangles, so it does not meet that strip.
    const int w = client.right / 2;
    const int h = client.bottom / 2;
    for (int i = 0; i < 4; ++i) {
      // i % 2 is the column and i / 2 the row: 0 and 1 are the upper quarters, 2 and 3 the lower,
      // so quarter 2 starts at 0, h.
      quarters_[i].reset(::CreateWindowExW(0, classes_[static_cast<std::size_t>(i)].Name().c_str(),
                                           L"", WS_CHILD | WS_VISIBLE, (i % 2) * w, (i / 2) * h, w,
                                           h, frame_.get(), nullptr, ::GetModuleHandleW(nullptr),
                                           nullptr));
    }
    ::ShowWindow(frame_.get(), SW_SHOWNOACTIVATE);
  }

  HWND Frame() const { return frame_.get(); }
  HWND Quarter(int i) const { return quarters_[i].get(); }

  // Once each quarter shows its colour on the screen, with nothing above it.
  bool Painted() const {
    return support::PumpUntil(
        [&] {
          for (int i = 0; i < 4; ++i) {
            const POINT centre = e2e::Centre(e2e::WindowRectOf(Quarter(i)));
            // Both checks are needed. A matching pixel could belong to another window lying above,
            // and being the window at the point does not yet mean that the background has been
            // drawn.
            if (::WindowFromPoint(centre) != Quarter(i) || ScreenPixel(centre) != kColours[i]) {
              return false;
            }
          }
          return true;
        },
        Clock::now() + std::chrono::seconds(10));
  }

  static COLORREF ScreenPixel(POINT at) {
    // The device context of the whole screen, so the pixel is what is really displayed there,
    // whichever window drew it.
    const HDC screen = ::GetDC(nullptr);
    const COLORREF colour = ::GetPixel(screen, at.x, at.y);
    ::ReleaseDC(nullptr, screen);
    return colour;
  }

 private:
  support::RegisteredClass windowClass_{L"VantrelPaintedFrame"};
  OwnedBrush brushes_[4];
  std::vector<support::RegisteredClass> classes_;
  // Destroyed before the classes and brushes above.
  OwnedWindow frame_;
  // Declared after the frame and so destroyed before it, while the quarters' handles are still
  // valid.
  OwnedWindow quarters_[4];
};

// One point measured from three corners. For a window at 200, 150 whose client area starts at 208,
// 181, the point 240, 200 gives "screen 240, 200; window 40, 50; client 32, 19".
std::string Position(POINT at, HWND window) {
  const RECT outer = e2e::WindowRectOf(window);
  const RECT client = e2e::ClientRectOnScreen(window);
  return "screen " + Decimal(at.x) + ", " + Decimal(at.y) + "; window " +
         Decimal(at.x - outer.left) + ", " + Decimal(at.y - outer.top) + "; client " +
         Decimal(at.x - client.left) + ", " + Decimal(at.y - client.top);
}

// A COLORREF keeps red in its lowest byte, so the two forms run in opposite orders: RGB(0x12,
// 0x34, 0xF0) gives "#1234F0 (0xF03412)".
std::string ColourText(COLORREF colour) {
  char text[32];
  std::snprintf(text, sizeof text, "#%02X%02X%02X (0x%06X)", GetRValue(colour), GetGValue(colour),
                GetBValue(colour), static_cast<unsigned>(colour));
  return text;
}

// Known points of the painted window at the display's scale: the quarters' centres and
// corners, the caption; the lines of a window the point is not on are left out.
TEST(PropertiesPointTest, MousePositionAndPixelColorAtKnownPointsOfAPaintedWindow) {
  const PaintedWindow painted;
  ASSERT_NE(painted.Frame(), nullptr);
  ASSERT_TRUE(painted.Painted()) << "the quarters never showed their colours";
  EXPECT_EQ(::GetDpiForWindow(painted.Frame()), e2e::ExpectedDpi());
  Win32WindowSystem windows;

  for (int i = 0; i < 4; ++i) {
    const RECT quarter = e2e::WindowRectOf(painted.Quarter(i));
    // The right and bottom edges are already outside the quarter, so its last pixel is one less in
    // each direction. The corners catch a hit test that is off by one.
    for (const POINT at : {e2e::Centre(quarter), POINT{quarter.left, quarter.top},
                           POINT{quarter.right - 1, quarter.bottom - 1}}) {
      SCOPED_TRACE(::testing::Message() << "quarter " << i << " at " << at.x << ", " << at.y);
      const Point point{at.x, at.y};
      const auto own = PropertiesLines(windows, FromHwnd(painted.Quarter(i)), point);
      // Printed once for each quarter, at its centre. The indexing relies on the position and the
      // colour being the last two lines of a report with a point.
      if (at.x == e2e::Centre(quarter).x && at.y == e2e::Centre(quarter).y) {
        std::printf("quarter %d: %s; %s\n", i, own[own.size() - 2].c_str(), own.back().c_str());
      }
      EXPECT_EQ(Value(own, names::kMousePosition), Position(at, painted.Quarter(i)));
      EXPECT_EQ(Value(own, names::kPixelColor), ColourText(PaintedWindow::kColours[i]));
      // The frame holds the quarter: the point is on it too, relative to its own corners.
      const auto frame = PropertiesLines(windows, FromHwnd(painted.Frame()), point);
      EXPECT_EQ(Value(frame, names::kMousePosition), Position(at, painted.Frame()));
      EXPECT_EQ(Value(frame, names::kPixelColor), ColourText(PaintedWindow::kColours[i]));
      // Not on the next quarter.
      const auto next = PropertiesLines(windows, FromHwnd(painted.Quarter((i + 1) % 4)), point);
      EXPECT_EQ(Value(next, names::kMousePosition), std::nullopt);
      EXPECT_EQ(Value(next, names::kPixelColor), std::nullopt);
    }
  }

  // On the caption, above the client area: the frame's, at a negative client place.
  const RECT outer = e2e::WindowRectOf(painted.Frame());
  const RECT client = e2e::ClientRectOnScreen(painted.Frame());
  // Halfway between the top of the window and the top of the client area. With tops at 150 and 181
  // that is 165, which is -16 in client coordinates. The middle of the width keeps clear of the
  // icon and the buttons.
  const POINT caption{(outer.left + outer.right) / 2, (outer.top + client.top) / 2};
  ASSERT_EQ(::WindowFromPoint(caption), painted.Frame());
  const auto frame =
      PropertiesLines(windows, FromHwnd(painted.Frame()), Point{caption.x, caption.y});
  EXPECT_EQ(Value(frame, names::kMousePosition), Position(caption, painted.Frame()));
  EXPECT_LT(caption.y, client.top);
  // The caption's colour depends on the user's theme, so it is read from the screen and not
  // written out.
  EXPECT_EQ(Value(frame, names::kPixelColor), ColourText(PaintedWindow::ScreenPixel(caption)));
  EXPECT_EQ(
      Value(PropertiesLines(windows, FromHwnd(painted.Quarter(0)), Point{caption.x, caption.y}),
            names::kMousePosition),
      std::nullopt);
  // Off every screen there is no pixel to read.
  const int left = ::GetSystemMetrics(SM_XVIRTUALSCREEN);
  // The virtual screen spans all monitors, so ten pixels left of its edge is outside each of them.
  // Its left edge is negative when a monitor stands to the left of the primary one; a fixed
  // coordinate would not do.
  EXPECT_EQ(windows.GetPixel(Point{left - 10, 10}), std::nullopt);
  // Without a point, neither line.
  const auto none = PropertiesLines(windows, FromHwnd(painted.Frame()));
  EXPECT_EQ(Value(none, names::kMousePosition), std::nullopt);
  EXPECT_EQ(Value(none, names::kPixelColor), std::nullopt);
}

// A full path, so that the program started does not depend on the search path.
std::filesystem::path SystemProgram(const wchar_t* name) {
  std::wstring folder(MAX_PATH, L'\0');
  folder.resize(::GetSystemDirectoryW(folder.data(), MAX_PATH));
  return std::filesystem::path(folder) / name;
}

// Pumps nothing: the windows waited for are another process's.
template <typename Find>
HWND WaitForWindow(Find find) {
  // Holds the result of the latest try, so it is still null when the twenty seconds run out.
  // Callers assert on it before they use the window.
  HWND found = nullptr;
  support::PumpUntil([&] { return (found = find()) != nullptr; },
                     Clock::now() + std::chrono::seconds(20));
  return found;
}

TEST(PropertiesNotepadTest, NotepadAndItsEditControlAgreeWithUser32) {
  support::ChildProcess notepad;
  const std::filesystem::path program = SystemProgram(L"notepad.exe");
  ASSERT_TRUE(notepad.Start(program)) << ::GetLastError();
  const HWND main = WaitForWindow([&]() -> HWND {
    const auto found = support::TopLevelWindows(notepad.Id(), L"Notepad");
    return found.empty() ? nullptr : found.front();
  });
  ASSERT_NE(main, nullptr);
  // FindWindowExW looks at direct children, so this needs a notepad whose Edit control lies
  // immediately inside its main window.
  const HWND edit = WaitForWindow([&] { return ::FindWindowExW(main, nullptr, L"Edit", nullptr); });
  ASSERT_NE(edit, nullptr);
  // Notepad may still be laying itself out just after it starts: the places are compared
  // once the edit control's has stayed the same for a while.
  RECT last{};
  // Restarted at each change of the rectangle. As last begins as all zeros, the first real
  // rectangle counts as a change, and the wait ends once 300 ms have passed without another.
  auto since = Clock::now();
  ASSERT_TRUE(support::PumpUntil(
      [&] {
        RECT now{};
        ::GetWindowRect(edit, &now);
        if (!::EqualRect(&now, &last)) {
          last = now;
          since = Clock::now();
        }
        return Clock::now() - since >= std::chrono::milliseconds(300);
      },
      Clock::now() + std::chrono::seconds(10)));

  Win32WindowSystem windows;
  const auto mainLines = PropertiesLines(windows, FromHwnd(main));
  for (const auto& [name, value] : DirectLines(main)) {
    EXPECT_EQ(Value(mainLines, name), value) << name;
  }
  EXPECT_EQ(Value(mainLines, names::kProcess), "notepad.exe");
  EXPECT_EQ(Value(mainLines, names::kProcessId), Decimal(notepad.Id()));
  EXPECT_EQ(Value(mainLines, names::kClassNN), "n/a");
  // The quotes are part of the line: the value can be pasted as arguments of a script call.
  EXPECT_EQ(Value(mainLines, names::kAutoHotkey), R"("ahk_class Notepad ahk_exe notepad.exe")");
  EXPECT_EQ(Value(mainLines, names::kAutoIt), R"("[CLASS:Notepad]")");

  const auto editLines = PropertiesLines(windows, FromHwnd(edit));
  for (const auto& [name, value] : DirectLines(edit)) {
    EXPECT_EQ(Value(editLines, name), value) << name;
  }
  EXPECT_EQ(Value(editLines, names::kClassNN), "Edit1");
  // For a control the two forms differ in order: AutoHotkey names the control before the window,
  // AutoIt names the window, then an empty text, then the control.
  EXPECT_EQ(Value(editLines, names::kAutoHotkey),
            R"("Edit1", "ahk_class Notepad ahk_exe notepad.exe")");
  EXPECT_EQ(Value(editLines, names::kAutoIt),
            R"("[CLASS:Notepad]", "", "[CLASS:Edit; INSTANCE:1]")");
  EXPECT_EQ(Value(editLines, names::kParent), Decimal(HandleToLong(main)) + " (Notepad)");
  wchar_t style[16];
  // The value is read from the window and just the first two names are expected, because the
  // remaining style bits are notepad's own choice.
  std::swprintf(style, 16, L"0x%08X (", static_cast<unsigned>(::GetWindowLongW(edit, GWL_STYLE)));
  // A missing line becomes an empty string and fails the check below, where reading the empty
  // optional would not be allowed.
  const std::string styleLine = Value(editLines, names::kStyle).value_or("");
  EXPECT_TRUE(styleLine.starts_with(FromWide(style) + "WS_CHILD | WS_VISIBLE")) << styleLine;
}

// The other process's window, which answers no message while the test runs.
TEST(PropertiesHungPeerTest, AHungWindowOfAnotherProcessIsReadWithinTheTimeLimit) {
  support::ChildProcess peer;
  ASSERT_TRUE(
      peer.Start(PeerProgram(), peer_windows::HungWindowArguments(::GetCurrentProcessId())));
  const HWND hung = WaitForWindow([&]() -> HWND {
    const auto found = support::TopLevelWindows(peer.Id(), kHungClass);
    return found.empty() ? nullptr : found.front();
  });
  ASSERT_NE(hung, nullptr);
  // It does not answer.
  DWORD_PTR result = 0;
  // 0 means that no answer came within 300 ms. Without this proof the time limit below would say
  // nothing, as a window that answers is quick to read in any case.
  ASSERT_EQ(::SendMessageTimeoutW(hung, WM_NULL, 0, 0, SMTO_NORMAL, 300, &result), 0);

  Win32WindowSystem windows;
  const auto start = Clock::now();
  const auto lines = PropertiesLines(windows, FromHwnd(hung));
  const auto took = Clock::now() - start;
  const double ms = std::chrono::duration<double, std::milli>(took).count();
  std::printf("the hung window's lines took %.1f ms\n", ms);
  // Shorter than the wait above, so a reader that waited that long for an answer would not pass.
  // The time covers the whole report, not the title alone.
  EXPECT_LT(took, std::chrono::milliseconds(200)) << ms << " ms";
  // 314 characters: 10 before the run of 300 and 4 after it. The end of the title shows that
  // nothing was cut off.
  EXPECT_EQ(Value(lines, names::kWindowText), FromWide(peer_windows::HungTitle()));
  EXPECT_EQ(Value(lines, names::kProcessId), Decimal(peer.Id()));
  EXPECT_EQ(Value(lines, names::kProcess), PeerProgram().filename().string());
  // Every line but App Process, a Store app frame's, and the two of a point, which was not
  // given.
  EXPECT_EQ(lines.size(), properties::PropertyRows().size() - 3);
  EXPECT_EQ(Value(lines, names::kMousePosition), std::nullopt);
}

// The peer again, in a process whose security lets no one else open it, as a protected or
// elevated program's does.
class LockedPeer {
 public:
  LockedPeer() {
    SECURITY_DESCRIPTOR security{};
    // A list that is present but has no entries grants nothing to anyone. Passing no list at all
    // would mean the opposite, access for everyone.
    ACL grantsNothing{};
    ::InitializeSecurityDescriptor(&security, SECURITY_DESCRIPTOR_REVISION);
    ::InitializeAcl(&grantsNothing, sizeof(grantsNothing), ACL_REVISION);
    ::SetSecurityDescriptorDacl(&security, TRUE, &grantsNothing, FALSE);
    // Given to CreateProcessW for the process alone; the thread gets the default security.
    SECURITY_ATTRIBUTES attributes{sizeof(attributes), &security, FALSE};
    const std::wstring program = PeerProgram().wstring();
    // The quoted program comes first because it becomes the peer's argv[0], which makes
    // "--hung-window" its argv[1]. It is a local, non-const string because CreateProcessW may
    // write to the command line.
    std::wstring commandLine =
        L"\"" + program + L"\" " + peer_windows::HungWindowArguments(::GetCurrentProcessId());
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION created{};
    if (::CreateProcessW(program.c_str(), commandLine.data(), &attributes, nullptr, FALSE, 0,
                         nullptr, nullptr, &startup, &created)) {
      // The creator's own handle has every right, whatever the security says.
      process_.reset(created.hProcess);
      ::CloseHandle(created.hThread);
      // Stays 0 when the process could not be created, which is how the test learns of the
      // failure.
      id_ = created.dwProcessId;
    }
  }
  // Uses the handle kept from creation, since the process can no longer be opened by its ID. The
  // wait, at most ten seconds, lets the peer's window go before a later test looks for windows.
  ~LockedPeer() {
    if (process_ != nullptr) {
      ::TerminateProcess(process_.get(), 1);
      ::WaitForSingleObject(process_.get(), 10'000);
    }
  }
  LockedPeer(const LockedPeer&) = delete;
  LockedPeer& operator=(const LockedPeer&) = delete;

  DWORD Id() const { return id_; }

 private:
  support::UniqueHandle process_;
  DWORD id_ = 0;
};

TEST(PropertiesHungPeerTest, AProcessThatCannotBeOpenedIsSaidSoAndItsIdsStay) {
  const LockedPeer peer;
  ASSERT_NE(peer.Id(), 0u) << ::GetLastError();
  const HWND window = WaitForWindow([&]() -> HWND {
    const auto found = support::TopLevelWindows(peer.Id(), kHungClass);
    return found.empty() ? nullptr : found.front();
  });
  ASSERT_NE(window, nullptr);
  // Checks the premise first, with the same access right that ImagePath asks for. A test process
  // with the debug privilege enabled would be let in despite the empty list, and the test would
  // stop here.
  ASSERT_EQ(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, peer.Id()), nullptr);
  ASSERT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));

  Win32WindowSystem windows;
  const auto lines = PropertiesLines(windows, FromHwnd(window));
  EXPECT_EQ(Value(lines, names::kProcess), "access denied");
  EXPECT_EQ(Value(lines, names::kProcessPath), "access denied");
  DWORD processId = 0;
  // Both IDs come from the window and need no access to its process, so they are still expected
  // when the name and path are refused.
  const DWORD threadId = ::GetWindowThreadProcessId(window, &processId);
  EXPECT_EQ(Value(lines, names::kProcessId), Decimal(processId));
  EXPECT_EQ(Value(lines, names::kThreadId), Decimal(threadId));
  EXPECT_EQ(Value(lines, names::kWindowText), FromWide(peer_windows::HungTitle()));
}

// A frame of the test's own class ApplicationFrameWindow: its app is the process of the
// CoreWindow inside, here another one.
TEST(PropertiesAppFrameTest, AStoreAppFrameNamesTheProcessOfItsCoreWindow) {
  // Declared before the frame so that it is unregistered after the frame has been destroyed.
  const support::RegisteredClass frameClass(kFrameClass);
  ASSERT_TRUE(frameClass.Registered());
  const OwnedWindow frame(
      ::CreateWindowExW(0, kFrameClass, L"frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 60, 60, 300,
                        200, nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr));
  ASSERT_NE(frame.get(), nullptr);
  Win32WindowSystem windows;
  EXPECT_EQ(Value(PropertiesLines(windows, FromHwnd(frame.get())), names::kAppProcess),
            "none (no app window in the frame)");

  support::ChildProcess app;
  // Window handles mean the same in every process of the desktop, so the frame can be passed as a
  // number on the command line and used there as a parent.
  ASSERT_TRUE(app.Start(PeerProgram(),
                        peer_windows::AppWindowArguments(frame.get(), ::GetCurrentProcessId())));
  const HWND core = WaitForWindow(
      [&] { return ::FindWindowExW(frame.get(), nullptr, kCoreWindowClass, nullptr); });
  ASSERT_NE(core, nullptr);
  DWORD coreProcess = 0;
  ::GetWindowThreadProcessId(core, &coreProcess);
  // Makes sure that the window inside really belongs to the peer. Otherwise the App Process check
  // could not tell the app's process from the frame's.
  ASSERT_EQ(coreProcess, app.Id());

  const auto lines = PropertiesLines(windows, FromHwnd(frame.get()));
  const std::string program = PeerProgram().filename().string();
  // The frame's own process stays on the usual line; the app is named beside it and does not
  // replace it.
  EXPECT_EQ(Value(lines, names::kProcessId), Decimal(::GetCurrentProcessId()));
  EXPECT_EQ(Value(lines, names::kAppProcess), program + " (" + Decimal(app.Id()) + ")");
  // Ended before the frame goes, so the frame's thread is not left waiting on it.
  app.Terminate();
}

}  // namespace
}  // namespace vantrel

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Comes before any test creates a window. Without it the system may scale coordinates for this
  // process, and the points and pixels compared here would no longer be those on the screen.
  vantrel::support::BecomeDpiAware();
  return RUN_ALL_TESTS();
}
