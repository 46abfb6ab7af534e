// The operations the program asks of the platform's window manager, and nothing else.
// The methods carry the names of the user32 calls they stand for; the text queries use
// the wide calls, so no windows.h macro rewrites a name here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/types.h"

namespace vantrel::window_system {

// Insert-after handles and flags that SetWindowPos is given.
inline constexpr WindowHandle kHwndTopmost{-1};
inline constexpr WindowHandle kHwndNoTopmost{-2};
// The parent of message-only windows, which FindWindowExW lists as its children.
inline constexpr WindowHandle kHwndMessage{-3};
inline constexpr std::uint32_t kSwpNoSize = 0x0001;
inline constexpr std::uint32_t kSwpNoMove = 0x0002;

// A text query is handed 256 characters with a count of 255, terminating NUL included,
// so at most 254 UTF-16 units of text come back.
inline constexpr int kTextBufferLength = 256;
inline constexpr int kTextQueryCount = 255;

// The style bits the window manager's own answers follow (IsIconic reads WS_MINIMIZE, and
// so on); the names of all of them are the Properties window's business.
inline constexpr std::uint32_t kWsPopup = 0x80000000;
inline constexpr std::uint32_t kWsChild = 0x40000000;
inline constexpr std::uint32_t kWsMinimize = 0x20000000;
inline constexpr std::uint32_t kWsVisible = 0x10000000;
inline constexpr std::uint32_t kWsDisabled = 0x08000000;
inline constexpr std::uint32_t kWsMaximize = 0x01000000;
inline constexpr std::uint32_t kWsExTopmost = 0x00000008;

// What GetWindowLongPtrW reads.
enum class WindowLong { Style, ExStyle, Id };
// Which relation GetWindow and GetAncestor follow.
// Child: the first child, the top of its z-order; Next: the next sibling below.
enum class GetWindowCommand { Owner, Child, Next };
enum class AncestorFlags { Root };
// Which attribute DwmGetWindowAttribute reads.
enum class DwmAttribute { Cloaked };

struct ThreadProcessId {
  std::uint32_t threadId = 0;
  std::uint32_t processId = 0;  // 0 for a window that is gone
  friend constexpr bool operator==(ThreadProcessId, ThreadProcessId) = default;
};

// A window's DPI awareness, as its awareness context says it.
enum class DpiAwareness { Unknown, Unaware, SystemAware, PerMonitorAware, PerMonitorAwareV2 };

// Why a process's image path could not be read.
enum class ProcessQueryFailure {
  None,
  AccessDenied,  // OpenProcess refused, as for a protected or elevated process
  NoProcess,     // no process has that ID (any more)
  Unavailable,   // this Windows cannot say
  Other,         // any other error; ProcessImage::error has its code
};

struct ProcessImage {
  std::string path;  // the full path, UTF-8; empty when the query failed
  ProcessQueryFailure failure = ProcessQueryFailure::None;
  std::uint32_t error = 0;  // the system's error code where the query failed
};

class WindowSystem {
 public:
  virtual ~WindowSystem() = default;

  // Whether the queries may be made from several threads at once; the window manager's
  // own may, an object that keeps state of its own for them may not.
  virtual bool AnswersFromAnyThread() const { return false; }

  // Writes the cursor's screen position into point; leaves it alone when the query fails.
  virtual void GetCursorPos(Point& point) = 0;
  virtual WindowHandle WindowFromPoint(Point point) = 0;
  // 0 for a window without parent, and for 0.
  virtual WindowHandle GetParent(WindowHandle window) = 0;
  // The window's text or class name, as UTF-8, read through a buffer of the size above.
  virtual std::string GetWindowTextW(WindowHandle window) = 0;
  virtual std::string GetClassNameW(WindowHandle window) = 0;
  // Writes the window's rectangle; leaves rect alone when the window is gone.
  virtual void GetWindowRect(WindowHandle window, Rect& rect) = 0;
  virtual bool IsWindowVisible(WindowHandle window) = 0;
  virtual bool IsWindow(WindowHandle window) = 0;
  virtual void SetWindowPos(WindowHandle window, WindowHandle insertAfter, int x, int y, int cx,
                            int cy, std::uint32_t flags) = 0;

  // The queries of the Properties window. None of them sends the window a message, so a
  // hung program cannot hold them up; each answers 0, empty or unknown for a window that is
  // gone.

  // The window's text and class name whole, however long (GetWindowTextW and GetClassNameW
  // with a buffer that holds all of it).
  virtual std::string GetWindowTextWhole(WindowHandle window) = 0;
  virtual std::string GetClassNameWhole(WindowHandle window) = 0;
  virtual ThreadProcessId GetWindowThreadProcessId(WindowHandle window) = 0;
  // The style bits, or the control ID, as GetWindowLongPtrW gives them.
  virtual std::int64_t GetWindowLongPtrW(WindowHandle window, WindowLong index) = 0;
  virtual WindowHandle GetWindow(WindowHandle window, GetWindowCommand command) = 0;
  virtual WindowHandle GetAncestor(WindowHandle window, AncestorFlags flags) = 0;
  // Every window below parent, in the order EnumChildWindows visits them: each child, then
  // the windows below it, siblings from the top of the z-order down.
  virtual std::vector<WindowHandle> EnumChildWindows(WindowHandle parent) = 0;
  // Every top-level window of the desktop, as EnumWindows visits them: from the top of the
  // z-order down.
  virtual std::vector<WindowHandle> EnumWindows() = 0;
  // Writes the client rectangle on the screen (GetClientRect, moved by ClientToScreen);
  // leaves rect alone when the window is gone.
  virtual void GetClientRect(WindowHandle window, Rect& rect) = 0;
  virtual bool IsIconic(WindowHandle window) = 0;
  virtual bool IsZoomed(WindowHandle window) = 0;
  virtual bool IsWindowEnabled(WindowHandle window) = 0;
  virtual bool IsWindowUnicode(WindowHandle window) = 0;
  // Empty where the system cannot say (no such call, or the call fails).
  virtual std::optional<std::uint32_t> DwmGetWindowAttribute(WindowHandle window,
                                                             DwmAttribute attribute) = 0;
  // 0 where the system cannot say.
  virtual std::uint32_t GetDpiForWindow(WindowHandle window) = 0;
  virtual DpiAwareness GetWindowDpiAwarenessContext(WindowHandle window) = 0;
  // The image path of a process (OpenProcess for limited information, then
  // QueryFullProcessImageNameW), or why it cannot be read.
  virtual ProcessImage QueryFullProcessImageNameW(std::uint32_t processId) = 0;
  // The first child of parent after childAfter (0: from the first) of the class; an empty
  // class name stands for any class. parent kHwndMessage: of the message-only windows.
  virtual WindowHandle FindWindowExW(WindowHandle parent, WindowHandle childAfter,
                                     std::string_view className) = 0;
  // The colour of the screen's pixel at a point (physical pixels) as a COLORREF, 0x00BBGGRR:
  // read from the screen's device context, so no window is asked. Empty where it cannot be
  // read (off the screen, a locked desktop).
  virtual std::optional<std::uint32_t> GetPixel(Point point) = 0;
};

}  // namespace vantrel::window_system
