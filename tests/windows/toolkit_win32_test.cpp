// The forms toolkit on real windows: a small form of every control kind, shown by the
// Win32 desktop and examined through user32 itself.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "common/win32_handle.h"
#include "tests/desktop_contract.h"
#include "tests/windows/support/pump.h"
#include "tests/windows/support/registered_class.h"
#include "toolkit/control.h"
#include "toolkit/form.h"
#include "toolkit/win32/form_font.h"
#include "toolkit/win32/win32_desktop.h"
#include "toolkit/win32/window_procedure.h"

namespace vantrel::toolkit {
namespace {

using namespace std::chrono_literals;

constexpr int kLabelFirstId = 100;
constexpr int kHeaderId = 110;
constexpr int kCheckId = 120;
constexpr int kTextId = 121;
constexpr int kButtonId = 122;
constexpr int kMenuCommand = 3001;

// At 96 dpi a pixel is 15 twips, so every place below is a whole number of pixels.
// Label 0 ends on the row where label 1 begins.
const std::array<LabelArgs, 3> kLabels{{
    {{150, 150, 1500, 255}, "&First", Alignment::Left},
    {{150, 390, 1500, 255}, "Second", Alignment::Right},
    {{1800, 150, 1050, 255}, "WWWWWW", Alignment::Center},
}};

FormArgs TestDesign() {
  return FormArgs{
      .caption = "Test Form",
      .windowClass = "VantrelToolkitTest",
      .clientWidth = 3000,
      .clientHeight = 1500,
      .clientOrigin = TwipsPoint{1500, 1200},
  };
}

class TestForm : public Form {
 public:
  explicit TestForm(FormArgs design = TestDesign())
      : Form("frmTest", std::move(design)),
        Command1(*this, "Command1", kButtonId, {{2100, 690, 750, 330}, "Go", 3}),
        Label1(*this, "Label1", kLabelFirstId, kLabels),
        Header(*this, "Header", kHeaderId, {{300, 1050, 1200, 210}, "H", Alignment::Center, true}),
        Rule(*this, "Line1", {150, 1140, 2850, 1140}),
        Text1(*this, "Text1", kTextId, {{150, 690, 1200, 285}, "", Alignment::Center, 4, 2}),
        Check1(*this, "Check1", kCheckId, {{1800, 690, 255, 210}, 1}),
        Timer1(*this, "Timer1", {.interval = 20}),
        mnuGo(*this, "mnuGo", {"Go", kMenuCommand}),
        mnuOther(*this, "mnuOther", {"Other \xC3\xA9", kMenuCommand + 1, true}),
        mnuMain(*this, "mnuMain", {&mnuGo, &mnuOther}) {
    Text1.onKeyPress = [](std::int16_t& key) {
      if (key == 'a') {
        key = 'b';
      } else if (key < '0' || key > '9') {
        key = 0;
      }
    };
    Check1.onClick = [this] { ++checkClicks; };
    Command1.onClick = [this] {
      ++buttonClicks;
      if (onButton) onButton();
    };
    Timer1.onTimer = [this] {
      ++ticks;
      if (onTick) onTick();
    };
    mnuGo.onClick = [this] { ++menuClicks; };
    mnuOther.onClick = [this] { ++otherClicks; };
    Label1.onMouseUp = [this](int index, const MouseEvent& e) { mouseUps.push_back({index, e}); };
    onMouseUp = [this](const MouseEvent& e) { mouseUps.push_back({-1, e}); };
  }

  struct MouseUp {
    int label;  // -1 for the form
    MouseEvent event;
  };

  // Made out of tab order on purpose: the tab indexes decide.
  CommandButton Command1;
  LabelArray Label1;
  Label Header;
  Line Rule;
  TextBox Text1;
  CheckBox Check1;
  Timer Timer1;
  MenuEntry mnuGo;
  MenuEntry mnuOther;
  Menu mnuMain;

  int checkClicks = 0;
  int buttonClicks = 0;
  int menuClicks = 0;
  int otherClicks = 0;
  int ticks = 0;
  std::vector<MouseUp> mouseUps;
  std::function<void()> onButton;
  std::function<void()> onTick;
};

// Handles every message waiting now, the way the program's loop does.
void Drain() {
  support::PumpMessages({.dialogKeys = true});
}

// Handles messages as they come until done() holds, for at most limit.
bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 5s) {
  return support::PumpUntil(done, support::Clock::now() + limit, 10ms, {.dialogKeys = true});
}

bool NeedsPaint(HWND window) {
  return GetUpdateRect(window, nullptr, FALSE) != FALSE;
}

// No window of the form, nor any child, has anything left to paint.
bool Painted(HWND form) {
  if (NeedsPaint(form)) return false;
  for (HWND child = GetWindow(form, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    if (NeedsPaint(child)) return false;
  }
  return true;
}

std::wstring TextOf(HWND window) {
  std::array<wchar_t, 256> buffer{};
  const auto length =
      SendMessageW(window, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()));
  return std::wstring(buffer.data(), static_cast<std::size_t>(length));
}

std::wstring ClassOf(HWND window) {
  std::array<wchar_t, 256> buffer{};
  const int length = GetClassNameW(window, buffer.data(), static_cast<int>(buffer.size()));
  return std::wstring(buffer.data(), static_cast<std::size_t>(length));
}

RECT ClientPlace(HWND child) {
  RECT rect{};
  GetWindowRect(child, &rect);
  MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

POINT ClientOriginOnScreen(HWND window) {
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  return origin;
}

class ToolkitWin32Test : public ::testing::Test {
 protected:
  void SetUp() override {
    desktop.Show(form, nullptr);
    window = ToHwnd(form.hWnd());
    ASSERT_TRUE(IsWindow(window));
    dpi = GetDpiForWindow(window);
    ASSERT_TRUE(PumpUntil([this] { return Painted(window); }));
  }

  HWND Item(int id) const { return GetDlgItem(window, id); }

  // The places below are given as they are at 96 dpi, where every twips figure of the test
  // form is a whole pixel; these give them at the screen's DPI.
  int Px(int at96) const { return MulDiv(at96, static_cast<int>(dpi), 96); }
  // Each edge and extent rounded on its own, as boxes are.
  RECT PlaceAt(const RECT& at96) const {
    const int left = Px(at96.left);
    const int top = Px(at96.top);
    return RECT{left, top, left + Px(at96.right - at96.left), top + Px(at96.bottom - at96.top)};
  }
  LPARAM PointAt(int x96, int y96) const { return MAKELPARAM(Px(x96), Px(y96)); }

  TestForm form;
  win32::Win32Desktop desktop{GetModuleHandleW(nullptr)};
  HWND window = nullptr;
  UINT dpi = USER_DEFAULT_SCREEN_DPI;
};

TEST_F(ToolkitWin32Test, FormWindowHasItsClassStylesAndPlace) {
  EXPECT_EQ(ClassOf(window), L"VantrelToolkitTest");
  EXPECT_EQ(TextOf(window), L"Test Form");
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
  const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE));
  EXPECT_EQ(style & (WS_POPUP | WS_CAPTION | WS_SYSMENU), WS_POPUP | WS_CAPTION | WS_SYSMENU);
  EXPECT_EQ(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME | WS_CHILD), 0u);
  EXPECT_NE(exStyle & WS_EX_TOOLWINDOW, 0u);
  EXPECT_EQ(exStyle & WS_EX_APPWINDOW, 0u);
  EXPECT_TRUE(IsWindowVisible(window));

  RECT client{};
  GetClientRect(window, &client);
  EXPECT_EQ(client.right, Px(200));   // 3000 twips
  EXPECT_EQ(client.bottom, Px(100));  // 1500 twips
  const POINT origin = ClientOriginOnScreen(window);
  EXPECT_EQ(origin.x, Px(100));  // 1500 twips
  EXPECT_EQ(origin.y, Px(80));   // 1200 twips
  EXPECT_EQ(FromHwnd(window), form.hWnd());
}

TEST_F(ToolkitWin32Test, ControlsAreChildWindowsWithTheirIdsTextsStylesAndPlaces) {
  struct Case {
    int id;
    const wchar_t* className;
    std::wstring text;
    DWORD styleMask;
    DWORD style;
    RECT place;
  };
  constexpr DWORD kStaticType = SS_TYPEMASK | SS_NOTIFY | SS_NOPREFIX;
  constexpr DWORD kButtonType = BS_TYPEMASK | WS_TABSTOP;
  const Case cases[] = {
      {kLabelFirstId, L"Static", L"&First", kStaticType, SS_LEFT, {10, 10, 110, 27}},
      {kLabelFirstId + 1, L"Static", L"Second", kStaticType, SS_RIGHT, {10, 26, 110, 43}},
      {kLabelFirstId + 2, L"Static", L"WWWWWW", kStaticType, SS_CENTER, {120, 10, 190, 27}},
      {kHeaderId, L"Static", L"H", kStaticType, SS_CENTER, {20, 70, 100, 84}},
      {kCheckId, L"Button", L"", kButtonType, BS_AUTOCHECKBOX | WS_TABSTOP, {120, 46, 137, 60}},
      {kButtonId, L"Button", L"Go", kButtonType, BS_PUSHBUTTON | WS_TABSTOP, {140, 46, 190, 68}},
      {kTextId,
       L"Edit",
       L"",
       ES_CENTER | ES_RIGHT | ES_AUTOHSCROLL | ES_MULTILINE | WS_TABSTOP,
       ES_CENTER | ES_AUTOHSCROLL | WS_TABSTOP,
       {10, 46, 90, 65}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const HWND child = Item(c.id);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(GetParent(child), window);
    EXPECT_EQ(ClassOf(child), c.className);
    EXPECT_EQ(TextOf(child), c.text);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongPtrW(child, GWL_STYLE)) & c.styleMask, c.style);
    const RECT place = ClientPlace(child);
    const RECT expected = PlaceAt(c.place);
    EXPECT_EQ(place.left, expected.left);
    EXPECT_EQ(place.top, expected.top);
    EXPECT_EQ(place.right, expected.right);
    EXPECT_EQ(place.bottom, expected.bottom);

    // The form's font, 8.25 points: 11 pixels high at 96 dpi.
    const auto font = reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0));
    ASSERT_NE(font, nullptr);
    LOGFONTW logFont{};
    ASSERT_EQ(GetObjectW(font, sizeof(logFont), &logFont), static_cast<int>(sizeof(logFont)));
    EXPECT_EQ(logFont.lfHeight, -Px(11));
    EXPECT_STREQ(logFont.lfFaceName, L"Arial");
  }
  EXPECT_EQ(SendMessageW(Item(kTextId), EM_GETLIMITTEXT, 0, 0), 4);
}

TEST_F(ToolkitWin32Test, NewDpiRescalesFontChildrenAndWindowAtTheSuggestedPlace) {
  RECT suggested{300, 200, 310, 210};  // only its top-left counts
  SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(192, 192), reinterpret_cast<LPARAM>(&suggested));
  RECT outer{};
  GetWindowRect(window, &outer);
  EXPECT_EQ(outer.left, 300);
  EXPECT_EQ(outer.top, 200);
  // The frame is sized for the new DPI too, which a window that stays at 96 dpi does not
  // get; so only that the client area doubled is certain.
  EXPECT_GE(outer.right - outer.left, 400);
  EXPECT_GE(outer.bottom - outer.top, 200);
  const HWND label = Item(kLabelFirstId + 1);
  const RECT place = ClientPlace(label);
  EXPECT_EQ(place.left, 20);
  EXPECT_EQ(place.top, 52);
  EXPECT_EQ(place.right, 220);
  EXPECT_EQ(place.bottom, 86);
  LOGFONTW logFont{};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0)), sizeof(logFont),
             &logFont);
  EXPECT_EQ(logFont.lfHeight, -22);
  // Mouse hits follow the new places.
  PostMessageW(window, WM_RBUTTONUP, 0, MAKELPARAM(30, 60));
  Drain();
  ASSERT_EQ(form.mouseUps.size(), 1u);
  EXPECT_EQ(form.mouseUps[0].label, 1);
}

// Any program can send WM_DPICHANGED with any numbers and any pointer; the system sends
// a DPI in range, the same on both axes, with a rectangle on a monitor.
TEST_F(ToolkitWin32Test, DpiChangeThatCannotComeFromTheSystemIsIgnored) {
  RECT onScreen{300, 200, 310, 210};
  RECT offScreen{-40000, -40000, -39990, -39990};
  RECT inverted{310, 210, 300, 200};
  const auto at = [](RECT& rect) { return reinterpret_cast<LPARAM>(&rect); };
  struct Case {
    const char* what;
    WPARAM wParam;
    LPARAM lParam;
    bool taken;
  };
  const std::array<Case, 10> cases{{
      {"no rectangle", MAKEWPARAM(192, 192), 0, false},
      {"pointer into no memory", MAKEWPARAM(192, 192), 0x10, false},
      {"dpi 0", MAKEWPARAM(0, 0), at(onScreen), false},
      {"dpi 47", MAKEWPARAM(47, 47), at(onScreen), false},
      {"dpi 961", MAKEWPARAM(961, 961), at(onScreen), false},
      {"axes differ", MAKEWPARAM(192, 96), at(onScreen), false},
      {"rectangle on no monitor", MAKEWPARAM(192, 192), at(offScreen), false},
      {"inverted rectangle", MAKEWPARAM(192, 192), at(inverted), false},
      {"dpi 48", MAKEWPARAM(48, 48), at(onScreen), true},
      {"dpi 960", MAKEWPARAM(960, 960), at(onScreen), true},
  }};
  const HWND label = Item(kLabelFirstId + 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetWindowPos(window, nullptr, 100, 80, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT before{};
    GetWindowRect(window, &before);
    const RECT placeBefore = ClientPlace(label);
    const LRESULT font = SendMessageW(label, WM_GETFONT, 0, 0);
    SendMessageW(window, WM_DPICHANGED, c.wParam, c.lParam);
    RECT after{};
    GetWindowRect(window, &after);
    const RECT placeAfter = ClientPlace(label);
    if (c.taken) {
      EXPECT_EQ(after.left, onScreen.left);
      EXPECT_EQ(after.top, onScreen.top);
      EXPECT_NE(placeAfter.bottom, placeBefore.bottom) << "the labels are placed anew";
    } else {
      EXPECT_TRUE(EqualRect(&after, &before));
      EXPECT_TRUE(EqualRect(&placeAfter, &placeBefore));
      EXPECT_EQ(SendMessageW(label, WM_GETFONT, 0, 0), font);
    }
  }
}

// Counts the WM_SETTEXT messages a window is sent.
LRESULT CALLBACK CountSetText(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                              DWORD_PTR counter) {
  if (message == WM_SETTEXT) ++*reinterpret_cast<int*>(counter);
  return DefSubclassProc(window, message, wParam, lParam);
}

TEST_F(ToolkitWin32Test, CaptionsReachTheWindowOnlyWhenTheyChange) {
  int labelTexts = 0;
  int formTexts = 0;
  const HWND label = Item(kLabelFirstId + 1);
  ASSERT_TRUE(SetWindowSubclass(label, CountSetText, 1, reinterpret_cast<DWORD_PTR>(&labelTexts)));
  ASSERT_TRUE(SetWindowSubclass(window, CountSetText, 1, reinterpret_cast<DWORD_PTR>(&formTexts)));

  form.Label1[1].SetCaption("Second");
  form.SetCaption("Test Form");
  Drain();
  EXPECT_EQ(labelTexts, 0);
  EXPECT_EQ(formTexts, 0);

  form.Label1[1].SetCaption("Zweite \xC3\xA9");
  form.SetCaption("Renamed");
  EXPECT_EQ(labelTexts, 1);
  EXPECT_EQ(formTexts, 1);
  EXPECT_EQ(TextOf(label), L"Zweite \u00e9");
  EXPECT_EQ(TextOf(window), L"Renamed");

  RemoveWindowSubclass(label, CountSetText, 1);
  RemoveWindowSubclass(window, CountSetText, 1);
}

TEST_F(ToolkitWin32Test, TypedCharactersPassTheKeyPressFilterFirst) {
  struct Case {
    wchar_t typed;
    const wchar_t* shown;
    const char* text;
  };
  const Case cases[] = {
      {L'7', L"7", "7"},  // taken as it is
      {L'x', L"", ""},    // discarded
      {L'a', L"b", "b"},  // replaced
  };
  const HWND edit = Item(kTextId);
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.typed));
    form.Text1.SetText("");
    EXPECT_EQ(TextOf(edit), L"");
    SendMessageW(edit, WM_CHAR, c.typed, 1);
    EXPECT_EQ(TextOf(edit), c.shown);
    EXPECT_EQ(form.Text1.Text(), c.text);
  }
  form.Text1.SetText("12");
  EXPECT_EQ(TextOf(edit), L"12");
}

TEST_F(ToolkitWin32Test, ClickingTheCheckBoxTogglesItsValueAndRaisesClick) {
  const HWND check = Item(kCheckId);
  SendMessageW(check, BM_CLICK, 0, 0);
  EXPECT_EQ(form.Check1.Value(), 1);
  EXPECT_EQ(form.checkClicks, 1);
  SendMessageW(check, BM_CLICK, 0, 0);
  EXPECT_EQ(form.Check1.Value(), 0);
  EXPECT_EQ(form.checkClicks, 2);
  EXPECT_TRUE(form.mouseUps.empty());  // the check box ate its own clicks
}

TEST_F(ToolkitWin32Test, DisabledFormTakesNoMenuCommand) {
  form.SetEnabled(false);
  EXPECT_FALSE(IsWindowEnabled(window));
  PostMessageW(window, WM_COMMAND, kMenuCommand, 0);
  Drain();
  EXPECT_EQ(form.menuClicks, 0);

  form.SetEnabled(true);
  EXPECT_TRUE(IsWindowEnabled(window));
  PostMessageW(window, WM_COMMAND, kMenuCommand, 0);
  Drain();
  EXPECT_EQ(form.menuClicks, 1);
}

TEST_F(ToolkitWin32Test, ClientHeightMovesOnlyTheLowerEdge) {
  RECT before{};
  GetWindowRect(window, &before);
  const POINT originBefore = ClientOriginOnScreen(window);
  for (const int twips : {3000, 600}) {
    SCOPED_TRACE(twips);
    form.SetClientHeight(twips);
    RECT after{};
    GetWindowRect(window, &after);
    RECT client{};
    GetClientRect(window, &client);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    EXPECT_EQ(after.right, before.right);
    EXPECT_EQ(client.bottom, Px(twips / 15));
    EXPECT_EQ(client.right, Px(200));
    const POINT origin = ClientOriginOnScreen(window);
    EXPECT_EQ(origin.x, originBefore.x);
    EXPECT_EQ(origin.y, originBefore.y);
  }
}

TEST_F(ToolkitWin32Test, MouseUpGoesToTheTopmostLabelUnderThePointElseTheForm) {
  struct Case {
    POINT point;  // at 96 dpi
    int label;
  };
  const Case cases[] = {
      {{20, 15}, 0},    // label 0 alone
      {{20, 26}, 1},    // the row labels 0 and 1 share: the later one is on top
      {{195, 95}, -1},  // no label: the form, in its own coordinates
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const POINT point{Px(c.point.x), Px(c.point.y)};
    POINT origin{0, 0};  // the form's own coordinates
    if (c.label >= 0) {
      const RECT place = ClientPlace(Item(kLabelFirstId + c.label));
      origin = POINT{place.left, place.top};
    }
    form.mouseUps.clear();
    PostMessageW(window, WM_RBUTTONUP, MK_SHIFT, MAKELPARAM(point.x, point.y));
    Drain();
    ASSERT_EQ(form.mouseUps.size(), 1u);
    const TestForm::MouseUp& up = form.mouseUps[0];
    EXPECT_EQ(up.label, c.label);
    EXPECT_EQ(up.event.button, kRightButton);
    EXPECT_EQ(up.event.shift, 1);
    EXPECT_EQ(up.event.x, static_cast<float>(point.x - origin.x));
    EXPECT_EQ(up.event.y, static_cast<float>(point.y - origin.y));
  }
  form.mouseUps.clear();
  PostMessageW(window, WM_LBUTTONUP, MK_CONTROL, PointAt(20, 15));
  PostMessageW(window, WM_MBUTTONUP, 0, PointAt(20, 15));
  Drain();
  ASSERT_EQ(form.mouseUps.size(), 2u);
  EXPECT_EQ(form.mouseUps[0].event.button, kLeftButton);
  EXPECT_EQ(form.mouseUps[0].event.shift, 2);
  EXPECT_EQ(form.mouseUps[1].event.button, kMiddleButton);
  EXPECT_EQ(form.mouseUps[1].event.shift, 0);
}

// What the form shows at a point of its client area.
COLORREF PixelAt(HWND window, int x, int y) {
  const HDC dc = GetDC(window);
  const COLORREF color = GetPixel(dc, x, y);
  ReleaseDC(window, dc);
  return color;
}

TEST_F(ToolkitWin32Test, TransparentLabelLeavesNoTraceOfItsOldCaption) {
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  const RECT place = ClientPlace(Item(kLabelFirstId + 2));
  const auto inkedPixels = [&] {
    int inked = 0;
    for (int y = place.top; y < place.bottom; ++y) {
      for (int x = place.left; x < place.right; ++x) inked += PixelAt(window, x, y) != face ? 1 : 0;
    }
    return inked;
  };
  const int wide = inkedPixels();
  ASSERT_GT(wide, 0);  // the caption is drawn

  form.Label1[2].SetCaption("i");
  ASSERT_TRUE(PumpUntil([this] { return Painted(window); }));
  const int narrow = inkedPixels();
  EXPECT_GT(narrow, 0);
  EXPECT_LT(narrow * 4, wide);

  form.Label1[2].SetCaption("");
  ASSERT_TRUE(PumpUntil([this] { return Painted(window); }));
  EXPECT_EQ(inkedPixels(), 0);
}

// Counts the drawings of each child of the form: a static asks its parent for its colours
// each time it draws.
class DrawingCounter {
 public:
  explicit DrawingCounter(HWND form) : form_(form) {
    SetWindowSubclass(form_, Procedure, 0, reinterpret_cast<DWORD_PTR>(this));
  }
  ~DrawingCounter() { RemoveWindowSubclass(form_, Procedure, 0); }
  DrawingCounter(const DrawingCounter&) = delete;
  DrawingCounter& operator=(const DrawingCounter&) = delete;

  int Of(HWND child) const {
    const auto found = std::find_if(drawn_.begin(), drawn_.end(),
                                    [child](const auto& entry) { return entry.first == child; });
    return found != drawn_.end() ? found->second : 0;
  }

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                    UINT_PTR, DWORD_PTR data) {
    if (message == WM_CTLCOLORSTATIC) {
      auto& drawn = reinterpret_cast<DrawingCounter*>(data)->drawn_;
      const auto child = reinterpret_cast<HWND>(lParam);
      const auto found = std::find_if(drawn.begin(), drawn.end(),
                                      [child](const auto& entry) { return entry.first == child; });
      if (found != drawn.end()) {
        ++found->second;
      } else {
        drawn.emplace_back(child, 1);
      }
    }
    return DefSubclassProc(window, message, wParam, lParam);
  }

  HWND form_;
  std::vector<std::pair<HWND, int>> drawn_;
};

TEST_F(ToolkitWin32Test, ANewCaptionDrawsItsLabelOnceAndNoOtherLabel) {
  const DrawingCounter counter(window);
  // Label 0's box reaches into label 1's row; its one line does not.
  form.Label1[0].SetCaption("Changed");
  ASSERT_TRUE(PumpUntil([this] { return Painted(window); }));
  EXPECT_EQ(counter.Of(Item(kLabelFirstId)), 1);
  EXPECT_EQ(counter.Of(Item(kLabelFirstId + 1)), 0);
  EXPECT_EQ(counter.Of(Item(kLabelFirstId + 2)), 0);
  EXPECT_EQ(counter.Of(Item(kHeaderId)), 0);
  EXPECT_EQ(TextOf(Item(kLabelFirstId)), L"Changed");
}

TEST_F(ToolkitWin32Test, RuleIsDrawnAndAnOpaqueHeaderHidesItsMiddle) {
  const COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  ASSERT_NE(ink, face);
  const int ruleY = Px(76);                         // 1140 twips
  EXPECT_EQ(PixelAt(window, Px(10), ruleY), ink);   // its first pixel
  EXPECT_EQ(PixelAt(window, Px(15), ruleY), ink);   // left of the header
  EXPECT_EQ(PixelAt(window, Px(190), ruleY), ink);  // its last pixel
  EXPECT_EQ(PixelAt(window, Px(22), ruleY), face);  // under the header, beside its text
  // One pixel thick at every scale.
  EXPECT_EQ(PixelAt(window, Px(15), ruleY - 1), face);
  EXPECT_EQ(PixelAt(window, Px(15), ruleY + 1), face);

  // The form repainting alone still leaves the header's part of the rule out.
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_NOCHILDREN | RDW_UPDATENOW);
  EXPECT_EQ(PixelAt(window, Px(15), ruleY), ink);
  EXPECT_EQ(PixelAt(window, Px(22), ruleY), face);
}

TEST_F(ToolkitWin32Test, TimerFiresWhileTheFormIsOpen) {
  const int before = form.ticks;
  EXPECT_TRUE(PumpUntil([&] { return form.ticks >= before + 2; }));
}

// Disabled, the timer stops, so a tick already due may still come but no other; enabled
// again, it runs again.
TEST_F(ToolkitWin32Test, TimerStopsWhileDisabled) {
  form.Timer1.SetEnabled(false);
  Drain();
  const int stopped = form.ticks;
  // The one wait that must run out: ten intervals of the timer.
  EXPECT_FALSE(PumpUntil([&] { return form.ticks > stopped; }, 200ms));
  form.Timer1.SetEnabled(true);
  EXPECT_TRUE(PumpUntil([&] { return form.ticks >= stopped + 2; }));
}

TEST_F(ToolkitWin32Test, UnloadRaisesUnloadWhileTheWindowStillExistsThenDestroysIt) {
  bool windowDuringUnload = false;
  form.onUnload = [&] { windowDuringUnload = IsWindow(window) != FALSE; };
  PostMessageW(window, WM_CLOSE, 0, 0);  // the close button
  Drain();
  EXPECT_TRUE(windowDuringUnload);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_FALSE(desktop.IsOpen(form));
  EXPECT_EQ(form.hWnd(), WindowHandle{});
  // Unbound: changes go nowhere now.
  form.SetCaption("gone");
  form.Label1[0].SetCaption("gone");
}

TEST_F(ToolkitWin32Test, FormWithoutPlaceOpensOwnedAndCentredOverItsOwner) {
  FormArgs design = TestDesign();
  design.clientOrigin.reset();
  design.windowClass = "VantrelToolkitTestOwned";
  TestForm owned(design);
  desktop.Show(owned, &form);
  const HWND ownedWindow = ToHwnd(owned.hWnd());
  ASSERT_TRUE(IsWindow(ownedWindow));
  EXPECT_EQ(GetWindow(ownedWindow, GW_OWNER), window);
  EXPECT_EQ(GetParent(ownedWindow), window);  // the owner, for a popup
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongPtrW(ownedWindow, GWL_STYLE)) & WS_CHILD, 0u);
  RECT outer{};
  RECT ownerRect{};
  GetWindowRect(ownedWindow, &outer);
  GetWindowRect(window, &ownerRect);
  EXPECT_LE(std::abs((outer.left + outer.right) - (ownerRect.left + ownerRect.right)), 1);
  EXPECT_LE(std::abs((outer.top + outer.bottom) - (ownerRect.top + ownerRect.bottom)), 1);

  // Closing the owner closes what it owns, each with its Unload.
  std::vector<std::string> unloaded;
  owned.onUnload = [&] { unloaded.push_back("owned"); };
  form.onUnload = [&] { unloaded.push_back("owner"); };
  desktop.Unload(form);
  EXPECT_EQ(unloaded, (std::vector<std::string>{"owned", "owner"}));
  EXPECT_FALSE(IsWindow(ownedWindow));
  EXPECT_FALSE(desktop.IsOpen(owned));
}

// Tests that need their window to stay active: another program's window taking the
// foreground would take the focus and the active window away, and close a popup menu. The
// build gives them the display to themselves.
class ToolkitWin32FocusTest : public ToolkitWin32Test {};

std::wstring MenuText(HMENU menu, UINT position) {
  std::array<wchar_t, 64> buffer{};
  const int length =
      GetMenuStringW(menu, position, buffer.data(), static_cast<int>(buffer.size()), MF_BYPOSITION);
  return std::wstring(buffer.data(), static_cast<std::size_t>(std::max(length, 0)));
}

// The timer keeps running inside the menu's own loop, so it plays the user there.
TEST_F(ToolkitWin32FocusTest, PopupMenuShowsTheEntriesAndDeliversTheChoiceAsMenuCommand) {
  struct Seen {
    int count = -1;
    std::wstring first;
    std::wstring second;
    UINT firstState = 0;
    UINT secondState = 0;
    UINT defaultItem = 0;
  } seen;
  int tick = 0;
  form.onTick = [&] {
    const HWND popup = FindWindowW(L"#32768", nullptr);
    if (popup == nullptr || !IsWindowVisible(popup)) {
      if (++tick > 100) EndMenu();  // keeps a menu that never showed from hanging the test
      return;
    }
    const auto menu = reinterpret_cast<HMENU>(SendMessageW(popup, MN_GETHMENU, 0, 0));
    seen = {GetMenuItemCount(menu),
            MenuText(menu, 0),
            MenuText(menu, 1),
            GetMenuState(menu, 0, MF_BYPOSITION),
            GetMenuState(menu, 1, MF_BYPOSITION),
            GetMenuDefaultItem(menu, TRUE, 0)};
    for (const WPARAM key : {VK_DOWN, VK_DOWN, VK_RETURN}) {
      PostMessageW(popup, WM_KEYDOWN, key, 0);
    }
    form.onTick = nullptr;
  };
  desktop.PopupMenu(form, form.mnuMain);
  Drain();
  EXPECT_EQ(seen.count, 2);
  EXPECT_EQ(seen.first, L"Go");
  EXPECT_EQ(seen.second, L"Other \u00e9");
  EXPECT_EQ(seen.firstState & MF_CHECKED, 0u);
  EXPECT_NE(seen.secondState & MF_CHECKED, 0u);
  EXPECT_EQ(seen.defaultItem, static_cast<UINT>(-1));
  EXPECT_EQ(form.otherClicks, 1);  // once: it does not come back as a WM_COMMAND too
  EXPECT_EQ(form.menuClicks, 0);
}

TEST_F(ToolkitWin32FocusTest, MsgBoxIsOwnedByTheActiveFormAndReturnsWhenDismissed) {
  std::wstring text;
  HWND boxOwner = nullptr;
  DWORD boxExStyle = 0;
  int tick = 0;
  form.onTick = [&] {
    const HWND box = FindWindowW(nullptr, L"Title \u00e9");
    if (box == nullptr || !IsWindowVisible(box)) {
      if (++tick > 100) PostQuitMessage(0);  // ends a box that never showed
      return;
    }
    text = TextOf(GetDlgItem(box, 0xFFFF));
    boxOwner = GetWindow(box, GW_OWNER);
    boxExStyle = static_cast<DWORD>(GetWindowLongPtrW(box, GWL_EXSTYLE));
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    form.onTick = nullptr;
  };
  ASSERT_EQ(GetActiveWindow(), window);
  desktop.MsgBox("Prompt \xC3\xA9", kMbOk | kMbSystemModal, "Title \xC3\xA9");
  EXPECT_EQ(text, L"Prompt \u00e9");
  EXPECT_EQ(boxOwner, window);
  EXPECT_NE(boxExStyle & WS_EX_TOPMOST, 0u);  // system modal
}

// The program's own loop: Tab walks the tab stops in tab-index order; Enter and Escape in
// the text box (IDOK and IDCANCEL from the dialog manager) press nothing; Space presses the
// focused button, whose handler closes the form; the loop then ends with exit code 0.
TEST_F(ToolkitWin32FocusTest, RunMovesTheFocusWithTabAndEndsWhenTheLastFormCloses) {
  Drain();  // no quit message left from an earlier test
  std::vector<int> focusIds;
  int clicksBeforeSpace = -1;
  int tick = 0;
  form.onButton = [this] { desktop.Unload(form); };
  form.onTick = [&] {
    const HWND focus = GetFocus();
    switch (tick++) {
      case 0:
        focusIds.push_back(GetDlgCtrlID(focus));
        PostMessageW(focus, WM_KEYDOWN, VK_TAB, 0);
        break;
      case 1:
        focusIds.push_back(GetDlgCtrlID(focus));
        PostMessageW(focus, WM_KEYDOWN, VK_RETURN, 0);
        PostMessageW(focus, WM_KEYDOWN, VK_ESCAPE, 0);
        PostMessageW(focus, WM_KEYDOWN, VK_TAB, 0);
        break;
      case 2:
        focusIds.push_back(GetDlgCtrlID(focus));
        clicksBeforeSpace = form.buttonClicks;
        PostMessageW(focus, WM_KEYDOWN, VK_SPACE, 0);
        PostMessageW(focus, WM_KEYUP, VK_SPACE, 0);
        break;
      default:
        if (tick > 100) desktop.Unload(form);  // keeps a broken loop from hanging the test
        break;
    }
  };
  EXPECT_EQ(desktop.Run(), 0);
  EXPECT_EQ(focusIds, (std::vector<int>{kCheckId, kTextId, kButtonId}));
  EXPECT_EQ(clicksBeforeSpace, 0);
  EXPECT_EQ(form.buttonClicks, 1);
  EXPECT_FALSE(desktop.IsOpen(form));
  EXPECT_FALSE(IsWindow(window));
}

// Messages as they come until done() holds or limit passes, noting the program's end (a
// WM_QUIT) rather than passing over it.
bool PumpNotingQuit(const std::function<bool()>& done, bool& quit,
                    std::chrono::milliseconds limit = 5s) {
  return support::PumpUntil(done, support::Clock::now() + limit, 10ms, {.quit = &quit});
}

// The desktop contract that the headless desktop keeps too (the native tests run the same
// checks), on real windows.
class Win32DesktopContractTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MSG message{};
    while (PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE) {
    }
  }

  // As another program does it: a window of another thread becomes the form's parent, and
  // that thread destroys it, which takes the form's window along.
  void DestroyFromOutside(Form& form) {
    const HWND window = ToHwnd(form.hWnd());
    std::atomic<bool> done{false};
    std::thread outsider([window, &done] {
      const HWND parent = CreateWindowExW(0, L"Static", L"outsider", WS_POPUP, 0, 0, 10, 10,
                                          nullptr, nullptr, nullptr, nullptr);
      SetParent(window, parent);
      DestroyWindow(parent);
      done = true;
    });
    // The outsider may be done before this thread has taken the destruction it was sent.
    EXPECT_TRUE(PumpNotingQuit([&] { return done.load() && IsWindow(window) == FALSE; }, quit));
    outsider.join();
    EXPECT_FALSE(IsWindow(window));
  }

  win32::Win32Desktop desktop{GetModuleHandleW(nullptr)};
  bool quit = false;
  contract::EndedFn ended = [this] {
    MSG message{};
    return quit || PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE) != FALSE;
  };
};

TEST_F(Win32DesktopContractTest, ShowOfAnOpenFormChangesNothing) {
  contract::ShowOfAnOpenFormChangesNothing(desktop);
}

TEST_F(Win32DesktopContractTest, UnloadTakesTheOwnedFormsFirstThenEndsWithTheLast) {
  contract::UnloadTakesTheOwnedFormsFirstThenEndsWithTheLast(desktop, ended);
}

TEST_F(Win32DesktopContractTest, FormUnloadedByItsLoadIsNotOpen) {
  contract::FormUnloadedByItsLoadIsNotOpen(desktop, ended);
}

// The frame, clipped to the screen, is a window that this thread's own hit test passes
// through, and it is gone after about a second. It lies over the whole display's top-left
// corner meanwhile, so no test of pixels may run beside it.
class Win32HighlightTest : public Win32DesktopContractTest {};

TEST_F(Win32HighlightTest, HighlightShowsOnlyWhatLiesOnTheScreen) {
  contract::HighlightShowsOnlyWhatLiesOnTheScreen(desktop);
  const HWND frame = FindWindowW(win32::kHighlightWindowClass, nullptr);
  ASSERT_NE(frame, nullptr);
  RECT placed{};
  GetWindowRect(frame, &placed);
  EXPECT_EQ(placed.left, 0);
  EXPECT_EQ(placed.top, 20);
  EXPECT_EQ(placed.right, 60);
  EXPECT_EQ(placed.bottom, 90);
  EXPECT_EQ(GetWindowThreadProcessId(frame, nullptr), GetCurrentThreadId());
  EXPECT_NE(WindowFromPoint(POINT{1, 50}), frame) << "on the frame's left edge";
  EXPECT_NE(GetForegroundWindow(), frame);
  EXPECT_TRUE(PumpUntil([&] { return IsWindow(frame) == FALSE; }, 3s));
}

TEST_F(Win32DesktopContractTest, FormWhoseWindowIsDestroyedFromOutsideIsUnloaded) {
  contract::FormWhoseWindowIsDestroyedFromOutsideIsUnloaded(
      desktop, [this](Form& form) { DestroyFromOutside(form); }, ended);
}

// A forged WM_NCDESTROY, sent from another thread or posted, leaves the form as it was: it
// keeps its title and still closes when asked.
TEST_F(ToolkitWin32Test, ForgedNcDestroyIsIgnored) {
  std::atomic<bool> sent{false};
  std::thread outsider([this, &sent] {
    DWORD_PTR result = 0;
    SendMessageTimeoutW(window, WM_NCDESTROY, 0, 0, SMTO_NORMAL, 5000, &result);
    sent = true;
  });
  const bool answered = PumpUntil([&] { return sent.load(); });
  outsider.join();
  ASSERT_TRUE(answered);
  PostMessageW(window, WM_NCDESTROY, 0, 0);
  Drain();
  EXPECT_TRUE(desktop.IsOpen(form));
  EXPECT_EQ(TextOf(window), L"Test Form");
  form.SetCaption("still bound");
  EXPECT_EQ(TextOf(window), L"still bound");
  PostMessageW(window, WM_CLOSE, 0, 0);
  Drain();
  EXPECT_FALSE(desktop.IsOpen(form));
  EXPECT_FALSE(IsWindow(window));
}

// An object of the toolkit's window procedure, which notes what it hears.
class ProcedureOwner : public win32::WindowProcedure<ProcedureOwner> {
 public:
  static constexpr UINT kAnswered = WM_APP + 1;
  static constexpr WPARAM kLimitGiven = 5;
  static constexpr WPARAM kLimitTaken = 3;

  using WindowProcedure::Detach;
  using WindowProcedure::Procedure;
  using WindowProcedure::SubclassWindow;
  using WindowProcedure::Window;

  bool Heard(UINT message) const {
    return std::find(heard.begin(), heard.end(), message) != heard.end();
  }

  // Whether a WM_NCDESTROY is to be taken as the window's end.
  bool real = true;
  std::vector<UINT> heard;
  // The window's procedure when the object heard WM_NCDESTROY.
  LONG_PTR procedureAtEnd = 0;
  HWND made = nullptr;

 private:
  friend WindowProcedure;

  std::optional<LRESULT> OnMessage(UINT message, WPARAM& wParam, LPARAM /*lParam*/) {
    heard.push_back(message);
    if (message == WM_NCDESTROY) procedureAtEnd = GetWindowLongPtrW(made, GWLP_WNDPROC);
    if (message == kAnswered) return 42;
    // The class's own handling gets the wParam left here.
    if (message == EM_LIMITTEXT && wParam == kLimitGiven) wParam = kLimitTaken;
    return std::nullopt;
  }
  bool ReallyDestroyed() const { return real; }
};

TEST(ToolkitWin32ProcedureTest, AWindowOfTheClassHasItsObjectFromCreationToItsRealEnd) {
  const support::RegisteredClass windowClass(L"VantrelProcedureTest",
                                             {.procedure = &ProcedureOwner::Procedure});
  ASSERT_TRUE(windowClass.Registered());
  ProcedureOwner owner;
  owner.made = CreateWindowExW(0, windowClass.Name().c_str(), L"made", WS_POPUP, 0, 0, 10, 10,
                               nullptr, nullptr, GetModuleHandleW(nullptr), &owner);
  ASSERT_NE(owner.made, nullptr);
  EXPECT_EQ(owner.Window(), owner.made);
  EXPECT_TRUE(owner.Heard(WM_NCCREATE));
  EXPECT_TRUE(owner.Heard(WM_CREATE));
  EXPECT_EQ(SendMessageW(owner.made, ProcedureOwner::kAnswered, 0, 0), 42);
  // Left unanswered, a message has the default handling.
  SetWindowTextW(owner.made, L"renamed");
  EXPECT_TRUE(owner.Heard(WM_SETTEXT));
  EXPECT_EQ(TextOf(owner.made), L"renamed");

  // One that is not the window's end is ignored whole, the text kept.
  owner.real = false;
  SendMessageW(owner.made, WM_NCDESTROY, 0, 0);
  EXPECT_FALSE(owner.Heard(WM_NCDESTROY));
  EXPECT_EQ(owner.Window(), owner.made);
  EXPECT_EQ(TextOf(owner.made), L"renamed");
  EXPECT_EQ(SendMessageW(owner.made, ProcedureOwner::kAnswered, 0, 0), 42);

  owner.real = true;
  ASSERT_TRUE(DestroyWindow(owner.made));
  EXPECT_TRUE(owner.Heard(WM_NCDESTROY));
  EXPECT_EQ(owner.Window(), nullptr);
}

TEST(ToolkitWin32ProcedureTest, ADetachedObjectHearsNothingMore) {
  const support::RegisteredClass windowClass(L"VantrelProcedureDetachTest",
                                             {.procedure = &ProcedureOwner::Procedure});
  ASSERT_TRUE(windowClass.Registered());
  ProcedureOwner owner;
  owner.made = CreateWindowExW(0, windowClass.Name().c_str(), L"", WS_POPUP, 0, 0, 10, 10, nullptr,
                               nullptr, GetModuleHandleW(nullptr), &owner);
  ASSERT_NE(owner.made, nullptr);
  owner.Detach();
  EXPECT_EQ(owner.Window(), nullptr);
  EXPECT_EQ(GetWindowLongPtrW(owner.made, GWLP_USERDATA), 0);
  owner.heard.clear();
  EXPECT_EQ(SendMessageW(owner.made, ProcedureOwner::kAnswered, 0, 0), 0);
  ASSERT_TRUE(DestroyWindow(owner.made));
  EXPECT_TRUE(owner.heard.empty());
}

TEST(ToolkitWin32ProcedureTest, ASubclassedControlHearsItsObjectFirstAndGetsItsClassBackAtTheEnd) {
  ProcedureOwner owner;
  owner.made = CreateWindowExW(0, L"Edit", L"", WS_POPUP, 0, 0, 50, 20, nullptr, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(owner.made, nullptr);
  const LONG_PTR classProcedure = GetWindowLongPtrW(owner.made, GWLP_WNDPROC);
  owner.SubclassWindow(owner.made);
  EXPECT_EQ(owner.Window(), owner.made);
  EXPECT_NE(GetWindowLongPtrW(owner.made, GWLP_WNDPROC), classProcedure);
  EXPECT_EQ(SendMessageW(owner.made, ProcedureOwner::kAnswered, 0, 0), 42);
  // The edit control sets the limit the object left in wParam.
  SendMessageW(owner.made, EM_LIMITTEXT, ProcedureOwner::kLimitGiven, 0);
  EXPECT_EQ(SendMessageW(owner.made, EM_GETLIMITTEXT, 0, 0),
            static_cast<LRESULT>(ProcedureOwner::kLimitTaken));
  ASSERT_TRUE(DestroyWindow(owner.made));
  EXPECT_TRUE(owner.Heard(WM_NCDESTROY));
  EXPECT_EQ(owner.procedureAtEnd, classProcedure) << "the class's own procedure back first";
  EXPECT_EQ(owner.Window(), nullptr);
}

// A message sent from another thread whose handler ends in an exception: Wine catches it
// at the window procedure's edge, past every destructor in between, handler scopes
// included. A form closed in its own handler afterwards must still be released once that
// handler has returned; its font going shows it.
TEST(ToolkitWin32HandlerTest, HandlerLeftByAnExceptionLosesNoLaterClose) {
  win32::Win32Desktop desktop(GetModuleHandleW(nullptr));
  TestForm main;
  FormArgs design = TestDesign();
  design.windowClass = "VantrelToolkitTestClosed";
  TestForm closed(design);
  main.mnuGo.onClick = [&main] {
    ++main.menuClicks;
    RaiseException(static_cast<DWORD>(EXCEPTION_ACCESS_VIOLATION), 0, 0, nullptr);
  };
  std::atomic<bool> sent{false};
  std::thread outsider;
  HGDIOBJ closedFont = nullptr;
  bool fontAliveWhileOpen = false;
  bool fontReleased = false;
  int tick = 0;
  main.onTick = [&] {
    ++tick;
    if (tick == 1) {
      const HWND window = ToHwnd(main.hWnd());
      outsider = std::thread([window, &sent] {
        DWORD_PTR result = 0;
        SendMessageTimeoutW(window, WM_COMMAND, MAKEWPARAM(kMenuCommand, 0), 0, SMTO_NORMAL, 5000,
                            &result);
        sent = true;
      });
    } else if (sent && closedFont == nullptr) {
      desktop.Show(closed, nullptr);
      closedFont = reinterpret_cast<HGDIOBJ>(
          SendMessageW(GetDlgItem(ToHwnd(closed.hWnd()), kLabelFirstId), WM_GETFONT, 0, 0));
      fontAliveWhileOpen = GetObjectType(closedFont) == OBJ_FONT;
      desktop.Unload(closed);  // inside main's tick handler
    } else if (closedFont != nullptr) {
      fontReleased = GetObjectType(closedFont) == 0;
      desktop.Unload(main);
    }
    if (tick > 250) desktop.Unload(main);  // keeps a broken run from hanging the test
  };
  desktop.Show(main, nullptr);
  EXPECT_EQ(desktop.Run(), 0);
  if (outsider.joinable()) outsider.join();
  EXPECT_EQ(main.menuClicks, 1) << "the handler ran and raised";
  EXPECT_TRUE(fontAliveWhileOpen);
  EXPECT_TRUE(fontReleased) << "the form closed after the exception was kept";
}

// The form's font against the widest texts its labels must show whole, at the common
// scales: 100, 125, 150, 175 and 200 %.
constexpr std::array<UINT, 5> kScales{96, 120, 144, 168, 192};

bool FitsAt(int height, UINT dpi, const win32::WholeText& text) {
  const win32::UniqueFont font = win32::MakeFont(Font{}, height);
  const RECT box = win32::TwipsToPixels(text.box, dpi);
  return win32::TextWidth(font.get(), text.text) <= box.right - box.left;
}

TEST(ToolkitWin32FontTest, WithNothingToFitOrTextsThatFitTheFontKeepsItsDesignSize) {
  const std::vector<win32::WholeText> roomy{{{0, 0, 6000, 210}, "Bottom: -32768"}};
  for (const UINT dpi : kScales) {
    SCOPED_TRACE(std::to_string(dpi) + " dpi");
    const int designed = win32::FontHeight(Font{}.points, dpi);
    EXPECT_EQ(win32::FittedFontHeight(Font{}, dpi, std::span<const win32::WholeText>{}), designed);
    EXPECT_EQ(win32::FittedFontHeight(Font{}, dpi, roomy), designed);
  }
}

TEST(ToolkitWin32FontTest, TheFontIsTheLargestAtWhichTheWidestTextsFit) {
  // The inspector's bottom and pixel-count boxes with their widest figures, which overran
  // them at the design size at 125 % and more (at 120 dpi 14 px, "Bottom: -32768" needs 98
  // of 90 pixels).
  const std::vector<win32::WholeText> widest{{{3120, 720, 1080, 210}, "Bottom: -32768"},
                                             {{2340, 960, 1620, 210}, "Pixel Count: 66355200"}};
  ASSERT_FALSE(FitsAt(win32::FontHeight(Font{}.points, 120), 120, widest[0]));
  for (const UINT dpi : kScales) {
    SCOPED_TRACE(std::to_string(dpi) + " dpi");
    const int height = win32::FittedFontHeight(Font{}, dpi, widest);
    // Heights are negative: one pixel larger is one less.
    EXPECT_GE(height, win32::FontHeight(Font{}.points, dpi));
    EXPECT_LE(height, win32::FontHeight(Font{}.points - win32::kMostPointsTakenOff, dpi));
    for (const win32::WholeText& text : widest) EXPECT_TRUE(FitsAt(height, dpi, text)) << text.text;
    if (height > win32::FontHeight(Font{}.points, dpi)) {
      const bool largerFits = std::all_of(widest.begin(), widest.end(), [&](const auto& text) {
        return FitsAt(height - 1, dpi, text);
      });
      EXPECT_FALSE(largerFits) << "a pixel larger fits too";
    }
  }
}

TEST(ToolkitWin32FontTest, ATextThatFitsAtNoSizeWithinTheLimitGetsTheSmallest) {
  const std::vector<win32::WholeText> hopeless{{{0, 0, 300, 210}, "Pixel Count: 2147395600"}};
  for (const UINT dpi : kScales) {
    SCOPED_TRACE(std::to_string(dpi) + " dpi");
    EXPECT_EQ(win32::FittedFontHeight(Font{}, dpi, hopeless),
              win32::FontHeight(Font{}.points - win32::kMostPointsTakenOff, dpi));
  }
}

TEST(ToolkitWin32FontTest, OnlyLabelsThatNameAWidestTextAreFitted) {
  const std::array<LabelArgs, 3> labels{{
      {{0, 0, 900, 210}, "Left: 0", Alignment::Left, false, false, true, "Left: -32768"},
      {{0, 240, 900, 210}, "Text", Alignment::Left},
      {{0, 480, 900, 210}, "Top: 0", Alignment::Left, false, false, true, "Top: -32768"},
  }};
  const std::vector<win32::WholeText> texts = win32::WidestTexts(labels);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, "Left: -32768");
  EXPECT_EQ(texts[0].box.top, 0);
  EXPECT_EQ(texts[1].text, "Top: -32768");
  EXPECT_EQ(texts[1].box.top, 480);
}

// A sizeable form with a tree that grows with it, a button that follows its lower right
// corner, and two entries of its own in the window menu.
constexpr int kTreeId = 130;
constexpr int kCornerId = 131;
constexpr int kWindowMenuFirst = 0x1390;

FormArgs TreeDesign() {
  return FormArgs{.caption = "Tree Form",
                  .windowClass = "VantrelToolkitTreeTest",
                  .clientWidth = 3000,
                  .clientHeight = 2250,
                  .clientOrigin = TwipsPoint{1500, 1200},
                  .toolWindow = false,
                  .sizeable = true,
                  .anchors = {{"tvwTree", kStretchWidth | kStretchHeight},
                              {"cmdCorner", kFollowRight | kFollowBottom}}};
}

class TreeForm : public Form {
 public:
  TreeForm()
      : Form("frmTree", TreeDesign()),
        tvwTree(*this, "tvwTree", kTreeId, {{150, 150, 2700, 1500}, 0}),
        cmdCorner(*this, "cmdCorner", kCornerId, {{2100, 1800, 750, 330}, "Go", 1}),
        mnuFirst(*this, "mnuFirst", {"First\tF8", kWindowMenuFirst}),
        mnuSecond(*this, "mnuSecond", {"Second", kWindowMenuFirst + 16}),
        mnuWindow(*this, "mnuWindow", {&mnuFirst, &mnuSecond}) {
    mnuFirst.onClick = [this] { ++firstClicks; };
    tvwTree.onDblClick = [this] { ++doubleClicks; };
    SetWindowMenu(mnuWindow);
  }

  TreeView tvwTree;
  CommandButton cmdCorner;
  MenuEntry mnuFirst;
  MenuEntry mnuSecond;
  Menu mnuWindow;
  int firstClicks = 0;
  int doubleClicks = 0;
};

// Keys 1 and 2 at the root, 11 and 12 under 1, 121 under 12.
std::vector<TreeItem> SmallTree() {
  return {{1, "one", {{11, "one one", {}}, {12, "one two", {{121, "deep", {}}}}}}, {2, "two", {}}};
}

class ToolkitWin32TreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form.tvwTree.SetItems(SmallTree());
    desktop.Show(form, nullptr);
    window = ToHwnd(form.hWnd());
    ASSERT_TRUE(IsWindow(window));
    tree = GetDlgItem(window, kTreeId);
    Drain();
  }

  HTREEITEM Selected() const {
    return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
  }
  LPARAM KeyOf(HTREEITEM item) const {
    TVITEMW query{};
    query.mask = TVIF_PARAM;
    query.hItem = item;
    SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&query));
    return query.lParam;
  }
  HTREEITEM Next(WPARAM relation, HTREEITEM item) const {
    return reinterpret_cast<HTREEITEM>(
        SendMessageW(tree, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
  }

  TreeForm form;
  win32::Win32Desktop desktop{GetModuleHandleW(nullptr)};
  HWND window = nullptr;
  HWND tree = nullptr;
};

TEST_F(ToolkitWin32TreeTest, TheTreeIsATreeViewOfTheItemsWhoseSelectionAndExpansionBothSidesKnow) {
  EXPECT_EQ(ClassOf(tree), L"SysTreeView32");
  EXPECT_EQ(SendMessageW(tree, TVM_GETCOUNT, 0, 0), 5);
  const HTREEITEM one = Next(TVGN_ROOT, nullptr);
  EXPECT_EQ(KeyOf(one), 1);
  EXPECT_EQ(KeyOf(Next(TVGN_NEXT, one)), 2);

  // The program selects: the tree view expands the way to it.
  ASSERT_TRUE(form.tvwTree.Select(121));
  EXPECT_EQ(KeyOf(Selected()), 121);
  const HTREEITEM oneTwo = Next(TVGN_NEXT, Next(TVGN_CHILD, one));
  EXPECT_NE(SendMessageW(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(oneTwo), TVIS_EXPANDED) &
                TVIS_EXPANDED,
            0);
  EXPECT_FALSE(form.tvwTree.Select(99));

  // The user selects and collapses: the control hears of both.
  SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(Next(TVGN_NEXT, one)));
  EXPECT_EQ(form.tvwTree.Selected(), 2);
  // Left on an expanded item collapses it, as the user's key (TVM_EXPAND tells no one).
  SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(one));
  SendMessageW(tree, WM_KEYDOWN, VK_LEFT, 0);
  Drain();
  SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(Next(TVGN_NEXT, one)));
  EXPECT_FALSE(form.tvwTree.Expanded(1));
  EXPECT_TRUE(form.tvwTree.Expanded(12));
  EXPECT_EQ(form.tvwTree.Selected(), 2);

  // New items keep the selection and the expanded items that are still there.
  form.tvwTree.SetItems({{2, "two", {}}, {12, "one two", {{121, "deep", {}}}}});
  EXPECT_EQ(SendMessageW(tree, TVM_GETCOUNT, 0, 0), 3);
  EXPECT_EQ(KeyOf(Selected()), 2);
  const HTREEITEM kept = Next(TVGN_NEXT, Next(TVGN_ROOT, nullptr));
  EXPECT_EQ(KeyOf(kept), 12);
  EXPECT_NE(SendMessageW(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(kept), TVIS_EXPANDED) &
                TVIS_EXPANDED,
            0);
}

TEST_F(ToolkitWin32TreeTest, GrownTheTreeStretchesTheButtonFollowsTheCornerNeverSmaller) {
  RECT client{};
  GetClientRect(window, &client);
  const RECT treeBefore = ClientPlace(tree);
  const RECT buttonBefore = ClientPlace(GetDlgItem(window, kCornerId));
  EXPECT_NE(GetWindowLongPtrW(window, GWL_STYLE) & WS_THICKFRAME, 0);
  RECT outer{};
  GetWindowRect(window, &outer);
  SetWindowPos(window, nullptr, 0, 0, outer.right - outer.left + 100, outer.bottom - outer.top + 60,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  Drain();
  const RECT treeAfter = ClientPlace(tree);
  const RECT buttonAfter = ClientPlace(GetDlgItem(window, kCornerId));
  EXPECT_EQ(treeAfter.left, treeBefore.left);
  EXPECT_EQ(treeAfter.top, treeBefore.top);
  EXPECT_EQ(treeAfter.right, treeBefore.right + 100);
  EXPECT_EQ(treeAfter.bottom, treeBefore.bottom + 60);
  EXPECT_EQ(buttonAfter.left, buttonBefore.left + 100);
  EXPECT_EQ(buttonAfter.top, buttonBefore.top + 60);
  EXPECT_EQ(buttonAfter.right - buttonAfter.left, buttonBefore.right - buttonBefore.left);

  MINMAXINFO limits{};
  SendMessageW(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
  EXPECT_EQ(limits.ptMinTrackSize.x, outer.right - outer.left);
  EXPECT_EQ(limits.ptMinTrackSize.y, outer.bottom - outer.top);
}

TEST_F(ToolkitWin32TreeTest, TheWindowMenuEndsInTheFormsEntriesWhichActAndGreyWithTheForm) {
  const HMENU system = GetSystemMenu(window, FALSE);
  ASSERT_NE(system, nullptr);
  const int count = GetMenuItemCount(system);
  ASSERT_GE(count, 3);
  EXPECT_EQ(GetMenuItemID(system, count - 2), static_cast<UINT>(kWindowMenuFirst));
  EXPECT_EQ(GetMenuItemID(system, count - 1), static_cast<UINT>(kWindowMenuFirst + 16));
  EXPECT_NE(GetMenuState(system, static_cast<UINT>(count - 3), MF_BYPOSITION) & MF_SEPARATOR, 0u);
  std::array<wchar_t, 64> caption{};
  GetMenuStringW(system, kWindowMenuFirst, caption.data(), static_cast<int>(caption.size()),
                 MF_BYCOMMAND);
  EXPECT_EQ(std::wstring(caption.data()), L"First\tF8");

  PostMessageW(window, WM_SYSCOMMAND, kWindowMenuFirst, 0);
  Drain();
  EXPECT_EQ(form.firstClicks, 1);
  form.SetEnabled(false);
  EXPECT_NE(GetMenuState(system, kWindowMenuFirst, MF_BYCOMMAND) & MF_GRAYED, 0u);
  PostMessageW(window, WM_SYSCOMMAND, kWindowMenuFirst, 0);
  Drain();
  EXPECT_EQ(form.firstClicks, 1);
  form.SetEnabled(true);
  EXPECT_EQ(GetMenuState(system, kWindowMenuFirst, MF_BYCOMMAND) & MF_GRAYED, 0u);
}

}  // namespace
}  // namespace vantrel::toolkit
