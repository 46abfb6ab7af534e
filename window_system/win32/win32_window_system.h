// The window manager the program inspects on Windows: user32, one call per method.
#pragma once

#include <cstdint>
#include <string>

#include "window_system/window_system.h"

namespace vantrel::window_system::win32 {

class Win32WindowSystem : public WindowSystem {
 public:
  void GetCursorPos(Point& point) override;
  WindowHandle WindowFromPoint(Point point) override;
  WindowHandle GetParent(WindowHandle window) override;
  std::string GetWindowTextW(WindowHandle window) override;
  std::string GetClassNameW(WindowHandle window) override;
  void GetWindowRect(WindowHandle window, Rect& rect) override;
  bool IsWindowVisible(WindowHandle window) override;
  bool IsWindow(WindowHandle window) override;
  void SetWindowPos(WindowHandle window, WindowHandle insertAfter, int x, int y, int cx, int cy,
                    std::uint32_t flags) override;
};

}  // namespace vantrel::window_system::win32
