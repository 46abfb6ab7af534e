// The user32 window system against real windows of the test's own.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "common/utf.h"
#include "common/win32_handle.h"
#include "tests/windows/support/pump.h"
#include "tests/windows/support/registered_class.h"
#include "window_system/win32/win32_window_system.h"

namespace vantrel {
namespace {

using support::RegisteredClass;
using window_system::kHwndNoTopmost;
using window_system::kHwndTopmost;
using window_system::kSwpNoMove;
using window_system::kSwpNoSize;
using window_system::win32::Win32WindowSystem;

// Checks the Win32 window system by building real windows and comparing its answers with the
// geometry, styles and titles the tests asked for. The fixture registers one window class and
// holds the object under test; a test creates windows with Create, turns each HWND into a
// WindowHandle with FromHwnd and queries through windows_. Setup and cross-checks call user32
// directly, so expectations do not lean on the code being tested. Windows are locals of the test
// body and so go before the fixture's members, a child before the parent declared ahead of it.
// Results that may lag behind the desktop are polled through WaitFor.
struct WindowDestroyer {
  void operator()(HWND window) const {
    // Destroying a parent also destroys its children, so an owner can outlive its window; the
    // check skips a handle that no longer names one.
    if (::IsWindow(window)) ::DestroyWindow(window);
  }
};
using OwnedWindow = std::unique_ptr<std::remove_pointer_t<HWND>, WindowDestroyer>;

struct Place {
  int x, y, width, height;
};

// Pumps this thread's messages until done() holds or five seconds have passed.
template <typename Condition>
bool WaitFor(Condition done) {
  // The deadline is fixed once on entry, so all retries share the same five seconds.
  return support::PumpUntil(done, support::Clock::now() + std::chrono::seconds(5));
}

std::string Repeat(char c, std::size_t n) {
  return std::string(n, c);
}

class Win32WindowSystemTest : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running without a class to create windows from.
  void SetUp() override { ASSERT_TRUE(windowClass_.Registered()); }

  OwnedWindow Create(std::string_view title, DWORD style, Place at, HWND parent = nullptr,
                     DWORD exStyle = 0) {
    return Create(windowClass_, title, style, at, parent, exStyle);
  }

  static OwnedWindow Create(const RegisteredClass& windowClass, std::string_view title, DWORD style,
                            Place at, HWND parent = nullptr, DWORD exStyle = 0) {
    // With WS_CHILD, at.x and at.y count from the parent's client area; for the popup and
    // overlapped windows they are screen coordinates.
    OwnedWindow window(::CreateWindowExW(exStyle, windowClass.Name().c_str(), ToWide(title).c_str(),
                                         style, at.x, at.y, at.width, at.height, parent, nullptr,
                                         ::GetModuleHandleW(nullptr), nullptr));
    // A non-fatal check, because the ASSERT macros need a function returning void. After a failure
    // the caller goes on with an empty owner.
    EXPECT_NE(window.get(), nullptr) << "CreateWindowExW failed: " << ::GetLastError();
    return window;
  }

  // The screen rectangle of a child placed at `at` in its parent's client area.
  static Rect ChildRect(HWND parent, Place at) {
    // ClientToScreen rewrites this point in place, which accounts for the parent's caption and
    // borders whatever their thickness. For a borderless popup at 200,150, a child at 10,10 sized
    // 40 by 30 becomes 210,160,250,190.
    POINT origin{at.x, at.y};
    ::ClientToScreen(parent, &origin);
    return Rect{origin.x, origin.y, origin.x + at.width, origin.y + at.height};
  }

  static bool IsTopmost(HWND window) {
    return (::GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
  }

  RegisteredClass windowClass_{L"VantrelWindowSystemTest"};
  Win32WindowSystem windows_;
};

TEST(Win32HandleTest, ThirtyTwoBitNumbersSignExtendToHandlesAndBack) {
  // The negative values matter most on 64-bit builds: -1 must widen to a pointer with all bits
  // set, since zero extension would give 0xFFFFFFFF, a different handle from HWND_TOPMOST.
  const std::int32_t values[] = {0, 1, 0x10010, 0x7fffffff, -1, -2, INT32_MIN};
  for (const std::int32_t value : values) {
    SCOPED_TRACE(value);
    const HWND hwnd = ToHwnd(WindowHandle{value});
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(hwnd), static_cast<std::intptr_t>(value));
    EXPECT_EQ(FromHwnd(hwnd), WindowHandle{value});
  }
  EXPECT_EQ(ToHwnd(kHwndTopmost), HWND_TOPMOST);
  EXPECT_EQ(ToHwnd(kHwndNoTopmost), HWND_NOTOPMOST);
}

TEST_F(Win32WindowSystemTest, ReportsTitleClassParentsAndRectangles) {
  const Place framePlace{120, 80, 300, 200};
  const Place childPlace{10, 20, 50, 40};
  const OwnedWindow frame = Create("Vantrel test frame", WS_OVERLAPPEDWINDOW, framePlace);
  const OwnedWindow child = Create("inner", WS_CHILD | WS_VISIBLE, childPlace, frame.get());
  const WindowHandle frameHandle = FromHwnd(frame.get());
  const WindowHandle childHandle = FromHwnd(child.get());

  EXPECT_EQ(windows_.GetWindowTextW(frameHandle), "Vantrel test frame");
  EXPECT_EQ(windows_.GetWindowTextW(childHandle), "inner");
  EXPECT_EQ(windows_.GetClassNameW(frameHandle), "VantrelWindowSystemTest");
  EXPECT_EQ(windows_.GetClassNameW(childHandle), "VantrelWindowSystemTest");

  EXPECT_EQ(windows_.GetParent(childHandle), frameHandle);
  EXPECT_EQ(windows_.GetParent(frameHandle), WindowHandle{});
  EXPECT_EQ(windows_.GetParent(WindowHandle{}), WindowHandle{});

  Rect rect;
  windows_.GetWindowRect(frameHandle, rect);
  // The outer rectangle, caption and borders included, as edges rather than sizes: 120 + 300 = 420
  // and 80 + 200 = 280.
  EXPECT_EQ(rect, (Rect{120, 80, 420, 280}));
  windows_.GetWindowRect(childHandle, rect);
  EXPECT_EQ(rect, ChildRect(frame.get(), childPlace));
}

TEST_F(Win32WindowSystemTest, TextsComeBackAsUnicodeCutTo254Units) {
  const std::string smile = "\xF0\x9F\x98\x80";  // U+1F600, two UTF-16 units
  const std::string replacement = "\xEF\xBF\xBD";
  // Lengths count UTF-16 units. 252 letters plus the pair make exactly 254 and survive whole; 253
  // plus the pair make 255, so only the first half fits and, having no UTF-8 form alone, is
  // expected as the replacement character.
  const struct {
    std::string title;
    std::string expected;
  } cases[] = {
      {"", ""},
      {"Ünïcødé ✓ 日本", "Ünïcødé ✓ 日本"},
      {Repeat('y', 254), Repeat('y', 254)},
      {Repeat('z', 255), Repeat('z', 254)},
      {Repeat('x', 300), Repeat('x', 254)},
      {Repeat('a', 252) + smile, Repeat('a', 252) + smile},
      // The cut falls between the two halves of the pair.
      {Repeat('b', 253) + smile, Repeat('b', 253) + replacement},
  };
  const OwnedWindow window = Create("", WS_OVERLAPPEDWINDOW, {0, 0, 200, 100});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    // Fatal, because the window is reused and a failed call would leave the previous case's title
    // to be compared.
    ASSERT_TRUE(::SetWindowTextW(window.get(), ToWide(c.title).c_str()));
    EXPECT_EQ(windows_.GetWindowTextW(FromHwnd(window.get())), c.expected);
  }
}

TEST_F(Win32WindowSystemTest, ClassNamesComeBackAsUnicode) {
  // Declared before the window so that it is destroyed after it; Windows refuses to unregister a
  // class that still has windows.
  const RegisteredClass unicodeClass(ToWide("Vantrel Klasse Ü ✓ 日本"));
  ASSERT_TRUE(unicodeClass.Registered());
  const OwnedWindow window = Create(unicodeClass, "", WS_OVERLAPPEDWINDOW, {0, 0, 200, 100});
  EXPECT_EQ(windows_.GetClassNameW(FromHwnd(window.get())), "Vantrel Klasse Ü ✓ 日本");
}

TEST_F(Win32WindowSystemTest, VisibleOnlyWhenShownWithEveryAncestor) {
  // The last case tells real visibility from the style bit: the child carries WS_VISIBLE, yet its
  // hidden parent keeps it off the screen.
  const struct {
    const char* name;
    bool parentShown;
    bool childShown;
  } cases[] = {
      {"both shown", true, true},
      {"hidden child of a shown parent", true, false},
      {"shown child of a hidden parent", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const OwnedWindow parent =
        Create("parent", WS_POPUP | (c.parentShown ? WS_VISIBLE : 0), {400, 300, 120, 90});
    const OwnedWindow child =
        Create("child", WS_CHILD | (c.childShown ? WS_VISIBLE : 0), {5, 5, 40, 30}, parent.get());
    EXPECT_EQ(windows_.IsWindowVisible(FromHwnd(parent.get())), c.parentShown);
    EXPECT_EQ(windows_.IsWindowVisible(FromHwnd(child.get())), c.parentShown && c.childShown);
    // Hidden is not gone: the handle stays valid in all three cases.
    EXPECT_TRUE(windows_.IsWindow(FromHwnd(child.get())));
  }
}

TEST_F(Win32WindowSystemTest, AWindowThatIsGoneReportsNothingAndLeavesTheRectAlone) {
  OwnedWindow window = Create("short-lived", WS_POPUP | WS_VISIBLE, {10, 10, 50, 50});
  // Taken while the window exists, so the loop below can query a stale handle as well as the null
  // one.
  const WindowHandle destroyed = FromHwnd(window.get());
  ASSERT_TRUE(::DestroyWindow(window.get()));
  // Destroyed already: nothing is left for the owner to destroy.
  static_cast<void>(window.release());

  for (const WindowHandle gone : {destroyed, WindowHandle{}}) {
    SCOPED_TRACE(gone.value);
    EXPECT_FALSE(windows_.IsWindow(gone));
    EXPECT_FALSE(windows_.IsWindowVisible(gone));
    EXPECT_EQ(windows_.GetWindowTextW(gone), "");
    EXPECT_EQ(windows_.GetClassNameW(gone), "");
    EXPECT_EQ(windows_.GetParent(gone), WindowHandle{});
    // Four distinct non-zero values, so that clearing the rectangle would show up as well as
    // filling it.
    Rect rect{1, 2, 3, 4};
    windows_.GetWindowRect(gone, rect);
    EXPECT_EQ(rect, (Rect{1, 2, 3, 4}));
  }
}

TEST_F(Win32WindowSystemTest, WindowFromPointFindsTheDeepestWindowThere) {
  const Place framePlace{200, 150, 160, 120};
  const Place childPlace{10, 10, 40, 30};
  // Topmost, so that ordinary windows on the desktop do not cover the points being probed.
  const OwnedWindow frame =
      Create("target", WS_POPUP | WS_VISIBLE, framePlace, nullptr, WS_EX_TOPMOST);
  const OwnedWindow child = Create("inner", WS_CHILD | WS_VISIBLE, childPlace, frame.get());
  const Rect childRect = ChildRect(frame.get(), childPlace);

  // The frame's centre, 280,210, lies outside the child, which ends at 250,190, so the two points
  // must give different windows.
  const struct {
    const char* name = nullptr;
    Point point;
    HWND expected = nullptr;
  } cases[] = {
      {"centre of the frame",
       {framePlace.x + framePlace.width / 2, framePlace.y + framePlace.height / 2},
       frame.get()},
      {"centre of the child",
       {(childRect.Left + childRect.Right) / 2, (childRect.Top + childRect.Bottom) / 2},
       child.get()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const WindowHandle expected = FromHwnd(c.expected);
    WindowHandle found;
    // The lambda stores each answer in found, so a timeout reports the last window seen.
    EXPECT_TRUE(WaitFor([&] { return (found = windows_.WindowFromPoint(c.point)) == expected; }))
        << "found " << found.value << ", expected " << expected.value;
  }
}

TEST_F(Win32WindowSystemTest, GetCursorPosReportsWhereTheCursorIs) {
  ASSERT_TRUE(::SetCursorPos(321, 234));
  // Starts away from the target, so a call that writes nothing cannot pass.
  Point point{-1, -1};
  EXPECT_TRUE(WaitFor([&] {
    windows_.GetCursorPos(point);
    return point == Point{321, 234};
  })) << point.x
      << "," << point.y;
}

TEST_F(Win32WindowSystemTest, SetWindowPosTogglesTopmostWithoutMovingOrSizing) {
  const OwnedWindow window = Create("layered", WS_POPUP | WS_VISIBLE, {50, 60, 100, 80});
  const WindowHandle handle = FromHwnd(window.get());
  ASSERT_FALSE(IsTopmost(window.get()));

  // Starting from a window that is not topmost, each step reverses the state before it, so a call
  // without effect fails.
  const struct {
    WindowHandle insertAfter;
    bool topmost = false;
  } steps[] = {{kHwndTopmost, true}, {kHwndNoTopmost, false}, {kHwndTopmost, true}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.insertAfter.value);
    // The two flags make the four zeros ignored; if they counted, the rectangle checked below
    // would collapse to the screen origin.
    windows_.SetWindowPos(handle, step.insertAfter, 0, 0, 0, 0, kSwpNoMove | kSwpNoSize);
    EXPECT_EQ(IsTopmost(window.get()), step.topmost);
    Rect rect;
    windows_.GetWindowRect(handle, rect);
    EXPECT_EQ(rect, (Rect{50, 60, 150, 140}));
  }
}

TEST_F(Win32WindowSystemTest, SetWindowPosPlacesAndSizesWithoutFlags) {
  const OwnedWindow window = Create("moved", WS_POPUP | WS_VISIBLE, {50, 60, 100, 80});
  const WindowHandle handle = FromHwnd(window.get());
  // The last two numbers are width and height, giving edges 70 + 110 = 180 and 90 + 130 = 220. All
  // four differ from the starting values and from each other, so a dropped or swapped argument
  // shows.
  windows_.SetWindowPos(handle, kHwndNoTopmost, 70, 90, 110, 130, 0);
  Rect rect;
  windows_.GetWindowRect(handle, rect);
  EXPECT_EQ(rect, (Rect{70, 90, 180, 220}));
}

}  // namespace
}  // namespace vantrel
