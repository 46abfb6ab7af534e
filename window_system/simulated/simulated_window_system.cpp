#include "window_system/simulated/simulated_window_system.h"

#include <algorithm>
#include <stdexcept>

#include "common/utf.h"
#include "window_system/text_buffer.h"

namespace vantrel::window_system::simulated {

SimulatedWindowSystem::SimulatedWindowSystem(std::int32_t firstHandle) : nextHandle_(firstHandle) {}

WindowHandle SimulatedWindowSystem::Create(const WindowState& state) {
  while (windows_.contains(nextHandle_) || nextHandle_ == 0) ++nextHandle_;
  return CreateWithHandle(WindowHandle{nextHandle_++}, state);
}

WindowHandle SimulatedWindowSystem::CreateWithHandle(WindowHandle handle,
                                                     const WindowState& state) {
  if (!handle || windows_.contains(handle.value)) {
    throw std::invalid_argument("window handle taken or zero");
  }
  if (state.parent && !windows_.contains(state.parent.value)) {
    throw std::invalid_argument("parent does not exist");
  }
  windows_[handle.value] = Window{handle, state, false, nextZ_++};
  return handle;
}

void SimulatedWindowSystem::Destroy(WindowHandle window) {
  std::vector<WindowHandle> children;
  for (const auto& [value, w] : windows_) {
    if (w.state.parent == window) children.push_back(w.handle);
  }
  for (WindowHandle child : children) Destroy(child);
  windows_.erase(window.value);
}

SimulatedWindowSystem::Window* SimulatedWindowSystem::Find(WindowHandle window) {
  auto it = windows_.find(window.value);
  return it == windows_.end() ? nullptr : &it->second;
}

std::size_t SimulatedWindowSystem::Count(Call call) const {
  return static_cast<std::size_t>(std::count_if(
      log_.begin(), log_.end(), [call](const CallRecord& r) { return r.call == call; }));
}

void SimulatedWindowSystem::Record(const CallRecord& record) {
  log_.push_back(record);
  if (afterCall) afterCall(record);
}

std::vector<const SimulatedWindowSystem::Window*> SimulatedWindowSystem::ChildrenInZOrder(
    WindowHandle parent) const {
  std::vector<const Window*> children;
  for (const auto& [value, w] : windows_) {
    if (w.state.parent == parent) children.push_back(&w);
  }
  std::sort(children.begin(), children.end(), [](const Window* a, const Window* b) {
    if (a->topmost != b->topmost) return a->topmost;
    return a->zOrder > b->zOrder;
  });
  return children;
}

// The deepest visible window at the point, searching each level from the top of the
// z-order down, as the window manager does.
WindowHandle SimulatedWindowSystem::HitTest(WindowHandle parent, Point point) const {
  for (const Window* w : ChildrenInZOrder(parent)) {
    if (!w->state.visible || !w->state.rect.Contains(point)) continue;
    const WindowHandle deeper = HitTest(w->handle, point);
    return deeper ? deeper : w->handle;
  }
  return WindowHandle{};
}

std::string SimulatedWindowSystem::QueryText(const std::string& text) const {
  // Fill the buffer as the platform does: at most count - 1 units, then a NUL.
  std::u16string buffer = Utf8ToUtf16(text);
  if (buffer.size() > static_cast<std::size_t>(kTextQueryCount - 1)) {
    buffer.resize(static_cast<std::size_t>(kTextQueryCount - 1));
  }
  return ReadTextBuffer(buffer);
}

void SimulatedWindowSystem::GetCursorPos(Point& point) {
  Record({Call::GetCursorPos, {}, {}, 0});
  if (cursorAvailable_) point = cursor_;
}

WindowHandle SimulatedWindowSystem::WindowFromPoint(Point point) {
  const WindowHandle hit = HitTest(WindowHandle{}, point);
  Record({Call::WindowFromPoint, hit, {}, 0});
  return hit;
}

WindowHandle SimulatedWindowSystem::GetParent(WindowHandle window) {
  const Window* w = Find(window);
  const WindowHandle parent = w == nullptr ? WindowHandle{} : w->state.parent;
  Record({Call::GetParent, window, {}, 0});
  return parent;
}

std::string SimulatedWindowSystem::GetWindowTextW(WindowHandle window) {
  const Window* w = Find(window);
  std::string text = w == nullptr ? std::string() : QueryText(w->state.text);
  Record({Call::GetWindowText, window, {}, 0});
  return text;
}

std::string SimulatedWindowSystem::GetClassNameW(WindowHandle window) {
  const Window* w = Find(window);
  std::string name = w == nullptr ? std::string() : QueryText(w->state.className);
  Record({Call::GetClassName, window, {}, 0});
  return name;
}

void SimulatedWindowSystem::GetWindowRect(WindowHandle window, Rect& rect) {
  if (const Window* w = Find(window)) rect = w->state.rect;
  Record({Call::GetWindowRect, window, {}, 0});
}

bool SimulatedWindowSystem::IsWindowVisible(WindowHandle window) {
  // Visible only when it and every window above it are shown.
  bool visible = Find(window) != nullptr;
  for (const Window* w = Find(window); w != nullptr && visible; w = Find(w->state.parent)) {
    visible = w->state.visible;
  }
  Record({Call::IsWindowVisible, window, {}, 0});
  return visible;
}

bool SimulatedWindowSystem::IsWindow(WindowHandle window) {
  const bool exists = Find(window) != nullptr;
  Record({Call::IsWindow, window, {}, 0});
  return exists;
}

void SimulatedWindowSystem::SetWindowPos(WindowHandle window, WindowHandle insertAfter, int, int,
                                         int, int, std::uint32_t flags) {
  if (Window* w = Find(window)) {
    if (insertAfter == kHwndTopmost) w->topmost = true;
    if (insertAfter == kHwndNoTopmost) w->topmost = false;
    w->zOrder = nextZ_++;
  }
  changes_.push_back({Call::SetWindowPos, window, insertAfter, flags});
  Record(changes_.back());
}

}  // namespace vantrel::window_system::simulated
