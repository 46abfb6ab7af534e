// Driving the real vantrel.exe from a test: start it, find its windows, read what they
// show, and give it input. Every wait here polls with a deadline; nothing sleeps blindly.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "handle_dialog/frm_load_layout.h"
#include "inspector/frm_main_layout.h"
#include "tests/windows/support/process.h"
#include "tests/windows/support/pump.h"
#include "toolkit/win32/win32_resources.h"

namespace vantrel::e2e {

using support::BecomeDpiAware;
using support::TopLevelWindows;
using support::UniqueHandle;

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::milliseconds;

// Under Wine a first start can take seconds while the prefix wakes up.
inline constexpr Milliseconds kStartTimeout = 20s;
// Anything the program does in answer to a tick, a message or input.
inline constexpr Milliseconds kReactTimeout = 5s;
// The tracking timer's interval.
inline constexpr Milliseconds kTick = 50ms;
// How long a state that settles late must hold before a test goes on from it.
inline constexpr Milliseconds kSettle = 300ms;

// The program's outside interface: control IDs and menu commands, as its forms define them.
inline constexpr int kCheck1 = inspector::kCheck1Id;
inline constexpr int kCheck2 = inspector::kCheck2Id;
inline constexpr int kCheck3 = inspector::kCheck3Id;
inline constexpr int kPause = inspector::kMnuPauseId;
inline constexpr int kOnTop = inspector::kMnuOnTopId;
inline constexpr int kLoadHandle = inspector::kMnuLoadhWndId;
inline constexpr int kExit = inspector::kMnuExitId;
inline constexpr int kPromptId = handle_dialog::kLabel1Id;
inline constexpr int kEntryId = handle_dialog::kText1Id;
inline constexpr int kOkId = handle_dialog::kCommand1Id;
inline constexpr int kCancelId = handle_dialog::kCommand2Id;
// Label1(i) and Label2(i).
inline constexpr int LabelId(int index) {
  return inspector::kLabel1FirstId + index;
}
inline constexpr int HeaderId(int index) {
  return inspector::kLabel2FirstId + index;
}

// One short wait between polls that still lets this thread's own messages through.
void PumpBriefly();

// Polls done() until it holds or timeout has passed; true when it held.
template <typename Condition>
bool WaitUntil(Condition done, Milliseconds timeout = kReactTimeout) {
  return support::PumpUntil(done, Clock::now() + timeout);
}

// Polls until done() has held for the whole of steady, or timeout has passed; true when it
// did. For a state that settles only some time after it is first seen.
template <typename Condition>
bool WaitUntilSteady(Condition done, Milliseconds steady, Milliseconds timeout = kReactTimeout) {
  const auto deadline = Clock::now() + timeout;
  bool holding = false;
  Clock::time_point since = Clock::now();
  return support::PumpUntil(
      [&] {
        if (!done()) {
          holding = false;
          return false;
        }
        if (!holding) since = Clock::now();
        holding = true;
        return Clock::now() - since >= steady;
      },
      deadline);
}

// --- what windows show ---

// The window's text through WM_GETTEXT, as UTF-8; kNoAnswer when the window is gone or hangs.
inline constexpr std::string_view kNoAnswer = "<no answer>";
std::string TextOf(HWND window);
std::string ChildText(HWND parent, int id);
std::string ClassOf(HWND window);
// The handle as the report writes it: its 32-bit value in decimal, at least 4 digits.
std::int32_t HandleValue(HWND window);
std::string HandleNumber(HWND window);
RECT WindowRectOf(HWND window);
// The client area in screen coordinates.
RECT ClientRectOnScreen(HWND window);
// A child's window rectangle in its parent's client coordinates.
RECT RectInParent(HWND child);
POINT Centre(const RECT& rect);
LONG StyleOf(HWND window);
LONG ExStyleOf(HWND window);
bool IsTopmost(HWND window);

// --- DPI ---

// The DPI the program is expected to run at, as the system reports it for the primary
// monitor. When VANTREL_EXPECT_DPI is set (the test command sets it for each display it
// prepares), a system that reports another DPI fails the calling test.
UINT ExpectedDpi();
inline int TwipsToPixels(int twips, UINT dpi) {
  return MulDiv(twips, static_cast<int>(dpi), 1440);
}

// --- text and pixels ---

// The inspector's font at dpi, made anew as the program makes it (another process's font
// handle is of no use here): 8.25-point Arial, fitted to the widest figures of its labels.
toolkit::win32::UniqueFont InspectorFont(UINT dpi);
// The width text takes in that font on one line; ampersands are taken as they are.
int TextWidth(std::string_view utf8, UINT dpi);
// The screen's pixels in rect (screen coordinates), row by row, as 0x00RRGGBB.
std::vector<std::uint32_t> CaptureScreen(const RECT& rect);
// The same once they have stopped changing; empty if they keep changing.
std::vector<std::uint32_t> SettledPixels(const RECT& rect);

// --- input ---

void MoveCursor(POINT point);
// Where the cursor is and what is under it, for failure messages.
std::string DescribeCursor();
// Input goes in as a hand gives it: every key or button event its own call, this
// long after the one before, so the program reads each before the next arrives (events
// queued at once hide faults that only show between two of them).
inline constexpr Milliseconds kInputGap = 40ms;
enum class Button { Left, Right };
// A real click at point: the cursor moves there, then the button goes down and, gap later,
// up.
void Click(POINT point, Button button, Milliseconds gap = kInputGap);
// How a chord is typed: the gap between its events, and whether the modifiers are let go
// before the key rather than after it.
struct Typing {
  Milliseconds gap = kInputGap;
  bool modifiersReleasedFirst = false;
};
// A real key press and release, delivered to whichever window has the keyboard focus,
// with the modifier keys held down around it. Under Wine each key is typed on the X display
// (x_typist.h), as a keyboard's keys arrive there.
void PressKey(WORD virtualKey, std::initializer_list<WORD> held = {}, Typing typing = {});
// One key going down or up, for a test that does something while the key is held.
void KeyDown(WORD virtualKey);
void KeyUp(WORD virtualKey);
// WM_COMMAND from a menu entry.
void PostCommand(HWND window, int id);
// Characters as typed: one WM_CHAR per UTF-16 unit, sent so each is handled before the next.
void SendCharacters(HWND window, std::string_view utf8);

// --- the clipboard ---

// The clipboard's Unicode text as UTF-8; empty when it holds none, kClipboardClosed while
// another program has it open.
inline constexpr std::string_view kClipboardClosed = "<clipboard closed>";
std::string ClipboardText();
// Replaces the clipboard's content; the clipboard must be open already.
bool PutOpenClipboardText(const std::string& utf8);
// Opens the clipboard with no window, replaces its content and closes it.
bool PutClipboardText(const std::string& utf8);

// --- windows of a process ---

// The one such window once it appears, or null when none does in time.
HWND WaitForTopLevel(DWORD processId, std::wstring_view className, std::wstring_view title = {},
                     Milliseconds timeout = kReactTimeout);
// Starts the peer program's window that answers no message (peer_windows.h), for as long
// as this process runs, and returns it once it is there and does not answer; null, with
// a test failure that says which, when it does not come or answers.
HWND StartHungPeer(support::ChildProcess& peer);
// Its visible popup menus (class "#32768").
std::vector<HWND> PopupMenus(DWORD processId);

// The vantrel.exe beside this test executable.
std::filesystem::path ProgramPath();

// One run of vantrel.exe, ended when the object goes if it has not ended by itself.
class VantrelProcess {
 public:
  VantrelProcess() = default;
  ~VantrelProcess() = default;
  VantrelProcess(const VantrelProcess&) = delete;
  VantrelProcess& operator=(const VantrelProcess&) = delete;

  // Starts the program and waits for its inspector window.
  ::testing::AssertionResult Start();

  HANDLE Process() const { return process_.Process(); }
  DWORD ProcessId() const { return process_.Id(); }
  HWND Main() const { return main_; }

  // Clicks the middle of the inspector's title bar, as a user makes it the active window,
  // and waits until the click has been taken: the inspector is the foreground window and
  // reports its own window, which the cursor is over. A test that moves the mouse on before
  // then may find the click taken over the window it moved to.
  ::testing::AssertionResult Activate() const;

  std::string Title() const { return TextOf(main_); }
  std::string Label(int index) const;
  HWND Control(int id) const { return GetDlgItem(main_, id); }
  void Command(int id) const { PostCommand(main_, id); }
  // The window with the keyboard focus in the program's GUI thread.
  HWND Focus() const;
  // Where keys would go now, for a failure message: the foreground window, the program's
  // active, focus and capture windows and menu mode, and the modifiers the system holds down.
  std::string DescribeInput() const;
  // Chooses "Specify hWnd..." and waits until the dialog is the foreground window with the
  // focus in its entry, where typed keys go; null when it did not come to that.
  HWND OpenHandleDialogForTyping() const;

  // Time since the process was created, by the system's clock.
  Milliseconds SinceStart() const;
  // User plus kernel CPU time used so far; empty when it cannot be told.
  std::optional<Milliseconds> CpuTime() const;
  bool WaitForExit(Milliseconds timeout) const;
  bool Running() const;

 private:
  support::ChildProcess process_;
  // The thread that owns the inspector window and so every window of the program.
  DWORD guiThreadId_ = 0;
  HWND main_ = nullptr;
};

}  // namespace vantrel::e2e
