// The accessible element lines of the real inspector's Properties window, over the
// provider program's page (its own accessible children at known places, as a browser's
// page has them) and its standard controls: Alt+Enter over each gives its lines, a page
// that hangs gives "not responding" in time without holding anything up, Follow the mouse
// moves across the children, and Highlight frames a child.
#include <windows.h>
// After windows.h: the accessibility declarations build on it.
#include <oleacc.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "accessibility/accessibility.h"
#include "common/utf.h"
#include "inspector/report_fields.h"
#include "properties/frm_properties_layout.h"
#include "tests/windows/e2e/accessible_provider.h"
#include "tests/windows/e2e/e2e_support.h"
#include "tests/windows/support/process.h"

namespace vantrel::e2e {
namespace {

constexpr wchar_t kPropertiesClass[] = L"VantrelProperties";
constexpr wchar_t kHighlightClass[] = L"VantrelHighlight";
constexpr int kTextId = properties::kTxtPropertiesId;
constexpr int kHighlightId = properties::kCmdHighlightId;
constexpr int kStatusId = properties::kLblStatusId;
constexpr int kFollowId = properties::kChkFollowId;
// The element's lines come within the bound, and the form looks for them every 50 ms;
// a busy machine may add to that.
constexpr Milliseconds kElementTimeout =
    accessibility::kAnswerBound + Milliseconds{properties::kElementPollMs} + 200ms;

std::string RectText(const RECT& r) {
  return std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) +
         ", " + std::to_string(r.bottom) + " (" + std::to_string(r.right - r.left) + " x " +
         std::to_string(r.bottom - r.top) + ")";
}

// The lines from the first "Element" line on; empty while there is none.
std::vector<std::string> ElementLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = text.find("\r\nElement");
  if (start == std::string::npos) return lines;
  for (start += 2;;) {
    const std::size_t end = text.find("\r\n", start);
    lines.push_back(text.substr(start, end - start));
    if (end == std::string::npos) return lines;
    start = end + 2;
  }
}

// The provider program, its page low on the screen at the left, clear of the inspector
// and of the Properties window beside it.
class Page {
 public:
  ::testing::AssertionResult Start(bool hang, int fromBottom) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT work = monitor.rcWork;
    const POINT at{work.left + 20, work.bottom - fromBottom};
    std::wstring arguments = std::to_wstring(GetCurrentProcessId()) + L" " + std::to_wstring(at.x) +
                             L" " + std::to_wstring(at.y);
    if (hang) arguments += L" --hang";
    if (!process_.Start(support::ProgramBeside(provider::kProgram), arguments)) {
      return ::testing::AssertionFailure() << "the provider did not start";
    }
    window_ = WaitForTopLevel(process_.Id(), provider::kPageClass, {}, kStartTimeout);
    if (window_ == nullptr) return ::testing::AssertionFailure() << "no page";
    return ::testing::AssertionSuccess();
  }

  HWND Window() const { return window_; }
  // A place of the page's client area on the screen.
  RECT OnScreen(const RECT& r) const {
    POINT a{r.left, r.top};
    POINT b{r.right, r.bottom};
    ClientToScreen(window_, &a);
    ClientToScreen(window_, &b);
    return RECT{a.x, a.y, b.x, b.y};
  }
  POINT Inside(const RECT& client) const { return Centre(OnScreen(client)); }

 private:
  support::ChildProcess process_;
  HWND window_ = nullptr;
};

class ElementsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(app.Start());
    ASSERT_TRUE(page.Start(false, provider::kPageHeight + 10));
  }

  // The user points at window and presses Alt+Enter over the inspector; the Properties
  // window once it shows, and (settle) holds the foreground.
  HWND OpenPropertiesAt(HWND window, POINT at, bool settle = true) {
    EXPECT_TRUE(app.Activate());
    MoveCursor(at);
    const std::string shown = std::string(inspector::kHandlePrefix) + HandleNumber(window);
    if (!WaitUntil([&] { return app.Label(0) == shown; })) {
      ADD_FAILURE() << "the report never showed the window; " << DescribeCursor();
      return nullptr;
    }
    PressKey(VK_RETURN, {VK_MENU});
    const HWND properties = WaitForTopLevel(app.ProcessId(), kPropertiesClass);
    if (properties != nullptr && settle) {
      WaitUntilSteady([&] { return GetForegroundWindow() == properties; }, kSettle);
    }
    return properties;
  }

  // The element's lines once they show, after the window's.
  static std::vector<std::string> AwaitElement(HWND properties, Milliseconds timeout) {
    std::vector<std::string> lines;
    WaitUntil(
        [&] {
          lines = ElementLines(ChildText(properties, kTextId));
          return !lines.empty();
        },
        timeout);
    return lines;
  }

  VantrelProcess app;
  Page page;
};

// The system's own texts of roles and states (Wine's differ from Windows' for some).
std::string RoleText(LONG role) {
  wchar_t text[128] = {};
  GetRoleTextW(static_cast<DWORD>(role), text, static_cast<UINT>(std::size(text)));
  return FromWide(text) + " (" + std::to_string(role) + ")";
}

std::string StateText(std::uint32_t bits) {
  std::string words;
  for (std::uint32_t bit = 1; bit != 0; bit <<= 1) {
    if ((bits & bit) == 0) continue;
    wchar_t text[128] = {};
    GetStateTextW(bit, text, static_cast<UINT>(std::size(text)));
    if (!words.empty()) words += ", ";
    words += FromWide(text);
  }
  std::array<char, 16> hex{};
  std::snprintf(hex.data(), hex.size(), "0x%08X", bits);
  return words + " (" + hex.data() + ")";
}

std::string OrNone(const char* text) {
  return text == nullptr ? "none" : text;
}

TEST_F(ElementsTest, AltEnterOverEachChildAndThePageGivesItsLines) {
  HWND properties = nullptr;
  for (std::size_t i = 0; i < provider::kChildren.size(); ++i) {
    const provider::Child& child = provider::kChildren[i];
    SCOPED_TRACE(child.name);
    properties = OpenPropertiesAt(page.Window(), page.Inside(child.rect));
    ASSERT_NE(properties, nullptr);
    const std::vector<std::string> expected{
        std::string("Element Name: ") + child.name,
        "Element Role: " + RoleText(child.role),
        "Element State: " + StateText(child.state),
        "Element Value: " + OrNone(child.value),
        "Element Description: " + OrNone(child.description),
        "Element Default Action: " + OrNone(child.defaultAction),
        "Element Rectangle: " + RectText(page.OnScreen(child.rect)),
        "Element Child ID: " + std::to_string(i + 1),
    };
    std::vector<std::string> lines;
    EXPECT_TRUE(WaitUntil(
        [&] {
          lines = ElementLines(ChildText(properties, kTextId));
          return lines == expected;
        },
        kElementTimeout))
        << ChildText(properties, kTextId);
    // After the window's lines, which are the page's.
    EXPECT_EQ(ChildText(properties, kTextId)
                  .rfind("Window Handle: " + std::to_string(HandleValue(page.Window())) + " (", 0),
              0u);
  }
  RECT client{};
  GetClientRect(page.Window(), &client);
  ASSERT_EQ(OpenPropertiesAt(page.Window(),
                             page.Inside(RECT{provider::kOnPage.x, provider::kOnPage.y,
                                              provider::kOnPage.x + 1, provider::kOnPage.y + 1})),
            properties)
      << "the same window, filled anew";
  const std::vector<std::string> expected{
      "Element Name: Page",
      "Element Role: " + RoleText(provider::kPageRole),
      "Element State: normal (0x00000000)",
      "Element Value: none",
      "Element Description: none",
      "Element Default Action: none",
      "Element Rectangle: " + RectText(page.OnScreen(client)),
      "Element Child ID: 0 (the object itself)",
  };
  std::vector<std::string> lines;
  EXPECT_TRUE(WaitUntil(
      [&] {
        lines = ElementLines(ChildText(properties, kTextId));
        return lines == expected;
      },
      kElementTimeout))
      << ChildText(properties, kTextId);
}

// The system's own answers for standard controls: a button's text as its name (its role
// is "client" under Wine, "push button" on Windows), an edit's text as its value.
TEST_F(ElementsTest, AltEnterOverAStandardButtonAndEditGivesTheSystemsAnswers) {
  struct Control {
    const wchar_t* className;
    RECT rect;
    std::vector<std::string> holds;
  };
  const Control controls[] = {
      {L"Button", provider::kButtonRect, {"Element Name: Press me", "Element Child ID: 0"}},
      {L"Edit",
       provider::kEditRect,
       {"Element Value: typed text", "Element Role: " + RoleText(42)}},
  };
  for (const Control& control : controls) {
    const HWND window = FindWindowExW(page.Window(), nullptr, control.className, nullptr);
    ASSERT_NE(window, nullptr);
    const HWND properties = OpenPropertiesAt(window, page.Inside(control.rect));
    ASSERT_NE(properties, nullptr);
    const std::vector<std::string> lines = AwaitElement(properties, kElementTimeout);
    ASSERT_EQ(lines.size(), 8u) << ChildText(properties, kTextId);
    for (const std::string& start : control.holds) {
      EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                              [&](const std::string& line) { return line.rfind(start, 0) == 0; }))
          << start << " in\n"
          << ChildText(properties, kTextId);
    }
    EXPECT_EQ(lines[6], "Element Rectangle: " + RectText(ClientRectOnScreen(window)));
  }
}

// A page whose WM_GETOBJECT never returns: the window's lines at once, "not responding"
// within the bound, the tracking goes on, and the program ends at once with exit code 0
// while its worker is stuck there.
TEST_F(ElementsTest, AHungPageIsNotRespondingInTimeAndHoldsUpNothing) {
  Page hung;
  ASSERT_TRUE(hung.Start(true, 2 * provider::kPageHeight + 20));
  const HWND properties =
      OpenPropertiesAt(hung.Window(), hung.Inside(provider::kChildren[0].rect), false);
  ASSERT_NE(properties, nullptr);
  const auto shown = Clock::now();
  EXPECT_EQ(ChildText(properties, kTextId)
                .rfind("Window Handle: " + std::to_string(HandleValue(hung.Window())) + " (", 0),
            0u);
  const std::vector<std::string> lines = AwaitElement(properties, kElementTimeout);
  const auto took = std::chrono::duration_cast<Milliseconds>(Clock::now() - shown);
  std::printf("not responding %lld ms after the window showed\n",
              static_cast<long long>(took.count()));
  EXPECT_EQ(lines, std::vector<std::string>{"Element: not responding"});
  EXPECT_LT(took, kElementTimeout);
  EXPECT_GE(took, accessibility::kAnswerBound - 100ms) << "the window showed at once, before it";

  // The inspector's report follows the mouse to the healthy page.
  MoveCursor(page.Inside(provider::kChildren[1].rect));
  const auto moved = Clock::now();
  const std::string healthy = std::string(inspector::kHandlePrefix) + HandleNumber(page.Window());
  EXPECT_TRUE(WaitUntil([&] { return app.Label(0) == healthy; }, 1s));
  EXPECT_LT(Clock::now() - moved, 200ms);

  const auto exitAsked = Clock::now();
  app.Command(kExit);
  ASSERT_TRUE(app.WaitForExit(2s));
  std::printf("ended %lld ms after Exit\n",
              static_cast<long long>(
                  std::chrono::duration_cast<Milliseconds>(Clock::now() - exitAsked).count()));
  DWORD code = 1;
  GetExitCodeProcess(app.Process(), &code);
  EXPECT_EQ(code, 0u);
}

// Clicks the box that makes the lines follow the mouse; true once it is ticked.
bool TickFollow(HWND properties) {
  const HWND box = GetDlgItem(properties, kFollowId);
  Click(Centre(WindowRectOf(box)), Button::Left);
  return WaitUntil([&] { return SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED; });
}

TEST_F(ElementsTest, FollowTheMouseMovesAcrossTheChildrenAndStaysOverItsOwnWindow) {
  const HWND properties = OpenPropertiesAt(page.Window(), page.Inside(provider::kChildren[0].rect));
  ASSERT_NE(properties, nullptr);
  ASSERT_FALSE(AwaitElement(properties, kElementTimeout).empty());
  ASSERT_TRUE(TickFollow(properties));
  for (const provider::Child& child : provider::kChildren) {
    MoveCursor(page.Inside(child.rect));
    const std::string name = std::string("Element Name: ") + child.name;
    EXPECT_TRUE(WaitUntil(
        [&] {
          const std::vector<std::string> lines = ElementLines(ChildText(properties, kTextId));
          return !lines.empty() && lines.front() == name;
        },
        2s))
        << ChildText(properties, kTextId);
  }
  // Over the Properties window itself, and the inspector: the lines stay.
  const std::string last = ChildText(properties, kTextId);
  MoveCursor(Centre(WindowRectOf(GetDlgItem(properties, kTextId))));
  EXPECT_TRUE(WaitUntilSteady([&] { return ChildText(properties, kTextId) == last; }, 600ms));
  MoveCursor(Centre(WindowRectOf(app.Main())));
  EXPECT_TRUE(WaitUntilSteady([&] { return ChildText(properties, kTextId) == last; }, 600ms));
}

TEST_F(ElementsTest, HighlightFramesTheChildsRectangle) {
  const provider::Child& child = provider::kChildren[1];
  const HWND properties = OpenPropertiesAt(page.Window(), page.Inside(child.rect));
  ASSERT_NE(properties, nullptr);
  ASSERT_EQ(AwaitElement(properties, kElementTimeout).size(), 8u);
  Click(Centre(WindowRectOf(GetDlgItem(properties, kHighlightId))), Button::Left);
  HWND frame = nullptr;
  ASSERT_TRUE(WaitUntil(
      [&] {
        const std::vector<HWND> found = support::TopLevelWindows(app.ProcessId(), kHighlightClass);
        frame = found.empty() ? nullptr : found.front();
        return frame != nullptr;
      },
      1s));
  EXPECT_EQ(RectText(WindowRectOf(frame)), RectText(page.OnScreen(child.rect)));
  EXPECT_TRUE(
      WaitUntil([&] { return ChildText(properties, kStatusId) == properties::kFramedElement; }));
}

// With VANTREL_SCREENSHOTS set to a folder: the Properties window with a child's lines, as
// a bitmap named for the DPI, for a person to look at.
TEST_F(ElementsTest, ScreenshotOfThePropertiesWindowWithElementLines) {
  const std::wstring folder = support::EnvironmentVariable(L"VANTREL_SCREENSHOTS");
  if (folder.empty()) GTEST_SKIP() << "VANTREL_SCREENSHOTS is not set";
  const HWND properties = OpenPropertiesAt(page.Window(), page.Inside(provider::kChildren[1].rect));
  ASSERT_NE(properties, nullptr);
  ASSERT_EQ(AwaitElement(properties, kElementTimeout).size(), 8u);
  ASSERT_TRUE(TickFollow(properties));
  MoveCursor(page.Inside(provider::kChildren[1].rect));
  const RECT rect = WindowRectOf(properties);
  const std::vector<std::uint32_t> pixels = SettledPixels(rect);
  ASSERT_FALSE(pixels.empty());
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  // A plain PPM: what image tools read without help.
  const std::filesystem::path path =
      std::filesystem::path(folder) / ("properties-" + std::to_string(ExpectedDpi()) + ".ppm");
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << width << " " << height << "\n255\n";
  for (const std::uint32_t pixel : pixels) {
    const char rgb[] = {static_cast<char>(pixel >> 16), static_cast<char>(pixel >> 8),
                        static_cast<char>(pixel)};
    out.write(rgb, sizeof rgb);
  }
  EXPECT_TRUE(out.good());
}

}  // namespace
}  // namespace vantrel::e2e
