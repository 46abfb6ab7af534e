// The inspector window as it starts: frame, place and size at the screen's DPI, its
// controls and their captions, and the keyboard focus.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/windows/e2e/e2e_support.h"
#include "tests/windows/e2e/expected_report.h"
#include "tests/windows/e2e/test_windows.h"

namespace vantrel::e2e {
namespace {

struct TwipsBox {
  int left, top, width, height;
};

RECT ToPixels(const TwipsBox& box, UINT dpi) {
  const int left = TwipsToPixels(box.left, dpi);
  const int top = TwipsToPixels(box.top, dpi);
  return RECT{left, top, left + TwipsToPixels(box.width, dpi),
              top + TwipsToPixels(box.height, dpi)};
}

::testing::AssertionResult SameRect(const RECT& shown, const RECT& expected) {
  if (EqualRect(&shown, &expected)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "(" << shown.left << ", " << shown.top << ")-(" << shown.right << ", " << shown.bottom
         << ") instead of (" << expected.left << ", " << expected.top << ")-(" << expected.right
         << ", " << expected.bottom << ")";
}

class InspectorWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(app_.Start());
    dpi_ = ExpectedDpi();
    // Every size below is at this DPI; a prefix set up differently fails here, not later.
    ASSERT_EQ(GetDpiForWindow(app_.Main()), dpi_)
        << "the system runs at " << GetDpiForSystem() << " dpi; the window's DPI awareness is "
        << GetAwarenessFromDpiAwarenessContext(GetWindowDpiAwarenessContext(app_.Main()))
        << " (2: per monitor)";
  }

  bool IsChecked(int id) const {
    DWORD_PTR state = 0;
    SendMessageTimeoutW(app_.Control(id), BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, 2000, &state);
    return state == BST_CHECKED;
  }

  // A key as the message loop sees it from the keyboard: posted to the focused window.
  void PostKey(WORD key) const {
    const HWND focus = app_.Focus();
    PostMessageW(focus, WM_KEYDOWN, key, 1);
    PostMessageW(focus, WM_KEYUP, key, 0xC0000001);
  }

  VantrelProcess app_;
  UINT dpi_ = USER_DEFAULT_SCREEN_DPI;
};

TEST_F(InspectorWindowTest, IsATopmostToolWindowWithCaptionAndCloseButtonOnly) {
  const HWND main = app_.Main();
  EXPECT_EQ(ClassOf(main), "VantrelInspector");
  // The startup title lasts only until tracking has warmed up.
  EXPECT_EQ(app_.Title(), "Vantrel  -  Right Click For Menu");

  const LONG style = StyleOf(main);
  EXPECT_EQ(style & WS_CAPTION, WS_CAPTION);
  EXPECT_NE(style & WS_SYSMENU, 0);
  EXPECT_EQ(style & WS_MINIMIZEBOX, 0);
  EXPECT_EQ(style & WS_MAXIMIZEBOX, 0);
  EXPECT_EQ(style & WS_THICKFRAME, 0);
  const LONG exStyle = ExStyleOf(main);
  EXPECT_NE(exStyle & WS_EX_TOOLWINDOW, 0);
  EXPECT_NE(exStyle & WS_EX_TOPMOST, 0);
}

TEST_F(InspectorWindowTest, ClientAreaHasItsDesignPlaceAndSizeInPixels) {
  const int left = TwipsToPixels(150, dpi_);
  const int top = TwipsToPixels(390, dpi_);
  const RECT expected{left, top, left + TwipsToPixels(4200, dpi_), top + TwipsToPixels(1200, dpi_)};
  EXPECT_TRUE(SameRect(ClientRectOnScreen(app_.Main()), expected)) << "at " << dpi_ << " dpi";
}

TEST_F(InspectorWindowTest, EveryControlIsThereWithItsIdClassAndDesignCaption) {
  // Labels 0..10 are rewritten by the first tick, 50 ms after start, so only the parent
  // sections, which no box has opened yet, still show their design captions.
  const LabelTexts parents =
      Merge({ParentLevel(1, nullptr), ParentLevel(2, nullptr), ParentLevel(3, nullptr)});
  for (int index = 0; index < inspector::kLabel1Count; ++index) {
    SCOPED_TRACE("Label1(" + std::to_string(index) + ")");
    const HWND label = app_.Control(LabelId(index));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(ClassOf(label), "Static");
    if (const auto design = parents.find(index); design != parents.end()) {
      EXPECT_EQ(TextOf(label), design->second);
    }
  }
  const std::array<std::string, 3> headers{"  Parent Info [1]  ", "  Parent Info [2]  ",
                                           "  Parent Info [3]  "};
  for (int index = 0; index < 3; ++index) {
    SCOPED_TRACE("Label2(" + std::to_string(index) + ")");
    const HWND header = app_.Control(HeaderId(index));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(ClassOf(header), "Static");
    EXPECT_EQ(TextOf(header), headers[static_cast<std::size_t>(index)]);
  }
  for (const int id : {kCheck1, kCheck2, kCheck3}) {
    SCOPED_TRACE("check box " + std::to_string(id));
    const HWND box = app_.Control(id);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(ClassOf(box), "Button");
    EXPECT_EQ(StyleOf(box) & BS_TYPEMASK, BS_AUTOCHECKBOX);
    EXPECT_FALSE(IsChecked(id));
  }
}

TEST_F(InspectorWindowTest, ControlRectanglesScaleWithTheDpi) {
  struct Case {
    int id;
    TwipsBox box;
    bool sized;  // false: only the place is given
  };
  const std::array<Case, 6> cases{{
      {LabelId(0), {60, 0, 2760, 210}, true},
      {LabelId(10), {2880, 0, 1320, 210}, true},
      {HeaderId(0), {1500, 1215, 1185, 210}, true},
      {kCheck1, {3960, 960, 255, 210}, true},
      {kCheck2, {3960, 2400, 0, 0}, false},
      {kCheck3, {3960, 3840, 0, 0}, false},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE("control " + std::to_string(c.id) + " at " + std::to_string(dpi_) + " dpi");
    const HWND control = app_.Control(c.id);
    ASSERT_NE(control, nullptr);
    const RECT shown = RectInParent(control);
    const RECT expected = ToPixels(c.box, dpi_);
    if (c.sized) {
      EXPECT_TRUE(SameRect(shown, expected));
    } else {
      EXPECT_EQ(shown.left, expected.left);
      EXPECT_EQ(shown.top, expected.top);
    }
  }
}

// With every section open, so that all three boxes are in view: Tab reaches only those
// (tests/windows/e2e/keyboard_test.cpp has the other section states).
TEST_F(InspectorWindowTest, FocusStartsOnCheck1AndTabCyclesTheBoxes) {
  ASSERT_TRUE(WaitUntil([&] { return app_.Focus() == app_.Control(kCheck1); }))
      << "focus is on control " << GetDlgCtrlID(app_.Focus());
  for (const int box : {kCheck3, kCheck2, kCheck1}) {
    DWORD_PTR result = 0;
    SendMessageTimeoutW(app_.Control(box), BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, 2000, &result);
  }
  // A click gives its box the focus.
  ASSERT_EQ(app_.Focus(), app_.Control(kCheck1));
  for (const int next : {kCheck2, kCheck3, kCheck1}) {
    PostKey(VK_TAB);
    EXPECT_TRUE(WaitUntil([&] { return app_.Focus() == app_.Control(next); }))
        << "after Tab focus is on control " << GetDlgCtrlID(app_.Focus()) << ", not " << next;
  }
}

TEST_F(InspectorWindowTest, SpaceTogglesTheFocusedBox) {
  ASSERT_TRUE(WaitUntil([&] { return app_.Focus() == app_.Control(kCheck1); }));
  PostKey(VK_SPACE);
  EXPECT_TRUE(WaitUntil([&] { return IsChecked(kCheck1); }));
  PostKey(VK_SPACE);
  EXPECT_TRUE(WaitUntil([&] { return !IsChecked(kCheck1); }));
}

TEST_F(InspectorWindowTest, WindowTextAndClassNameLabelsWrapAtWordsWithNoEllipsis) {
  // Only their first line shows, cut at the window's edge: the number labels' ellipsis is
  // not theirs.
  for (const int index : {2, 3, 12, 13, 23, 24, 34, 35}) {
    SCOPED_TRACE("Label1(" + std::to_string(index) + ")");
    const LONG style = StyleOf(app_.Control(LabelId(index)));
    EXPECT_EQ(style & SS_TYPEMASK, SS_LEFT);
    EXPECT_EQ(style & SS_ELLIPSISMASK, 0);
  }
}

// The longest start of caption, ended before a blank, that fits width: the first line a
// word-wrapping label shows.
std::string FirstLine(const std::string& caption, int width, UINT dpi) {
  std::string line;
  for (std::size_t blank = caption.find(' ', 1); blank != std::string::npos;
       blank = caption.find(' ', blank + 1)) {
    if (TextWidth(caption.substr(0, blank), dpi) > width) break;
    line = caption.substr(0, blank);
  }
  return line;
}

TEST_F(InspectorWindowTest, AWrappingTextShowsExactlyTheWordsOfItsFirstLine) {
  constexpr int kTextLabel = 2;
  constexpr int kClassLabel = 3;
  const std::string textPrefix = " Window Text: ";
  const std::string classPrefix = "Classname: ";
  const std::string title =
      "Quarterly report for the regional office - first quarter numbers from everyone.txt - "
      "Notepad and then some more words so that it wraps at every dpi";
  const std::string className =
      "Vantrel wrapping class name for the label test that needs a second line to hold all "
      "of its words";
  RECT textBox{};
  GetClientRect(app_.Control(LabelId(kTextLabel)), &textBox);
  const std::string firstTitle =
      FirstLine(textPrefix + title, textBox.right, dpi_).substr(textPrefix.size());
  const std::string firstClass =
      FirstLine(classPrefix + className, textBox.right, dpi_).substr(classPrefix.size());
  ASSERT_LT(firstTitle.size(), title.size()) << "the title does not wrap";
  ASSERT_LT(firstClass.size(), className.size()) << "the class name does not wrap";
  ASSERT_FALSE(firstTitle.empty());
  ASSERT_FALSE(firstClass.empty());

  // The two rows from the top of the window text's box to the next row of number labels,
  // on screen, as far as the client area reaches.
  const RECT client = ClientRectOnScreen(app_.Main());
  const RECT rows{client.left, client.top + TwipsToPixels(240, dpi_), client.right,
                  client.top + TwipsToPixels(720, dpi_)};

  WindowThread windows;
  const auto shown = [&](const std::string& windowTitle, const std::string& windowClass, int y) {
    const KnownWindow target = MakeWindow(windows, {windowClass, windowTitle, 600, y, 200, 80});
    MoveCursor(Centre(target.rect));
    EXPECT_TRUE(WaitForLabels(
        app_, {{kTextLabel, textPrefix + windowTitle}, {kClassLabel, classPrefix + windowClass}}));
    return SettledPixels(rows);
  };
  const std::vector<std::uint32_t> wrapping = shown(title, className, 200);
  const std::vector<std::uint32_t> firstOnly = shown(firstTitle, firstClass, 320);
  ASSERT_FALSE(wrapping.empty()) << "the labels did not settle";
  ASSERT_EQ(wrapping.size(), firstOnly.size());
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  const std::uint32_t background =
      (GetRValue(face) << 16) | (GetGValue(face) << 8) | GetBValue(face);
  ASSERT_NE(std::count(wrapping.begin(), wrapping.end(), background),
            static_cast<std::ptrdiff_t>(wrapping.size()))
      << "nothing is drawn";
  std::size_t differing = 0;
  for (std::size_t i = 0; i < wrapping.size(); ++i) differing += wrapping[i] != firstOnly[i];
  EXPECT_EQ(differing, 0u) << "of " << wrapping.size() << " pixels at " << dpi_
                           << " dpi; first line \"" << firstTitle << "\" / \"" << firstClass
                           << "\"";
}

}  // namespace
}  // namespace vantrel::e2e
