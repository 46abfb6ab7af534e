// An in-memory window manager for tests: a tree of windows with a z-order, a cursor, and a
// log of every call the program makes, so tests can count queries and change the tree
// between two of them.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "window_system/window_system.h"

namespace vantrel::window_system::simulated {

class SimulatedWindowSystem : public WindowSystem {
 public:
  struct WindowState {
    std::string text{};
    std::string className{};
    Rect rect{};
    WindowHandle parent{};  // kHwndMessage for a message-only window
    bool visible = true;
    // What the Properties window reads. The style's WS_VISIBLE bit follows visible, and
    // WS_EX_TOPMOST follows the window's place in the topmost band.
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    std::int64_t id = 0;
    WindowHandle owner{};
    ThreadProcessId threadProcess{};
    Rect clientRect{};  // on the screen
    bool unicode = true;
    std::optional<bool> cloaked = false;  // empty: the system cannot say
    std::uint32_t dpi = 96;               // 0: the system cannot say
    DpiAwareness awareness = DpiAwareness::Unaware;
  };

  struct Window {
    WindowHandle handle;
    WindowState state;
    bool topmost = false;
    long long zOrder = 0;  // higher lies above its siblings
  };

  enum class Call {
    GetCursorPos,
    WindowFromPoint,
    GetParent,
    GetWindowText,
    GetClassName,
    GetWindowRect,
    IsWindowVisible,
    IsWindow,
    SetWindowPos,
    GetWindowTextWhole,
    GetClassNameWhole,
    GetWindowThreadProcessId,
    GetWindowLongPtr,
    GetWindow,
    GetAncestor,
    EnumChildWindows,
    EnumWindows,
    GetClientRect,
    IsIconic,
    IsZoomed,
    IsWindowEnabled,
    IsWindowUnicode,
    DwmGetWindowAttribute,
    GetDpiForWindow,
    GetWindowDpiAwarenessContext,
    QueryFullProcessImageName,
    FindWindowEx,
    GetPixel,
  };

  struct CallRecord {
    Call call{};
    WindowHandle window;
    WindowHandle insertAfter;
    std::uint32_t flags = 0;
    std::uint32_t processId = 0;  // for QueryFullProcessImageName
  };

  // Handles are handed out upwards from firstHandle.
  explicit SimulatedWindowSystem(std::int32_t firstHandle = 0x10010);

  // A new window on top of its siblings.
  WindowHandle Create(const WindowState& state);
  // The same, with a handle of the test's choosing (it must be unused and non-zero).
  WindowHandle CreateWithHandle(WindowHandle handle, const WindowState& state);
  // Removes the window and everything below it in the tree.
  void Destroy(WindowHandle window);
  // The window's record, to read or to change in place; null once it is gone.
  Window* Find(WindowHandle window);
  void SetCursor(Point point) { cursor_ = point; }
  // What QueryFullProcessImageNameW answers for the process; one never set has no process.
  void SetProcess(std::uint32_t processId, const ProcessImage& image) {
    processes_[processId] = image;
  }
  // The screen's pixel at a point, as a COLORREF (0x00BBGGRR); a point never set cannot be
  // read, as one off the screen.
  void SetPixel(Point point, std::uint32_t colour) { pixels_[{point.x, point.y}] = colour; }
  // Makes GetCursorPos fail, as it does on a locked desktop.
  void SetCursorAvailable(bool available) { cursorAvailable_ = available; }

  const std::vector<CallRecord>& Log() const { return log_; }
  void ClearLog() { log_.clear(); }
  std::size_t Count(Call call) const;
  std::size_t QueryCount() const { return log_.size(); }
  // Every call that changed a window, since the start; ClearLog leaves these alone.
  const std::vector<CallRecord>& Changes() const { return changes_; }
  // Runs after each logged call, so a test can change the tree between two queries.
  std::function<void(const CallRecord&)> afterCall;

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
  void Record(const CallRecord& record);
  // Children of parent (0 for the top level), topmost first.
  std::vector<const Window*> ChildrenInZOrder(WindowHandle parent) const;
  WindowHandle HitTest(WindowHandle parent, Point point) const;
  std::string QueryText(const std::string& text) const;
  // The style bits as the window has them now.
  std::uint32_t StyleOf(const Window& w) const;
  std::uint32_t ExStyleOf(const Window& w) const;
  void AppendDescendants(WindowHandle parent, std::vector<WindowHandle>& out) const;

  std::map<std::int32_t, Window> windows_;
  std::int32_t nextHandle_;
  long long nextZ_ = 1;
  Point cursor_;
  bool cursorAvailable_ = true;
  std::vector<CallRecord> log_;
  std::vector<CallRecord> changes_;
  std::map<std::uint32_t, ProcessImage> processes_;
  std::map<std::pair<int, int>, std::uint32_t> pixels_;
};

}  // namespace vantrel::window_system::simulated
