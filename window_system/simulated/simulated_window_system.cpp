/*
 * Holds a tree of windows in a map keyed by handle value and answers the window queries from it. A
 * window names its parent by handle, and sibling order is worked out from the topmost flag and
 * zOrder each time a walk needs it. Queries on a window settle their answer first and call Record
 * last, because Record runs afterCall, which may change or destroy the very window asked about.
 * Walks up and down the tree end only while it has no cycle, so a test that changes state.parent
 * through Find must not create one.
 */
#include "window_system/simulated/simulated_window_system.h"

#include <algorithm>
#include <stdexcept>

#include "common/utf.h"
#include "window_system/text_buffer.h"

namespace vantrel::window_system::simulated {

SimulatedWindowSystem::SimulatedWindowSystem(std::int32_t firstHandle) : nextHandle_(firstHandle) {}

// Zero means no window and is skipped, as are values already taken through CreateWithHandle.
// Starting at 5 with 5 taken, this hands out 6 and leaves nextHandle_ at 7. The value is used up
// even when CreateWithHandle then throws over the parent.
WindowHandle SimulatedWindowSystem::Create(const WindowState& state) {
  while (windows_.contains(nextHandle_) || nextHandle_ == 0) ++nextHandle_;
  return CreateWithHandle(WindowHandle{nextHandle_++}, state);
}

WindowHandle SimulatedWindowSystem::CreateWithHandle(WindowHandle handle,
                                                     const WindowState& state) {
  if (!handle || windows_.contains(handle.value)) {
    throw std::invalid_argument("window handle taken or zero");
  }
  // kHwndMessage passes without a lookup because message-only windows hang under a value that
  // needs no record here. The owner is not checked at all.
  if (state.parent && state.parent != kHwndMessage && !windows_.contains(state.parent.value)) {
    throw std::invalid_argument("parent does not exist");
  }
  // The topmost bit in state.exStyle counts only at this moment; from then on the topmost flag
  // decides, and ExStyleOf builds the bit from it.
  windows_[handle.value] = Window{handle, state, (state.exStyle & kWsExTopmost) != 0, nextZ_++};
  return handle;
}

// Nothing is logged, and windows that merely have this one as owner stay. Zero is the parent value
// of top-level windows, so passing it removes those and their subtrees.
void SimulatedWindowSystem::Destroy(WindowHandle window) {
  // The handles are gathered first because each recursive call erases from windows_, which could
  // invalidate the iterator of a loop still running over it.
  std::vector<WindowHandle> children;
  for (const auto& [value, w] : windows_) {
    if (w.state.parent == window) children.push_back(w.handle);
  }
  for (WindowHandle child : children) Destroy(child);
  windows_.erase(window.value);
}

// Map nodes do not move, so the pointer survives the creation and removal of other windows and
// dies only with its own.
SimulatedWindowSystem::Window* SimulatedWindowSystem::Find(WindowHandle window) {
  auto it = windows_.find(window.value);
  return it == windows_.end() ? nullptr : &it->second;
}

std::size_t SimulatedWindowSystem::Count(Call call) const {
  return static_cast<std::size_t>(std::count_if(
      log_.begin(), log_.end(), [call](const CallRecord& r) { return r.call == call; }));
}

// The record is in the log before the hook runs, so the hook already sees this call counted.
// Queries the hook makes are logged too and run the hook again.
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
  // The topmost band comes first whatever the numbers: a topmost window with zOrder 2 sorts ahead
  // of an ordinary one with 9. Within a band the higher zOrder leads.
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
    // Skipping a window skips its whole subtree, so a child of a hidden window, or one reaching
    // outside its parent's rect, cannot be hit there.
    if (!w->state.visible || !w->state.rect.Contains(point)) continue;
    const WindowHandle deeper = HitTest(w->handle, point);
    // The first match settles the search: siblings lying below it are not tried, even when none of
    // its children contains the point.
    return deeper ? deeper : w->handle;
  }
  return WindowHandle{};
}

std::string SimulatedWindowSystem::QueryText(const std::string& text) const {
  // Fill the buffer as the platform does: at most count - 1 units, then a NUL.
  std::u16string buffer = Utf8ToUtf16(text);
  // The limit counts UTF-16 units, not characters. Were kTextQueryCount 5, "abcdef" would come
  // back as "abcd", and a surrogate pair across the cut would lose its second half.
  if (buffer.size() > static_cast<std::size_t>(kTextQueryCount - 1)) {
    buffer.resize(static_cast<std::size_t>(kTextQueryCount - 1));
  }
  return ReadTextBuffer(buffer);
}

// Unlike the window queries, this one records first, so a hook that moves the cursor or makes it
// unavailable affects the answer of this same call. Without a cursor, point keeps the caller's
// value.
void SimulatedWindowSystem::GetCursorPos(Point& point) {
  Record({Call::GetCursorPos, {}, {}, 0});
  if (cursorAvailable_) point = cursor_;
}

WindowHandle SimulatedWindowSystem::WindowFromPoint(Point point) {
  // The search starts at the zero parent, so message-only windows are never hit.
  const WindowHandle hit = HitTest(WindowHandle{}, point);
  Record({Call::WindowFromPoint, hit, {}, 0});
  return hit;
}

WindowHandle SimulatedWindowSystem::GetParent(WindowHandle window) {
  const Window* w = Find(window);
  WindowHandle parent = w == nullptr ? WindowHandle{} : w->state.parent;
  // A top-level popup answers with its owner, as user32 does.
  if (w != nullptr && !parent && (w->state.style & kWsPopup) != 0) parent = w->state.owner;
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
  // For a window that is gone, rect keeps what the caller put in it.
  if (const Window* w = Find(window)) rect = w->state.rect;
  Record({Call::GetWindowRect, window, {}, 0});
}

bool SimulatedWindowSystem::IsWindowVisible(WindowHandle window) {
  // Visible only when it and every window above it are shown.
  bool visible = Find(window) != nullptr;
  // The walk stops at the first hidden window, or when Find returns null above the top level. A
  // visible button in a hidden dialog therefore gives false.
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

// Position and size are neither applied nor recorded, and flags are only recorded. Any call on an
// existing window brings it to the front of its band; the two special insertAfter values also
// switch the band.
void SimulatedWindowSystem::SetWindowPos(WindowHandle window, WindowHandle insertAfter, int, int,
                                         int, int, std::uint32_t flags) {
  if (Window* w = Find(window)) {
    if (insertAfter == kHwndTopmost) w->topmost = true;
    if (insertAfter == kHwndNoTopmost) w->topmost = false;
    w->zOrder = nextZ_++;
  }
  // The change is noted even when the window does not exist, and before Record, so the hook finds
  // it in Changes.
  changes_.push_back({Call::SetWindowPos, window, insertAfter, flags});
  Record(changes_.back());
}

// state.visible overrides whatever WS_VISIBLE bit the test put in style, so the two cannot
// disagree in an answer.
std::uint32_t SimulatedWindowSystem::StyleOf(const Window& w) const {
  return (w.state.style & ~kWsVisible) | (w.state.visible ? kWsVisible : 0);
}

std::uint32_t SimulatedWindowSystem::ExStyleOf(const Window& w) const {
  return (w.state.exStyle & ~kWsExTopmost) | (w.topmost ? kWsExTopmost : 0);
}

// The stored text is returned with no length limit and no stop at a NUL, unlike GetWindowTextW,
// which goes through QueryText.
std::string SimulatedWindowSystem::GetWindowTextWhole(WindowHandle window) {
  const Window* w = Find(window);
  std::string text = w == nullptr ? std::string() : w->state.text;
  Record({Call::GetWindowTextWhole, window, {}, 0});
  return text;
}

std::string SimulatedWindowSystem::GetClassNameWhole(WindowHandle window) {
  const Window* w = Find(window);
  std::string name = w == nullptr ? std::string() : w->state.className;
  Record({Call::GetClassNameWhole, window, {}, 0});
  return name;
}

ThreadProcessId SimulatedWindowSystem::GetWindowThreadProcessId(WindowHandle window) {
  const Window* w = Find(window);
  const ThreadProcessId ids = w == nullptr ? ThreadProcessId{} : w->state.threadProcess;
  Record({Call::GetWindowThreadProcessId, window, {}, 0});
  return ids;
}

std::int64_t SimulatedWindowSystem::GetWindowLongPtrW(WindowHandle window, WindowLong index) {
  // Zero stands for a missing window as well as for a value that really is zero.
  std::int64_t value = 0;
  if (const Window* w = Find(window)) {
    switch (index) {
      case WindowLong::Style:
        value = StyleOf(*w);
        break;
      case WindowLong::ExStyle:
        value = ExStyleOf(*w);
        break;
      case WindowLong::Id:
        value = w->state.id;
        break;
    }
  }
  Record({Call::GetWindowLongPtr, window, {}, 0});
  return value;
}

WindowHandle SimulatedWindowSystem::GetWindow(WindowHandle window, GetWindowCommand command) {
  WindowHandle answer{};
  if (const Window* w = Find(window)) {
    switch (command) {
      case GetWindowCommand::Owner:
        answer = w->state.owner;
        break;
      case GetWindowCommand::Child: {
        const auto children = ChildrenInZOrder(window);
        if (!children.empty()) answer = children.front()->handle;
        break;
      }
      case GetWindowCommand::Next: {
        const auto siblings = ChildrenInZOrder(w->state.parent);
        // This compares addresses, which works because both Find and ChildrenInZOrder point into
        // windows_. The last sibling has no next, and the answer stays zero.
        const auto it = std::find(siblings.begin(), siblings.end(), w);
        if (it != siblings.end() && it + 1 != siblings.end()) answer = (*(it + 1))->handle;
        break;
      }
    }
  }
  Record({Call::GetWindow, window, {}, 0});
  return answer;
}

// The flags are ignored and the topmost ancestor is returned, which is the window itself when its
// parent has no record.
WindowHandle SimulatedWindowSystem::GetAncestor(WindowHandle window, AncestorFlags) {
  WindowHandle root{};
  for (const Window* w = Find(window); w != nullptr; w = Find(w->state.parent)) root = w->handle;
  Record({Call::GetAncestor, window, {}, 0});
  return root;
}

// Each child is followed at once by its own subtree. If A1 lies above A2 and holds X, the order is
// A1, X, A2.
void SimulatedWindowSystem::AppendDescendants(WindowHandle parent,
                                              std::vector<WindowHandle>& out) const {
  for (const Window* child : ChildrenInZOrder(parent)) {
    out.push_back(child->handle);
    AppendDescendants(child->handle, out);
  }
}

std::vector<WindowHandle> SimulatedWindowSystem::EnumChildWindows(WindowHandle parent) {
  std::vector<WindowHandle> children;
  if (parent && Find(parent) != nullptr) AppendDescendants(parent, children);
  Record({Call::EnumChildWindows, parent, {}, 0});
  return children;
}

std::vector<WindowHandle> SimulatedWindowSystem::EnumWindows() {
  std::vector<WindowHandle> windows;
  // Message-only windows are left out because their parent is kHwndMessage, not zero.
  for (const Window* w : ChildrenInZOrder(WindowHandle{})) windows.push_back(w->handle);
  Record({Call::EnumWindows, {}, {}, 0});
  return windows;
}

void SimulatedWindowSystem::GetClientRect(WindowHandle window, Rect& rect) {
  if (const Window* w = Find(window)) rect = w->state.clientRect;
  Record({Call::GetClientRect, window, {}, 0});
}

// Minimised, maximised and disabled have no fields of their own; a test sets them through the bits
// in state.style.
bool SimulatedWindowSystem::IsIconic(WindowHandle window) {
  const Window* w = Find(window);
  const bool iconic = w != nullptr && (StyleOf(*w) & kWsMinimize) != 0;
  Record({Call::IsIconic, window, {}, 0});
  return iconic;
}

bool SimulatedWindowSystem::IsZoomed(WindowHandle window) {
  const Window* w = Find(window);
  const bool zoomed = w != nullptr && (StyleOf(*w) & kWsMaximize) != 0;
  Record({Call::IsZoomed, window, {}, 0});
  return zoomed;
}

bool SimulatedWindowSystem::IsWindowEnabled(WindowHandle window) {
  const Window* w = Find(window);
  const bool enabled = w != nullptr && (StyleOf(*w) & kWsDisabled) == 0;
  Record({Call::IsWindowEnabled, window, {}, 0});
  return enabled;
}

bool SimulatedWindowSystem::IsWindowUnicode(WindowHandle window) {
  const Window* w = Find(window);
  const bool unicode = w != nullptr && w->state.unicode;
  Record({Call::IsWindowUnicode, window, {}, 0});
  return unicode;
}

std::optional<std::uint32_t> SimulatedWindowSystem::DwmGetWindowAttribute(WindowHandle window,
                                                                          DwmAttribute) {
  std::optional<std::uint32_t> cloaked;
  // A window that is gone and one whose cloaking is unknown both give an empty answer; otherwise
  // it is 1 or 0.
  if (const Window* w = Find(window); w != nullptr && w->state.cloaked.has_value()) {
    cloaked = *w->state.cloaked ? 1u : 0u;
  }
  Record({Call::DwmGetWindowAttribute, window, {}, 0});
  return cloaked;
}

std::uint32_t SimulatedWindowSystem::GetDpiForWindow(WindowHandle window) {
  const Window* w = Find(window);
  const std::uint32_t dpi = w == nullptr ? 0 : w->state.dpi;
  Record({Call::GetDpiForWindow, window, {}, 0});
  return dpi;
}

DpiAwareness SimulatedWindowSystem::GetWindowDpiAwarenessContext(WindowHandle window) {
  const Window* w = Find(window);
  const DpiAwareness awareness = w == nullptr ? DpiAwareness::Unknown : w->state.awareness;
  Record({Call::GetWindowDpiAwarenessContext, window, {}, 0});
  return awareness;
}

ProcessImage SimulatedWindowSystem::QueryFullProcessImageNameW(std::uint32_t processId) {
  const auto it = processes_.find(processId);
  // ERROR_INVALID_PARAMETER is what OpenProcess gives for an ID no process has.
  ProcessImage image =
      it != processes_.end() ? it->second : ProcessImage{{}, ProcessQueryFailure::NoProcess, 87};
  Record({Call::QueryFullProcessImageName, {}, {}, 0, processId});
  return image;
}

WindowHandle SimulatedWindowSystem::FindWindowExW(WindowHandle parent, WindowHandle childAfter,
                                                  std::string_view className) {
  // Class names compare without regard to case, as the window manager compares them.
  const auto sameName = [className](const std::string& name) {
    // An empty name matches every class. Otherwise only the letters A to Z are folded, and names
    // of different length never match.
    return className.empty() ||
           std::equal(name.begin(), name.end(), className.begin(), className.end(),
                      [](char a, char b) {
                        const auto lower = [](char c) {
                          return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
                        };
                        return lower(a) == lower(b);
                      });
  };
  WindowHandle found{};
  bool past = !childAfter;
  // Zero and kHwndMessage are valid parents without a record, so only other values need a lookup.
  if (!parent || parent == kHwndMessage || Find(parent) != nullptr) {
    for (const Window* child : ChildrenInZOrder(parent)) {
      if (past && sameName(child->state.className)) {
        found = child->handle;
        break;
      }
      // The flag is set after the test above, so childAfter itself is never the answer. With
      // children A, B, C and childAfter B, only C is tried. A childAfter that is not among the
      // children finds nothing.
      if (child->handle == childAfter) past = true;
    }
  }
  Record({Call::FindWindowEx, parent, {}, 0});
  return found;
}

std::optional<std::uint32_t> SimulatedWindowSystem::GetPixel(Point point) {
  const auto it = pixels_.find({point.x, point.y});
  Record({Call::GetPixel, {}, {}, 0});
  // The colour is read after Record, so a hook that repaints an already set point is seen here,
  // while a point the hook sets for the first time still reads as empty.
  return it == pixels_.end() ? std::nullopt : std::optional<std::uint32_t>(it->second);
}

}  // namespace vantrel::window_system::simulated
