// The simulated window manager must behave like the real one where the forms rely on it.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "printers.h"
#include "window_system/simulated/simulated_window_system.h"

namespace vantrel {
namespace {

using window_system::kHwndTopmost;
using window_system::kSwpNoMove;
using window_system::kSwpNoSize;
using window_system::simulated::SimulatedWindowSystem;

using Call = SimulatedWindowSystem::Call;

// Windows made later lie higher, and a child covers its parent. The point (65,65) falls inside
// four of the rectangles; the hidden one is passed over, so the answer is child and not hidden,
// above or below.
TEST(SimulatedWindowSystemTest, HitTestFindsTheDeepestVisibleWindowOnTop) {
  SimulatedWindowSystem windows;
  const WindowHandle below = windows.Create({.text = "below", .rect = {0, 0, 100, 100}});
  const WindowHandle above = windows.Create({.text = "above", .rect = {50, 50, 150, 150}});
  // Child rectangles are in screen coordinates. Were this one relative to its parent at (50,50),
  // it would start at (110,110) and the point (65,65) would hit above instead.
  const WindowHandle child = windows.Create({.rect = {60, 60, 80, 80}, .parent = above});
  const WindowHandle hidden =
      windows.Create({.rect = {60, 60, 70, 70}, .parent = child, .visible = false});
  const WindowHandle pinned = windows.Create({.rect = {0, 0, 10, 10}});

  struct Case {
    Point at;
    WindowHandle expected;
  };
  // The point (55,55) is inside both below and above and goes to the later made; (500,500) is
  // inside no window and must give the null handle.
  for (const Case c : {Case{{5, 5}, pinned}, Case{{55, 55}, above}, Case{{65, 65}, child},
                       Case{{20, 20}, below}, Case{{500, 500}, WindowHandle{}}}) {
    // The two flags make the four zeros meaningless, so only the z-order changes. The call runs
    // again for each case, and repeating it on a window that is already topmost must change
    // nothing.
    windows.SetWindowPos(pinned, kHwndTopmost, 0, 0, 0, 0, kSwpNoMove | kSwpNoSize);
    EXPECT_EQ(windows.WindowFromPoint(c.at), c.expected) << c.at.x << "," << c.at.y;
  }
  // A topmost window stays above one raised later in the ordinary band.
  windows.SetWindowPos(below, WindowHandle{}, 0, 0, 0, 0, kSwpNoMove | kSwpNoSize);
  // Both pinned and the just raised below cover (5,5). A null insert-after handle raises a window
  // only to the top of the ordinary windows.
  EXPECT_EQ(windows.WindowFromPoint({5, 5}), pinned);
  EXPECT_FALSE(windows.IsWindowVisible(hidden));
}

TEST(SimulatedWindowSystemTest, AGoneWindowAnswersLikeOneThatNeverWas) {
  SimulatedWindowSystem windows;
  const WindowHandle parent = windows.Create({.text = "p", .className = "P", .rect = {1, 2, 3, 4}});
  const WindowHandle child = windows.Create({.text = "c", .parent = parent});
  EXPECT_EQ(windows.GetParent(child), parent);
  EXPECT_EQ(windows.GetParent(WindowHandle{}), WindowHandle{});

  windows.Destroy(parent);  // takes its child along
  // Filled with nines beforehand, so that a query which wrote zeros for a gone window would be
  // noticed: the caller's rectangle has to stay untouched.
  Rect rect{9, 9, 9, 9};
  windows.GetWindowRect(parent, rect);
  EXPECT_EQ(rect, (Rect{9, 9, 9, 9}));
  EXPECT_FALSE(windows.IsWindow(child));
  EXPECT_EQ(windows.GetWindowTextW(parent), "");
  EXPECT_EQ(windows.GetClassNameW(child), "");
  EXPECT_EQ(windows.GetParent(child), WindowHandle{});
  // Two calls before the destruction and one after it. Calls made with a null or gone handle count
  // like the others.
  EXPECT_EQ(windows.Count(Call::GetParent), 3u);
}

TEST(SimulatedWindowSystemTest, ATestCanChangeTheTreeBetweenTwoQueries) {
  SimulatedWindowSystem windows;
  const WindowHandle w = windows.Create({.text = "here", .className = "Here"});
  // The hook runs once the answer is settled: the text query still returns "here" although the
  // hook destroys the window, and the class query after it already finds nothing.
  windows.afterCall = [&](const SimulatedWindowSystem::CallRecord& r) {
    if (r.call == Call::GetWindowText) windows.Destroy(w);
  };
  EXPECT_EQ(windows.GetWindowTextW(w), "here");
  EXPECT_EQ(windows.GetClassNameW(w), "");
}

// EnumChildWindows visits each child, then the windows below it, from the top of the
// z-order down; FindWindowExW searches one level, after the window it is given.
TEST(SimulatedWindowSystemTest, ChildWindowsComeInEnumerationOrder) {
  SimulatedWindowSystem windows;
  const WindowHandle root = windows.Create({.className = "Root"});
  const WindowHandle low = windows.Create({.className = "Edit", .parent = root});
  const WindowHandle high = windows.Create({.className = "Pane", .parent = root});
  const WindowHandle inner = windows.Create({.className = "edit", .parent = high});
  // The later made high lies above low, so it comes first, and its own child inner comes before
  // low.
  EXPECT_EQ(windows.EnumChildWindows(root), (std::vector<WindowHandle>{high, inner, low}));
  EXPECT_EQ(windows.EnumChildWindows(inner), std::vector<WindowHandle>{});
  EXPECT_EQ(windows.GetAncestor(inner, window_system::AncestorFlags::Root), root);
  EXPECT_EQ(windows.GetAncestor(root, window_system::AncestorFlags::Root), root);

  // Class names compare without regard to case. The window inner would match as well, but it lies
  // a level deeper under high and must not be returned.
  EXPECT_EQ(windows.FindWindowExW(root, WindowHandle{}, "EDIT"), low);
  // The search starts below low, the last child in z-order, so low itself is not found again.
  EXPECT_EQ(windows.FindWindowExW(root, low, "Edit"), WindowHandle{});
  EXPECT_EQ(windows.FindWindowExW(high, WindowHandle{}, "Edit"), inner);
  EXPECT_EQ(windows.Count(Call::FindWindowEx), 3u);

  // One level at a time, top of the z-order first, as GetWindow walks it.
  using window_system::GetWindowCommand;
  EXPECT_EQ(windows.GetWindow(root, GetWindowCommand::Child), high);
  EXPECT_EQ(windows.GetWindow(high, GetWindowCommand::Next), low);
  EXPECT_EQ(windows.GetWindow(low, GetWindowCommand::Next), WindowHandle{});
  EXPECT_EQ(windows.GetWindow(inner, GetWindowCommand::Child), WindowHandle{});
  const WindowHandle pinned = windows.Create({.className = "Pinned"});
  windows.SetWindowPos(pinned, kHwndTopmost, 0, 0, 0, 0, kSwpNoMove | kSwpNoSize);
  // Made after pinned became topmost, this window still goes beneath it, but above the older root.
  const WindowHandle later = windows.Create({.className = "Later"});
  EXPECT_EQ(windows.EnumWindows(), (std::vector<WindowHandle>{pinned, later, root}));
}

// GetParent answers a top-level popup with its owner; the style bits follow the window.
TEST(SimulatedWindowSystemTest, StylesAndRelationsAnswerAsUser32Does) {
  SimulatedWindowSystem windows;
  const WindowHandle owner = windows.Create({.className = "Owner"});
  const WindowHandle popup =
      windows.Create({.visible = false,
                      .style = window_system::kWsPopup | window_system::kWsMinimize,
                      .owner = owner});
  // Has an owner like popup but no popup style, so GetParent must answer null while GetWindow with
  // Owner still names the owner.
  const WindowHandle overlapped = windows.Create({.owner = owner});
  EXPECT_EQ(windows.GetParent(popup), owner);
  EXPECT_EQ(windows.GetParent(overlapped), WindowHandle{});
  EXPECT_EQ(windows.GetWindow(overlapped, window_system::GetWindowCommand::Owner), owner);
  EXPECT_TRUE(windows.IsIconic(popup));
  EXPECT_FALSE(windows.IsZoomed(popup));
  // Visibility is changed directly in the window's state, after creation, so the style read below
  // has to be worked out from that state and not only from the style given to Create.
  windows.Find(popup)->state.visible = true;
  windows.SetWindowPos(popup, kHwndTopmost, 0, 0, 0, 0, kSwpNoMove | kSwpNoSize);
  using window_system::WindowLong;
  // Popup 0x80000000, minimized 0x20000000 and visible 0x10000000 add up to 0xB0000000.
  EXPECT_EQ(windows.GetWindowLongPtrW(popup, WindowLong::Style), 0xB0000000);
  EXPECT_EQ(windows.GetWindowLongPtrW(popup, WindowLong::ExStyle), window_system::kWsExTopmost);

  windows.Destroy(popup);
  // From here on the handle is stale, and each query must give its own empty answer. For the
  // cloaked attribute that is no value at all, which differs from a value saying the window is not
  // cloaked.
  EXPECT_EQ(windows.GetWindowLongPtrW(popup, WindowLong::Style), 0);
  EXPECT_EQ(windows.GetWindowThreadProcessId(popup), window_system::ThreadProcessId{});
  EXPECT_EQ(windows.GetDpiForWindow(popup), 0u);
  EXPECT_EQ(windows.GetWindowDpiAwarenessContext(popup), window_system::DpiAwareness::Unknown);
  EXPECT_EQ(windows.DwmGetWindowAttribute(popup, window_system::DwmAttribute::Cloaked),
            std::nullopt);
  EXPECT_FALSE(windows.IsWindowEnabled(popup));
}

}  // namespace
}  // namespace vantrel
