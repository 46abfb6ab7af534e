/*
 * Plays the user for the end-to-end tests and reads back what a user would see: it starts the
 * inspector, moves the mouse, types, and returns window texts, pixels and clipboard contents.
 * Input goes out as real events with pauses that pump this thread's messages, and keys go through
 * the X display where there is one to type on. Questions to other programs' windows carry a
 * timeout, so a hung window gives a marker text or a failure instead of a stalled test.
 * VantrelProcess::Start must succeed before its other methods are of use, as they work with the
 * main window and the GUI thread it records. Waiting is done by polling for a state, and for focus
 * and activation the state must also hold steady for a while.
 */
#include "tests/windows/e2e/e2e_support.h"

#include <array>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "common/utf.h"
#include "inspector/report_fields.h"
#include "tests/windows/e2e/x_typist.h"
#include "tests/windows/peer_windows.h"
#include "tests/windows/support/linux_process.h"
#include "toolkit/win32/form_font.h"
#include "toolkit/win32/win32_resources.h"

namespace vantrel::e2e {

namespace {

using toolkit::win32::GdiObjectDeleter;
using toolkit::win32::UniqueFont;
using toolkit::win32::WindowDc;

// A hung or dying window must not stall a test for long.
constexpr UINT kSendTimeoutMs = 2000;

// Joins the two 32-bit halves into one count of 100 ns units. The high half is widened before the
// shift, since shifting a 32-bit value by 32 is undefined; high 1 with low 0 gives 4294967296.
std::int64_t FileTimeTicks(const FILETIME& time) {
  return (static_cast<std::int64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// A millisecond has 10,000 units of 100 ns. The division drops the rest, so 25,000 units come out
// as 2 ms.
Milliseconds TicksToMilliseconds(std::int64_t hundredNanoseconds) {
  return Milliseconds(hundredNanoseconds / 10'000);
}

// A DC made by CreateCompatibleDC is deleted, unlike one borrowed from a window, which has to be
// released instead.
struct MemoryDcDeleter {
  void operator()(HDC dc) const { DeleteDC(dc); }
};
using MemoryDc = std::unique_ptr<std::remove_pointer_t<HDC>, MemoryDcDeleter>;

struct LibraryDeleter {
  void operator()(HMODULE module) const { FreeLibrary(module); }
};
using UniqueLibrary = std::unique_ptr<std::remove_pointer_t<HMODULE>, LibraryDeleter>;

// GetProcAddress hands back a generic function pointer; going through void(*)() is the
// conversion compilers accept without a cast-function-type warning.
template <typename Function>
Function Lookup(HMODULE module, const char* name) {
  // A library that did not load gives the same null as a function it lacks, so callers have a
  // single thing to test.
  if (module == nullptr) return nullptr;
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

// The DPI a per-monitor-aware program sees on the primary monitor, where the inspector
// opens, whatever this thread's own awareness: the monitor's effective DPI (Windows 8.1
// and later), else the screen's.
UINT SystemDpi() {
  using SetThreadAwarenessFn = DPI_AWARENESS_CONTEXT(WINAPI*)(DPI_AWARENESS_CONTEXT);
  using GetDpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
  // Looked up at run time: older systems lack both calls.
  static const UniqueLibrary shcore(LoadLibraryW(L"shcore.dll"));
  // The function pointers are static, so the lookups run once. The one from shcore.dll stays valid
  // because the library's handle above is static too; user32.dll is already loaded and needs no
  // handle of its own.
  static const auto setThreadAwareness =
      Lookup<SetThreadAwarenessFn>(GetModuleHandleW(L"user32.dll"), "SetThreadDpiAwarenessContext");
  static const auto getDpiForMonitor = Lookup<GetDpiForMonitorFn>(shcore.get(), "GetDpiForMonitor");
  // The call returns the thread's former context, or null if the system refuses the new one. Null
  // therefore also means there is nothing to put back at the end.
  const DPI_AWARENESS_CONTEXT previous =
      setThreadAwareness != nullptr ? setThreadAwareness(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2)
                                    : nullptr;
  // Zero stands for "not known yet": a missing GetDpiForMonitor and one that fails both lead to
  // the screen's own value below.
  UINT dpi = 0;
  if (getDpiForMonitor != nullptr) {
    const HMONITOR primary = MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    constexpr int kEffectiveDpi = 0;  // MDT_EFFECTIVE_DPI
    UINT x = 0;
    UINT y = 0;
    if (SUCCEEDED(getDpiForMonitor(primary, kEffectiveDpi, &x, &y))) dpi = y;
  }
  if (dpi == 0) {
    const WindowDc screen(nullptr);
    dpi = static_cast<UINT>(GetDeviceCaps(screen.Get(), LOGPIXELSY));
  }
  // The awareness belongs to the calling thread, so leaving it changed would alter the coordinates
  // of whatever this thread asks for next.
  if (previous != nullptr) setThreadAwareness(previous);
  // The result is never 0; without any answer it is the unscaled 96.
  return dpi > 0 ? dpi : USER_DEFAULT_SCREEN_DPI;
}

void SendOne(INPUT input) {
  SendInput(1, &input, sizeof(INPUT));
}

// The time a hand takes between two events; this thread's own windows keep answering.
void Pace(Milliseconds gap) {
  // The condition is never met, so the pump runs until the gap is over.
  support::PumpUntil([] { return false; }, Clock::now() + gap);
}

// Flags of 0 mean a press and KEYEVENTF_KEYUP a release. The zeroed time field lets the system
// stamp the event itself.
INPUT KeyStroke(WORD key, DWORD flags) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.dwFlags = flags;
  return input;
}

// One key event, typed on the X display where there is one to type on.
void TypeKey(const INPUT& stroke) {
  if (!TypesOnX()) {
    SendOne(stroke);
    return;
  }
  // The result is empty on success and otherwise says what went wrong. ADD_FAILURE records that
  // without leaving the test, so the rest of a chord is still typed and its modifiers are still
  // released.
  const std::string failed = TypeOnX(stroke.ki.wVk, (stroke.ki.dwFlags & KEYEVENTF_KEYUP) == 0);
  if (!failed.empty()) ADD_FAILURE() << "key " << stroke.ki.wVk << " not typed: " << failed;
}

// The events of a chord in the order a hand makes them: the modifiers down, the key down
// and up, the modifiers up in reverse order (or, released first, before the key's up).
std::vector<INPUT> Chord(WORD virtualKey, std::initializer_list<WORD> held,
                         bool modifiersReleasedFirst) {
  std::vector<INPUT> strokes;
  const auto stroke = [&strokes](WORD key, DWORD flags) {
    strokes.push_back(KeyStroke(key, flags));
  };
  const auto releaseModifiers = [&] {
    for (auto it = std::rbegin(held); it != std::rend(held); ++it) stroke(*it, KEYEVENTF_KEYUP);
  };
  // Insert with Ctrl and Shift held gives Ctrl down, Shift down, Insert down, Insert up, Shift up,
  // Ctrl up. With modifiersReleasedFirst the end becomes Shift up, Ctrl up, Insert up. With
  // nothing held both forms are just down and up.
  for (const WORD modifier : held) stroke(modifier, 0);
  stroke(virtualKey, 0);
  if (modifiersReleasedFirst) releaseModifiers();
  stroke(virtualKey, KEYEVENTF_KEYUP);
  if (!modifiersReleasedFirst) releaseModifiers();
  return strokes;
}

}  // namespace

// Handles what is queued, then sleeps for at most 10 ms or until something new arrives. The pump
// comes first because the wait wakes only for messages that came in since the queue was last
// looked at; those are left for the next call.
void PumpBriefly() {
  support::PumpMessages();
  MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
}

// Asks with messages because GetWindowTextW does not fetch the text of a control in another
// process. A window that fails to answer gives kNoAnswer, which a test can tell from an empty
// text.
std::string TextOf(HWND window) {
  DWORD_PTR length = 0;
  if (SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, kSendTimeoutMs,
                          &length) == 0) {
    return std::string(kNoAnswer);
  }
  // Room to spare: the text may grow between the two questions.
  std::wstring text(length + 64, L'\0');
  DWORD_PTR copied = 0;
  if (SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                          SMTO_ABORTIFHUNG, kSendTimeoutMs, &copied) == 0) {
    return std::string(kNoAnswer);
  }
  // The count returned leaves out the terminating null, so this cuts off the spare room: for a
  // text of 5 the buffer has 69 units and shrinks back to 5.
  text.resize(copied);
  return FromWide(text);
}

// A control that does not exist reads the same as one that does not answer, so a polling test can
// simply go on asking while a window is still being built.
std::string ChildText(HWND parent, int id) {
  const HWND child = GetDlgItem(parent, id);
  return child != nullptr ? TextOf(child) : std::string(kNoAnswer);
}

// If the call fails, as for a null window, the length is 0 and the name comes out empty, which
// keeps this usable inside failure messages.
std::string ClassOf(HWND window) {
  std::array<wchar_t, 256> name{};
  const int length = GetClassNameW(window, name.data(), static_cast<int>(name.size()));
  return FromWide(std::wstring_view(name.data(), static_cast<std::size_t>(length)));
}

// Window handles have only 32 significant bits even in a 64-bit program, so nothing is lost here.
// The number can be negative.
std::int32_t HandleValue(HWND window) {
  return static_cast<std::int32_t>(HandleToLong(window));
}

// Pads the digits to at least four and puts the sign in front of the padding: 66 becomes 0066 and
// -66 becomes -0066. The 64-bit value lets even the smallest 32-bit number be negated without
// overflow.
std::string HandleNumber(HWND window) {
  const std::int64_t value = HandleValue(window);
  std::string digits = std::to_string(value < 0 ? -value : value);
  if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
  return (value < 0 ? "-" : "") + digits;
}

// Starting from zeros makes a failed call yield an empty rectangle, for which CaptureScreen
// returns no pixels.
RECT WindowRectOf(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect;
}

RECT ClientRectOnScreen(HWND window) {
  RECT rect{};
  GetClientRect(window, &rect);
  // The rectangle is passed as its two corner points. With a count of exactly 2 the system treats
  // them as a rectangle and keeps left and right in order for mirrored windows.
  MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

// Converts from the screen to the client area of the parent. Where GetParent gives null, the
// rectangle stays in screen coordinates.
RECT RectInParent(HWND child) {
  RECT rect = WindowRectOf(child);
  MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

// The height is fitted to the widest texts of the label design at this DPI, using the inspector's
// own design and toolkit code, so widths measured with it follow a change in either.
UniqueFont InspectorFont(UINT dpi) {
  const toolkit::Font font = inspector::MainFormDesign().font;
  const std::vector<toolkit::win32::WholeText> widest =
      toolkit::win32::WidestTexts(inspector::kLabel1Design);
  return toolkit::win32::MakeFont(font, toolkit::win32::FittedFontHeight(font, dpi, widest));
}

int TextWidth(std::string_view utf8, UINT dpi) {
  return toolkit::win32::TextWidth(InspectorFont(dpi).get(), std::string(utf8));
}

// Copies the screen into a bitmap and reads that out as one number per pixel, top row first,
// without gaps between rows: in a capture 200 wide, the pixel at x 3, y 2 is element 403.
std::vector<std::uint32_t> CaptureScreen(const RECT& rect) {
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  if (width <= 0 || height <= 0) return {};
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) *
                                    static_cast<std::size_t>(height));
  const WindowDc screen(nullptr);
  const MemoryDc memory(CreateCompatibleDC(screen.Get()));
  const std::unique_ptr<std::remove_pointer_t<HBITMAP>, GdiObjectDeleter> bitmap(
      CreateCompatibleBitmap(screen.Get(), width, height));
  const HGDIOBJ previous = SelectObject(memory.get(), bitmap.get());
  BitBlt(memory.get(), 0, 0, width, height, screen.Get(), rect.left, rect.top, SRCCOPY);
  // GetDIBits requires that the bitmap is not selected into a DC, so the old one goes back before
  // the pixels are read.
  SelectObject(memory.get(), previous);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  GetDIBits(memory.get(), bitmap.get(), 0, static_cast<UINT>(height), pixels.data(), &info,
            DIB_RGB_COLORS);
  // The top byte of a 32-bit BI_RGB pixel carries no colour and may hold anything; cleared, it
  // cannot make two equal pictures compare as different.
  for (std::uint32_t& pixel : pixels) pixel &= 0x00FFFFFF;
  return pixels;
}

POINT Centre(const RECT& rect) {
  return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

LONG StyleOf(HWND window) {
  return GetWindowLongW(window, GWL_STYLE);
}

LONG ExStyleOf(HWND window) {
  return GetWindowLongW(window, GWL_EXSTYLE);
}

bool IsTopmost(HWND window) {
  return (ExStyleOf(window) & WS_EX_TOPMOST) != 0;
}

UINT ExpectedDpi() {
  const UINT dpi = SystemDpi();
  // A harness that prepared the display for a DPI says so; a system that answers another
  // would make every DPI test check the wrong scale and pass.
  const std::wstring value = support::EnvironmentVariable(L"VANTREL_EXPECT_DPI");
  if (!value.empty()) {
    // Text that is not a number reads as 0, which never matches since SystemDpi does not return 0,
    // so a mistyped variable is reported too.
    const long told = std::wcstol(value.c_str(), nullptr, 10);
    if (told != static_cast<long>(dpi)) {
      ADD_FAILURE() << "the system reports " << dpi << " dpi, but VANTREL_EXPECT_DPI says " << told;
    }
  }
  return dpi;
}

// Settled means five captures in a row equal to the one before; a single difference starts the
// count again. An empty result says the picture kept changing until the wait ran out, or that the
// rectangle was empty.
std::vector<std::uint32_t> SettledPixels(const RECT& rect) {
  std::vector<std::uint32_t> last = CaptureScreen(rect);
  int same = 0;
  const bool settled = WaitUntil([&] {
    std::vector<std::uint32_t> now = CaptureScreen(rect);
    same = now == last ? same + 1 : 0;
    last = std::move(now);
    return same >= 5;
  });
  return settled ? last : std::vector<std::uint32_t>{};
}

void MoveCursor(POINT point) {
  SetCursorPos(point.x, point.y);
}

// Activate adds this to its failure, to show which window and process lay under the pointer when
// the click went astray.
std::string DescribeCursor() {
  POINT cursor{};
  GetCursorPos(&cursor);
  const HWND under = WindowFromPoint(cursor);
  DWORD processId = 0;
  GetWindowThreadProcessId(under, &processId);
  return "cursor at (" + std::to_string(cursor.x) + ", " + std::to_string(cursor.y) + ") over a " +
         ClassOf(under) + " with ID " + std::to_string(GetDlgCtrlID(under)) + " of process " +
         std::to_string(processId);
}

// The pointer is moved first because the button events carry no position and act wherever it
// stands. The gap is the time the button stays down.
void Click(POINT point, Button button, Milliseconds gap) {
  MoveCursor(point);
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = button == Button::Left ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_RIGHTDOWN;
  SendOne(input);
  Pace(gap);
  input.mi.dwFlags = button == Button::Left ? MOUSEEVENTF_LEFTUP : MOUSEEVENTF_RIGHTUP;
  SendOne(input);
}

// The key stays down for the whole desktop until KeyUp is called for it, so the two belong in
// pairs.
void KeyDown(WORD virtualKey) {
  TypeKey(KeyStroke(virtualKey, 0));
}

void KeyUp(WORD virtualKey) {
  TypeKey(KeyStroke(virtualKey, KEYEVENTF_KEYUP));
}

// Pauses lie between the events only: Ctrl+C is four events with three gaps.
void PressKey(WORD virtualKey, std::initializer_list<WORD> held, Typing typing) {
  const std::vector<INPUT> strokes = Chord(virtualKey, held, typing.modifiersReleasedFirst);
  for (std::size_t i = 0; i < strokes.size(); ++i) {
    if (i > 0) Pace(typing.gap);
    TypeKey(strokes[i]);
  }
}

// Posted, because a sender would be held until a modal dialog opened by the command was closed
// again.
void PostCommand(HWND window, int id) {
  PostMessageW(window, WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

// Goes straight to the window, whatever has the focus and whatever the keyboard layout. Each
// UTF-16 unit is a message of its own, so a character beyond the basic plane takes two, and each
// is waited for, which keeps them in order.
void SendCharacters(HWND window, std::string_view utf8) {
  for (const wchar_t unit : ToWide(utf8)) {
    DWORD_PTR result = 0;
    SendMessageTimeoutW(window, WM_CHAR, unit, 1, SMTO_ABORTIFHUNG, kSendTimeoutMs, &result);
  }
}

// Gives kClipboardClosed while the clipboard cannot be opened, and an empty string when it holds
// no Unicode text. The data handle stays the clipboard's property: it is unlocked but not freed,
// and the text is copied out before the clipboard is closed.
std::string ClipboardText() {
  if (OpenClipboard(nullptr) == FALSE) return std::string(kClipboardClosed);
  std::string text;
  if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* units = static_cast<const wchar_t*>(GlobalLock(data))) {
      text = FromWide(units);
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

// The caller must have the clipboard open and has to close it afterwards, whatever the result.
// Emptying it also makes the window it was opened with the owner, which is how ClipboardHolder
// comes to own it.
bool PutOpenClipboardText(const std::string& utf8) {
  const std::wstring text = ToWide(utf8);
  if (EmptyClipboard() == FALSE) return false;
  // SetClipboardData wants movable memory. The extra unit is for the terminating null: five units
  // of text take 12 bytes.
  const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
  if (memory == nullptr) return false;
  auto* units = static_cast<wchar_t*>(GlobalLock(memory));
  text.copy(units, text.size());
  units[text.size()] = L'\0';
  GlobalUnlock(memory);
  // On success the memory belongs to the system and must not be freed here; only a refused block
  // is still ours to free.
  if (SetClipboardData(CF_UNICODETEXT, memory) != nullptr) return true;
  GlobalFree(memory);
  return false;
}

bool PutClipboardText(const std::string& utf8) {
  if (OpenClipboard(nullptr) == FALSE) return false;
  const bool put = PutOpenClipboardText(utf8);
  CloseClipboard();
  return put;
}

HWND WaitForTopLevel(DWORD processId, std::wstring_view className, std::wstring_view title,
                     Milliseconds timeout) {
  HWND found = nullptr;
  WaitUntil(
      [&] {
        const std::vector<HWND> windows = TopLevelWindows(processId, className, title);
        // Set anew on every pass, so once the time runs out the result is null and not a window
        // seen earlier. If several match, the first is taken.
        found = windows.empty() ? nullptr : windows.front();
        return found != nullptr;
      },
      timeout);
  return found;
}

// The process belongs to the caller's object, so the window stays there for as long as the caller
// keeps it running. Every failure is recorded here, and the caller only has to stop on null.
HWND StartHungPeer(support::ChildProcess& peer) {
  if (!peer.Start(support::ProgramBeside(peer_windows::kProgram),
                  peer_windows::HungWindowArguments(GetCurrentProcessId()))) {
    ADD_FAILURE() << "the hung peer did not start";
    return nullptr;
  }
  const HWND hung = WaitForTopLevel(peer.Id(), peer_windows::kHungClass, {}, kStartTimeout);
  if (hung == nullptr) {
    ADD_FAILURE() << "the hung peer showed no window";
    return nullptr;
  }
  DWORD_PTR result = 0;
  // Here no answer is the wanted outcome: a window that replies within 300 ms is not hung, and a
  // test built on it would prove nothing.
  if (SendMessageTimeoutW(hung, WM_NULL, 0, 0, SMTO_NORMAL, 300, &result) != 0) {
    ADD_FAILURE() << "the hung peer's window answers";
    return nullptr;
  }
  return hung;
}

// #32768 is the class the system gives its popup menus.
std::vector<HWND> PopupMenus(DWORD processId) {
  return TopLevelWindows(processId, L"#32768");
}

std::filesystem::path ProgramPath() {
  return support::ProgramBeside(L"vantrel.exe");
}

::testing::AssertionResult VantrelProcess::Start() {
  // A window that appears under the pointer hears of it late and may pull the cursor
  // back there after the test has moved it, so the pointer waits far from where the
  // program's windows appear.
  MoveCursor(POINT{GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN) - 1,
                   GetSystemMetrics(SM_YVIRTUALSCREEN) + GetSystemMetrics(SM_CYVIRTUALSCREEN) - 1});
  const std::filesystem::path program = ProgramPath();
  if (!process_.Start(program)) {
    return ::testing::AssertionFailure()
           << "CreateProcessW(" << FromWide(program.wstring()) << ") failed: " << GetLastError();
  }

  main_ = WaitForTopLevel(ProcessId(), L"VantrelInspector", {}, kStartTimeout);
  if (main_ == nullptr) {
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    failure << "no visible VantrelInspector window of process " << ProcessId() << " within "
            << kStartTimeout.count() << " ms (";
    DWORD code = 0;
    if (Running()) {
      failure << "still running)";
    } else if (GetExitCodeProcess(Process(), &code)) {
      // Hexadecimal, since a crash ends a process with an NTSTATUS code that is known in that
      // form, such as 0xC0000005 for an access violation.
      failure << "ended with exit code 0x" << std::hex << code << std::dec << ")";
    } else {
      failure << "ended)";
    }
    return failure;
  }
  // Activate, Focus and DescribeInput ask about this thread. It has to be the real id, as
  // GetGUIThreadInfo takes 0 to mean the foreground thread.
  guiThreadId_ = GetWindowThreadProcessId(main_, nullptr);
  // The window may show before its controls are all there; a missing control is for the
  // test to report, so this only gives them the time to appear.
  WaitUntil([this] { return Control(LabelId(0)) != nullptr; });
  return ::testing::AssertionSuccess();
}

std::string VantrelProcess::Label(int index) const {
  return ChildText(main_, LabelId(index));
}

::testing::AssertionResult VantrelProcess::Activate() const {
  const RECT outer = WindowRectOf(main_);
  const RECT client = ClientRectOnScreen(main_);
  // Halfway between the window's top and the client area's top lies the title bar: with tops at
  // 100 and 131 the click lands at 115.
  Click(POINT{(client.left + client.right) / 2, (outer.top + client.top) / 2}, Button::Left);
  // A paused inspector reports nothing new; its window is then all there is to see.
  const bool tracking = Title().find("(PAUSED)") == std::string::npos;
  // The click leaves the pointer on the inspector itself, so while it is tracking, its first label
  // must come to show its own handle.
  const std::string ownReport = std::string(inspector::kHandlePrefix) + HandleNumber(main_);
  // Held for a while, as the activation of another program's window that started just
  // before may still arrive and take the keyboard (see OpenHandleDialogForTyping).
  if (WaitUntilSteady(
          [&] {
            GUITHREADINFO info{};
            info.cbSize = sizeof info;
            // A press on the title bar can start the system's move loop. Until that has ended and
            // the mouse capture is gone, moving the pointer on to a probe could drag the inspector
            // along.
            const bool moving = !GetGUIThreadInfo(guiThreadId_, &info) ||
                                (info.flags & GUI_INMOVESIZE) != 0 || info.hwndCapture != nullptr;
            return GetForegroundWindow() == main_ && !moving &&
                   (!tracking || Label(0) == ownReport);
          },
          kSettle)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "the click on the inspector's title bar was not taken; " << DescribeCursor()
         << "; foreground: " << ClassOf(GetForegroundWindow()) << "; label 0: " << Label(0);
}

// Null means either that no dialog came up or that it did not keep the foreground and the focus in
// its entry; in the second case the dialog may still be open.
HWND VantrelProcess::OpenHandleDialogForTyping() const {
  Command(kLoadHandle);
  const HWND dialog = WaitForTopLevel(ProcessId(), L"VantrelHandleEntry");
  if (dialog == nullptr) return nullptr;
  const HWND entry = GetDlgItem(dialog, kEntryId);
  // Under Wine on a display without a window manager, the new window's activation is
  // settled some time after it shows as the foreground: a modifier key pressed before then
  // (Ctrl of Ctrl+Insert) may be taken as released again when the display's own focus
  // change arrives, so the key after it acts without it.
  return WaitUntilSteady([&] { return GetForegroundWindow() == dialog && Focus() == entry; },
                         kSettle)
             ? dialog
             : nullptr;
}

HWND VantrelProcess::Focus() const {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  // GetFocus knows only the calling thread's focus, so the inspector's thread is asked about
  // instead. Null means that nothing there has the focus or that the thread is gone.
  return GetGUIThreadInfo(guiThreadId_, &info) ? info.hwndFocus : nullptr;
}

std::string VantrelProcess::DescribeInput() const {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (GetGUIThreadInfo(guiThreadId_, &info) == FALSE) return "the program's thread is gone";
  const auto name = [this](HWND window) {
    if (window == nullptr) return std::string("none");
    if (window == main_) return std::string("the inspector");
    const int id = GetDlgCtrlID(window);
    // An id of 0 is left out, so an Edit control with id 7 reads "Edit 7" and a window without an
    // id just its class.
    return ClassOf(window) + (id != 0 ? " " + std::to_string(id) : std::string());
  };
  std::string text = "foreground: " + name(GetForegroundWindow()) +
                     "; active: " + name(info.hwndActive) + "; focus: " + name(info.hwndFocus) +
                     "; capture: " + name(info.hwndCapture);
  if (TypesOnX()) text += "; X focus: " + name(XFocusWindow());
  if ((info.flags & (GUI_INMENUMODE | GUI_POPUPMENUMODE | GUI_SYSTEMMENUMODE)) != 0) {
    text += "; in menu mode";
  }
  text += "; down:";
  for (const auto& [key, keyName] : {std::pair{VK_SHIFT, "Shift"}, std::pair{VK_CONTROL, "Ctrl"},
                                     std::pair{VK_MENU, "Alt"}, std::pair{VK_SPACE, "Space"}}) {
    // The high bit says the key is down now. The low bit, which may tell of an earlier press, is
    // masked out.
    if ((GetAsyncKeyState(key) & 0x8000) != 0) text += std::string(" ") + keyName;
  }
  return text;
}

// Counts from the creation time the system recorded, so the time spent loading the program is
// included. Both ends are readings of the system clock in the same 100 ns units.
Milliseconds VantrelProcess::SinceStart() const {
  FILETIME created{}, exited{}, kernel{}, user{};
  GetProcessTimes(Process(), &created, &exited, &kernel, &user);
  FILETIME now{};
  GetSystemTimePreciseAsFileTime(&now);
  return TicksToMilliseconds(FileTimeTicks(now) - FileTimeTicks(created));
}

std::optional<Milliseconds> VantrelProcess::CpuTime() const {
  std::optional<std::chrono::nanoseconds> time;
  // Under Wine the figure comes from the Linux process, found by the program's file name. Where
  // neither way gives a time the result is empty and not 0, which would pass for an idle program.
  if (support::UnderWine()) {
    const auto onLinux = support::LinuxProcess::Find(ProgramPath().filename().string());
    if (onLinux) time = onLinux->CpuTime();
  } else {
    time = support::WindowsCpuTime(Process());
  }
  if (!time) return std::nullopt;
  return std::chrono::duration_cast<Milliseconds>(*time);
}

bool VantrelProcess::WaitForExit(Milliseconds timeout) const {
  return process_.WaitForExit(static_cast<DWORD>(timeout.count()));
}

bool VantrelProcess::Running() const {
  return process_.Running();
}

}  // namespace vantrel::e2e
