// The window manager the program inspects on Windows: user32, one call per method.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "window_system/window_system.h"

namespace vantrel::window_system::win32 {

// Finds the system functions that older Windows lack (the DPI calls, DwmGetWindowAttribute),
// so the program imports none of them and still starts without them.
class SystemFunctions {
 public:
  using Function = void (*)();
  virtual ~SystemFunctions() = default;
  // The function of the system DLL (e.g. "dwmapi.dll"), or nullptr where it is missing.
  virtual Function Find(const wchar_t* dll, const char* name) = 0;
};

// The real lookup: each DLL loaded from the system directory, and kept loaded while the
// lookup lives.
std::unique_ptr<SystemFunctions> LoadSystemFunctions();

class Win32WindowSystem : public WindowSystem {
 public:
  Win32WindowSystem();
  // With another lookup, as a test does to be a Windows without those functions.
  explicit Win32WindowSystem(std::unique_ptr<SystemFunctions> functions);
  ~Win32WindowSystem() override;
  Win32WindowSystem(const Win32WindowSystem&) = delete;
  Win32WindowSystem& operator=(const Win32WindowSystem&) = delete;

  bool AnswersFromAnyThread() const override { return true; }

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
  std::string GetWindowTextWhole(WindowHandle window) override;
  std::string GetClassNameWhole(WindowHandle window) override;
  ThreadProcessId GetWindowThreadProcessId(WindowHandle window) override;
  std::int64_t GetWindowLongPtrW(WindowHandle window, WindowLong index) override;
  WindowHandle GetWindow(WindowHandle window, GetWindowCommand command) override;
  WindowHandle GetAncestor(WindowHandle window, AncestorFlags flags) override;
  std::vector<WindowHandle> EnumChildWindows(WindowHandle parent) override;
  std::vector<WindowHandle> EnumWindows() override;
  void GetClientRect(WindowHandle window, Rect& rect) override;
  bool IsIconic(WindowHandle window) override;
  bool IsZoomed(WindowHandle window) override;
  bool IsWindowEnabled(WindowHandle window) override;
  bool IsWindowUnicode(WindowHandle window) override;
  std::optional<std::uint32_t> DwmGetWindowAttribute(WindowHandle window,
                                                     DwmAttribute attribute) override;
  std::uint32_t GetDpiForWindow(WindowHandle window) override;
  DpiAwareness GetWindowDpiAwarenessContext(WindowHandle window) override;
  ProcessImage QueryFullProcessImageNameW(std::uint32_t processId) override;
  WindowHandle FindWindowExW(WindowHandle parent, WindowHandle childAfter,
                             std::string_view className) override;
  std::optional<std::uint32_t> GetPixel(Point point) override;

 private:
  struct RuntimeCalls;
  // Looked up on first use, so the tracking never pays for it.
  const RuntimeCalls& Calls();

  std::unique_ptr<SystemFunctions> functions_;
  std::unique_ptr<RuntimeCalls> calls_;
};

}  // namespace vantrel::window_system::win32
