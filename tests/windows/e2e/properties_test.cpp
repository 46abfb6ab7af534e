// The Properties window of the real inspector: the user clicks the inspector's title bar,
// points at a window and presses Alt+Enter; the window opens beside the inspector with the
// lines of the window pointed at and of its accessible element, also over a window that has
// stopped answering, and its buttons copy the text and flash a frame on that element that
// the tracking never reports.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "common/utf.h"
#include "common/win32_handle.h"
#include "inspector/report_fields.h"
#include "properties/frm_properties_layout.h"
#include "properties/properties_text.h"
#include "tests/windows/e2e/e2e_support.h"
#include "tests/windows/peer_windows.h"
#include "tests/windows/support/process.h"
#include "window_system/win32/win32_window_system.h"

namespace vantrel::e2e {
namespace {

using properties::PropertiesLines;

constexpr wchar_t kPropertiesClass[] = L"VantrelProperties";
constexpr wchar_t kHighlightClass[] = L"VantrelHighlight";
constexpr int kTextId = properties::kTxtPropertiesId;
constexpr int kCopyId = properties::kCmdCopyId;
constexpr int kHighlightId = properties::kCmdHighlightId;
constexpr int kStatusId = properties::kLblStatusId;
// The frame's colour, as the screen's pixels give it.
constexpr std::uint32_t kFrameColour = 0xFF0000;
// Where the accessible element's lines begin, after the window's.
constexpr std::string_view kElementLines = "\r\nElement";
// The window appears at once: within what a person takes for no wait, also on a busy
// machine and over a program that does not answer.
constexpr Milliseconds kAtOnce = 200ms;

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    if (!text.empty()) text += properties::kLineBreak;
    text += line;
  }
  return text;
}

void EmptyTheClipboard() {
  if (OpenClipboard(nullptr) == FALSE) return;
  EmptyClipboard();
  CloseClipboard();
}

bool InMenuMode(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  return GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) != FALSE &&
         (info.flags & (GUI_INMENUMODE | GUI_SYSTEMMENUMODE)) != 0;
}

bool Inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

// "left, top, right, bottom ...", as the lines write a rectangle.
bool ReadRect(std::string_view text, RECT& r) {
  const char* next = text.data();
  const char* const end = next + text.size();
  for (LONG* edge : {&r.left, &r.top, &r.right, &r.bottom}) {
    while (next < end && (*next == ',' || *next == ' ')) ++next;
    const std::from_chars_result read = std::from_chars(next, end, *edge);
    if (read.ec != std::errc{}) return false;
    next = read.ptr;
  }
  return true;
}

std::string Describe(const RECT& r) {
  return "{" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " +
         std::to_string(r.right) + ", " + std::to_string(r.bottom) + "}";
}

// Times, by this process's steady clock, at which the system took a key down (through a
// low-level keyboard hook on a thread of its own, which answers at once) and at which a
// top-level window of a class first showed (polled every millisecond on another thread).
class OpeningClock {
 public:
  OpeningClock(WORD key, DWORD processId, const wchar_t* className)
      : key_(key),
        hook_([this] { RunHook(); }),
        watcher_([this, processId, className] { Watch(processId, className); }) {
    WaitUntil([this] { return hooked_.load(); }, 2s);
  }
  ~OpeningClock() {
    stop_ = true;
    PostThreadMessageW(hookThreadId_.load(), WM_QUIT, 0, 0);
    hook_.join();
    watcher_.join();
  }
  OpeningClock(const OpeningClock&) = delete;
  OpeningClock& operator=(const OpeningClock&) = delete;

  bool Hooked() const { return hooked_; }
  // From the key's going down to the window's showing; empty until both were seen.
  std::optional<Milliseconds> Took() const {
    const auto down = keyDown_.load();
    const auto shown = shown_.load();
    if (down == Clock::time_point{} || shown == Clock::time_point{}) return std::nullopt;
    return std::chrono::duration_cast<Milliseconds>(shown - down);
  }
  double TookMs() const {
    return std::chrono::duration<double, std::milli>(shown_.load() - keyDown_.load()).count();
  }

 private:
  // The hook's function has no argument to find the clock by: it hands each key that goes
  // down to its own thread's loop, which runs as soon as the hook returns.
  static constexpr UINT kKeyDown = WM_APP + 1;
  static LRESULT CALLBACK OnKey(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && (wParam == WM_KEYDOWN || wParam == WM_SYSKEYDOWN)) {
      const auto* key = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
      PostThreadMessageW(GetCurrentThreadId(), kKeyDown, key->vkCode, 0);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }

  void RunHook() {
    MSG message{};
    // The queue exists before the thread says it is there, so the quit reaches it.
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
    hookThreadId_ = GetCurrentThreadId();
    const HHOOK hook = SetWindowsHookExW(WH_KEYBOARD_LL, &OnKey, GetModuleHandleW(nullptr), 0);
    hooked_ = hook != nullptr;
    if (hook == nullptr) return;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
      if (message.message == kKeyDown && message.wParam == key_ &&
          keyDown_.load() == Clock::time_point{}) {
        keyDown_ = Clock::now();
      }
      DispatchMessageW(&message);
    }
    UnhookWindowsHookEx(hook);
  }

  void Watch(DWORD processId, const wchar_t* className) {
    while (!stop_) {
      if (!TopLevelWindows(processId, className).empty()) {
        shown_ = Clock::now();
        return;
      }
      Sleep(1);
    }
  }

  const WORD key_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> hooked_{false};
  std::atomic<DWORD> hookThreadId_{0};
  std::atomic<Clock::time_point> keyDown_{};
  std::atomic<Clock::time_point> shown_{};
  std::thread hook_;
  std::thread watcher_;
};

class PropertiesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(app.Start());
    std::array<wchar_t, MAX_PATH> system{};
    GetSystemDirectoryW(system.data(), static_cast<UINT>(system.size()));
    ASSERT_TRUE(notepad.Start(std::filesystem::path(system.data()) / L"notepad.exe"));
    notepadMain = WaitForTopLevel(notepad.Id(), L"Notepad", {}, kStartTimeout);
    ASSERT_NE(notepadMain, nullptr);
    edit = FindWindowExW(notepadMain, nullptr, L"Edit", nullptr);
    ASSERT_NE(edit, nullptr);
    // Low on the screen, clear of the inspector and of the Properties window beside it.
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(app.Main(), MONITOR_DEFAULTTOPRIMARY), &monitor);
    work = monitor.rcWork;
    const int height = (work.bottom - work.top) / 4;
    SetWindowPos(notepadMain, nullptr, work.left + 40, work.bottom - height - 10,
                 (work.right - work.left) / 2, height, SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_TRUE(WaitUntil([&] { return WindowRectOf(notepadMain).bottom == work.bottom - 10; }));
    // A notepad started for the first time in a prefix may take the foreground seconds
    // after its window shows, and with it the keys meant for the inspector: the tests begin
    // once it has held it for a while (or never took it).
    WaitUntilSteady([&] { return GetForegroundWindow() == notepadMain; }, kSettle, 3s);
  }

  // The user makes the inspector the active window, points at window, waits for the report
  // to show it and presses Alt+Enter; returns the Properties window once it shows.
  HWND OpenPropertiesOf(HWND window, POINT at) {
    EXPECT_TRUE(app.Activate());
    MoveCursor(at);
    const std::string shown = std::string(inspector::kHandlePrefix) + HandleNumber(window);
    if (!WaitUntil([&] { return app.Label(0) == shown; })) {
      ADD_FAILURE() << "the report never showed the window; label 0: " << app.Label(0) << "; "
                    << DescribeCursor();
      return nullptr;
    }
    PressKey(VK_RETURN, {VK_MENU});
    const HWND properties = WaitForTopLevel(app.ProcessId(), kPropertiesClass);
    if (properties == nullptr) {
      ADD_FAILURE() << "no Properties window; the foreground is a "
                    << ClassOf(GetForegroundWindow());
    }
    // Keys typed into it come once its activation has settled (see WaitUntilSteady's use
    // for the handle dialog): a Ctrl pressed before then may be dropped under Wine.
    if (properties != nullptr) {
      WaitUntilSteady([&] { return GetForegroundWindow() == properties; }, kSettle);
    }
    return properties;
  }

  static std::string ShownText(HWND properties) { return ChildText(properties, kTextId); }
  // The text once the element's lines have come after the window's (within the bound).
  static std::string TextWithElement(HWND properties) {
    std::string text;
    WaitUntil([&] {
      text = ShownText(properties);
      return text.find(kElementLines) != std::string::npos;
    });
    return text;
  }

  VantrelProcess app;
  support::ChildProcess notepad;
  HWND notepadMain = nullptr;
  HWND edit = nullptr;
  RECT work{};
};

TEST_F(PropertiesTest, AltEnterOverNotepadsEditOpensTheWindowBesideTheInspectorWithItsLines) {
  const OpeningClock clock(VK_RETURN, app.ProcessId(), kPropertiesClass);
  const POINT at = Centre(WindowRectOf(edit));
  const HWND properties = OpenPropertiesOf(edit, at);
  ASSERT_NE(properties, nullptr) << DescribeCursor();

  // What the text box shows is what the system says of the edit control, at the cursor.
  window_system::win32::Win32WindowSystem windows;
  const std::vector<std::string> expected =
      PropertiesLines(windows, FromHwnd(edit), Point{at.x, at.y});
  const std::string text = TextWithElement(properties);
  EXPECT_EQ(text.substr(0, text.find(kElementLines)), Joined(expected));
  EXPECT_NE(text.find("\r\nAutoHotkey: \"Edit1\", \"ahk_class Notepad ahk_exe notepad.exe\"\r\n"),
            std::string::npos)
      << text;
  const RECT editClient = ClientRectOnScreen(edit);
  EXPECT_NE(text.find("\r\nMouse Position: screen " + std::to_string(at.x) + ", " +
                      std::to_string(at.y) + "; window "),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("; client " + std::to_string(at.x - editClient.left) + ", " +
                      std::to_string(at.y - editClient.top) + "\r\nPixel Color: #"),
            std::string::npos)
      << text;
  std::array<char, 16> hex{};
  std::snprintf(hex.data(), hex.size(), "0x%08X", static_cast<std::uint32_t>(HandleValue(edit)));
  const std::string handleLine = "Window Handle: " + std::to_string(HandleValue(edit)) + " (" +
                                 std::string(hex.data()) + ")\r\n";
  EXPECT_EQ(text.rfind(handleLine, 0), 0u) << text;
  EXPECT_NE(text.find("\r\nProcess: notepad.exe\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\r\nProcess ID: " + std::to_string(notepad.Id()) + "\r\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("\r\nClassname: Edit\r\n"), std::string::npos) << text;

  // Owned by the inspector, beside it and wholly on its screen, with the keyboard in the text.
  EXPECT_EQ(GetWindow(properties, GW_OWNER), app.Main());
  EXPECT_EQ(ExStyleOf(properties) & WS_EX_APPWINDOW, 0);
  const RECT placed = WindowRectOf(properties);
  const RECT inspector = WindowRectOf(app.Main());
  EXPECT_TRUE(Inside(placed, work)) << Describe(placed) << " on " << Describe(work);
  if (work.right - inspector.right >= placed.right - placed.left) {
    EXPECT_EQ(placed.left, inspector.right) << "right of the inspector, where there is room";
  } else {
    EXPECT_GE(placed.top, inspector.bottom) << "below it, where the right has no room";
  }
  EXPECT_EQ(app.Focus(), GetDlgItem(properties, kTextId));
  EXPECT_FALSE(InMenuMode(properties)) << "the release of Alt after the chord";
  // A real edit control, for screen readers and automation, that scrolls rather than wraps.
  const HWND box = GetDlgItem(properties, kTextId);
  EXPECT_EQ(ClassOf(box), "Edit");
  const LONG boxStyle = ES_MULTILINE | ES_READONLY | ES_AUTOHSCROLL | WS_HSCROLL | WS_VSCROLL;
  EXPECT_EQ(StyleOf(box) & boxStyle, boxStyle);

  ASSERT_TRUE(clock.Hooked());
  ASSERT_TRUE(WaitUntil([&] { return clock.Took().has_value(); }, 1s));
  std::printf("the Properties window showed %.1f ms after Enter went down\n", clock.TookMs());
  EXPECT_LT(*clock.Took(), kAtOnce);
}

// What the opening itself costs, from the key to the window on screen: each opening at once,
// and the least of a few under 50 ms, as the other programs on a busy machine may hold up
// any one of them (on a quiet one each takes 15 to 35 ms).
TEST_F(PropertiesTest, TheOpeningTakesLessThan50Ms) {
  std::vector<double> took;
  for (int i = 0; i < 4; ++i) {
    const OpeningClock clock(VK_RETURN, app.ProcessId(), kPropertiesClass);
    const HWND properties = OpenPropertiesOf(edit, Centre(WindowRectOf(edit)));
    ASSERT_NE(properties, nullptr) << DescribeCursor();
    ASSERT_TRUE(clock.Hooked());
    ASSERT_TRUE(WaitUntil([&] { return clock.Took().has_value(); }, 1s));
    took.push_back(clock.TookMs());
    EXPECT_LT(*clock.Took(), kAtOnce);
    ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == properties; }));
    PressKey(VK_ESCAPE);
    ASSERT_TRUE(WaitUntil([&] { return IsWindow(properties) == FALSE; }));
  }
  std::string figures;
  for (const double ms : took) figures += std::to_string(ms).substr(0, 5) + " ms ";
  std::printf("openings: %s\n", figures.c_str());
  EXPECT_LT(*std::min_element(took.begin(), took.end()), 50.0) << figures;
}

TEST_F(PropertiesTest, CtrlACtrlCAndCopyTakeTheWholeTextAndAltEnterAgainFillsTheSameWindow) {
  const HWND properties = OpenPropertiesOf(edit, Centre(WindowRectOf(edit)));
  ASSERT_NE(properties, nullptr) << DescribeCursor();
  const std::string editText = ShownText(properties);
  ASSERT_EQ(app.Focus(), GetDlgItem(properties, kTextId));
  EmptyTheClipboard();
  PressKey('A', {VK_CONTROL});
  PressKey('C', {VK_CONTROL});
  EXPECT_TRUE(WaitUntil([&] { return ClipboardText() == editText; })) << ClipboardText();

  // Over notepad's title bar: the main window.
  const RECT outer = WindowRectOf(notepadMain);
  const RECT client = ClientRectOnScreen(notepadMain);
  const POINT title{(outer.left + outer.right) / 3, (outer.top + client.top) / 2};
  EXPECT_EQ(OpenPropertiesOf(notepadMain, title), properties) << "the same window";
  std::string text;
  EXPECT_TRUE(WaitUntil([&] {
    text = ShownText(properties);
    return text.rfind("Window Handle: " + std::to_string(HandleValue(notepadMain)) + " (", 0) == 0;
  })) << text;
  EXPECT_NE(text.find("\r\nClassname: Notepad\r\n"), std::string::npos) << text;
  EXPECT_EQ(TopLevelWindows(app.ProcessId(), kPropertiesClass).size(), 1u);

  EmptyTheClipboard();
  Click(Centre(WindowRectOf(GetDlgItem(properties, kCopyId))), Button::Left);
  EXPECT_TRUE(WaitUntil([&] { return ClipboardText() == text; })) << ClipboardText();
  EXPECT_EQ(ShownText(properties), text) << "the copy changes nothing";
}

// Each selector line is copied alone, by its button's access key or a click.
TEST_F(PropertiesTest, AltIAndTheAutoHotkeyButtonCopyOneSelectorEach) {
  const HWND properties = OpenPropertiesOf(edit, Centre(WindowRectOf(edit)));
  ASSERT_NE(properties, nullptr) << DescribeCursor();
  EmptyTheClipboard();
  PressKey('I', {VK_MENU});
  EXPECT_TRUE(WaitUntil([&] {
    return ClipboardText() == R"("[CLASS:Notepad]", "", "[CLASS:Edit; INSTANCE:1]")";
  })) << ClipboardText();
  Click(Centre(WindowRectOf(GetDlgItem(properties, properties::kCmdAutoHotkeyId))), Button::Left);
  EXPECT_TRUE(WaitUntil([&] {
    return ClipboardText() == R"("Edit1", "ahk_class Notepad ahk_exe notepad.exe")";
  })) << ClipboardText();
  EXPECT_NE(IsWindow(properties), FALSE);
}

// Tab leaves the text box as it leaves any other control; Enter presses nothing there, and
// the focused button elsewhere, as in any dialog; Escape closes the window.
TEST_F(PropertiesTest, TabMovesOnEnterPressesOnlyAFocusedButtonEscapeClosesIt) {
  const HWND properties = OpenPropertiesOf(edit, Centre(WindowRectOf(edit)));
  ASSERT_NE(properties, nullptr) << DescribeCursor();
  ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == properties; }));
  const HWND text = GetDlgItem(properties, kTextId);
  const HWND copy = GetDlgItem(properties, kCopyId);
  ASSERT_EQ(app.Focus(), text);
  EmptyTheClipboard();
  PressKey(VK_RETURN);
  PressKey(VK_TAB);
  EXPECT_TRUE(WaitUntil([&] { return app.Focus() == copy; }));
  EXPECT_EQ(ClipboardText(), "") << "Enter in the text pressed Copy";
  PressKey(VK_TAB, {VK_SHIFT});
  EXPECT_TRUE(WaitUntil([&] { return app.Focus() == text; }));
  PressKey(VK_TAB);
  ASSERT_TRUE(WaitUntil([&] { return app.Focus() == copy; }));
  PressKey(VK_RETURN);
  EXPECT_TRUE(WaitUntil([&] { return ClipboardText() == ShownText(properties); }));
  EXPECT_NE(IsWindow(properties), FALSE);

  PressKey(VK_ESCAPE);
  EXPECT_TRUE(WaitUntil([&] { return IsWindow(properties) == FALSE; }));
  EXPECT_TRUE(app.Running());
  EXPECT_NE(IsWindow(app.Main()), FALSE);
}

// The frame lies over the edges of the edit's element, flashes about three times in a second
// and is gone; all the while the mouse rests on it, the inspector reports the edit under it.
TEST_F(PropertiesTest, HighlightFlashesAFrameOnTheWindowThatTheTrackingNeverReports) {
  const HWND properties = OpenPropertiesOf(edit, Centre(WindowRectOf(edit)));
  ASSERT_NE(properties, nullptr) << DescribeCursor();
  // The frame goes on the element: the system's object of the edit's client area.
  const std::string text = TextWithElement(properties);
  const std::string rectangleLine = "\r\nElement Rectangle: ";
  const std::size_t at = text.find(rectangleLine);
  ASSERT_NE(at, std::string::npos) << text;
  RECT target{};
  ASSERT_TRUE(ReadRect(std::string_view(text).substr(at + rectangleLine.size()), target)) << text;
  EXPECT_TRUE(Inside(target, WindowRectOf(edit))) << Describe(target);

  Click(Centre(WindowRectOf(GetDlgItem(properties, kHighlightId))), Button::Left);
  HWND frame = nullptr;
  ASSERT_TRUE(WaitUntil(
      [&] {
        const std::vector<HWND> found = TopLevelWindows(app.ProcessId(), kHighlightClass);
        frame = found.empty() ? nullptr : found.front();
        return frame != nullptr;
      },
      1s));
  const auto started = Clock::now();
  const RECT placed = WindowRectOf(frame);
  EXPECT_EQ(Describe(placed), Describe(target));
  const LONG wanted = WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
  EXPECT_EQ(ExStyleOf(frame) & wanted, wanted);
  // The left edge's middle is the frame's; the middle of the edit is not.
  const POINT onFrame{target.left + 1, (target.top + target.bottom) / 2};
  MoveCursor(onFrame);
  const std::string editClass =
      std::string(inspector::Prefix(inspector::Field::ClassName)) + "Edit";
  const int classLabel = inspector::kMainSection[2].label;

  int flashes = IsWindowVisible(frame) != FALSE ? 1 : 0;
  bool wasVisible = flashes == 1;
  bool redSeen = false;
  bool insideClear = true;
  bool editReported = false;
  std::vector<std::string> framesReported;
  while (IsWindow(frame) != FALSE && Clock::now() - started < 3s) {
    const bool visible = IsWindowVisible(frame) != FALSE;
    if (visible && !wasVisible) ++flashes;
    wasVisible = visible;
    if (visible) {
      const std::vector<std::uint32_t> edge =
          CaptureScreen(RECT{onFrame.x, onFrame.y, onFrame.x + 1, onFrame.y + 1});
      redSeen = redSeen || (!edge.empty() && edge.front() == kFrameColour);
      const POINT middle = Centre(target);
      const std::vector<std::uint32_t> inside =
          CaptureScreen(RECT{middle.x, middle.y, middle.x + 1, middle.y + 1});
      insideClear = insideClear && !inside.empty() && inside.front() != kFrameColour;
    }
    const std::string shownClass = app.Label(classLabel);
    if (shownClass.find("VantrelHighlight") != std::string::npos) {
      framesReported.push_back(shownClass);
    }
    editReported = editReported || shownClass.find(editClass) != std::string::npos;
    PumpBriefly();
  }
  const auto lasted = Clock::now() - started;
  EXPECT_FALSE(IsWindow(frame)) << "the frame is gone after a second";
  EXPECT_GE(lasted, 700ms);
  EXPECT_EQ(flashes, 3);
  EXPECT_TRUE(redSeen) << "the frame on the edit's edge";
  EXPECT_TRUE(insideClear) << "nothing inside it";
  EXPECT_TRUE(editReported) << app.Label(classLabel) << "; " << DescribeCursor();
  EXPECT_TRUE(framesReported.empty()) << framesReported.front();
  EXPECT_EQ(ChildText(properties, kStatusId), properties::kFramedElement);
}

TEST_F(PropertiesTest, OverAHungWindowOfAnotherProcessItOpensAtOnce) {
  support::ChildProcess peer;
  const HWND hung = StartHungPeer(peer);
  ASSERT_NE(hung, nullptr);
  // Below the inspector, on the hung window.
  const RECT rect = WindowRectOf(hung);
  const LONG top = std::max(rect.top, WindowRectOf(app.Main()).bottom);
  ASSERT_LT(top + 10, rect.bottom);
  const POINT at{(rect.left + rect.right) / 2, (top + rect.bottom) / 2};

  const OpeningClock clock(VK_RETURN, app.ProcessId(), kPropertiesClass);
  const HWND properties = OpenPropertiesOf(hung, at);
  ASSERT_NE(properties, nullptr) << DescribeCursor();
  ASSERT_TRUE(WaitUntil([&] { return clock.Took().has_value(); }, 1s));
  std::printf("over the hung window it showed %.1f ms after Enter went down\n", clock.TookMs());
  EXPECT_LT(*clock.Took(), kAtOnce);
  const std::string text = TextWithElement(properties);
  EXPECT_EQ(text.rfind("Window Handle: " + std::to_string(HandleValue(hung)) + " (", 0), 0u);
  // The element is given up on: the window answers no message.
  EXPECT_TRUE(text.ends_with("\r\nElement: not responding")) << text;
  EXPECT_NE(text.find("\r\nProcess ID: " + std::to_string(peer.Id()) + "\r\n"), std::string::npos)
      << text;
  // Its title is longer than the box is wide, and stays on its line.
  EXPECT_NE(text.find("hhhhhhhhhh end\r\n"), std::string::npos) << text;
  DWORD_PTR lines = 0;
  ASSERT_NE(SendMessageTimeoutW(GetDlgItem(properties, kTextId), EM_GETLINECOUNT, 0, 0,
                                SMTO_ABORTIFHUNG, 2000, &lines),
            0);
  EXPECT_EQ(lines, static_cast<DWORD_PTR>(std::count(text.begin(), text.end(), '\n') + 1));
}

}  // namespace
}  // namespace vantrel::e2e
