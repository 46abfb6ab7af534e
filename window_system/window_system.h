// The operations the program asks of the platform's window manager, and nothing else.
// The methods carry the names of the user32 calls they stand for; the text queries use
// the wide calls, so no windows.h macro rewrites a name here.
#pragma once

#include <cstdint>
#include <string>

#include "common/types.h"

namespace vantrel::window_system {

// Insert-after handles and flags that SetWindowPos is given.
inline constexpr WindowHandle kHwndTopmost{-1};
inline constexpr WindowHandle kHwndNoTopmost{-2};
inline constexpr std::uint32_t kSwpNoSize = 0x0001;
inline constexpr std::uint32_t kSwpNoMove = 0x0002;

// A text query is handed 256 characters with a count of 255, terminating NUL included,
// so at most 254 UTF-16 units of text come back.
inline constexpr int kTextBufferLength = 256;
inline constexpr int kTextQueryCount = 255;

class WindowSystem {
 public:
  virtual ~WindowSystem() = default;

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
};

}  // namespace vantrel::window_system
