#include "windows_tree/desktop_windows.h"

#include <algorithm>
#include <mutex>
#include <thread>
#include <utility>

#include "common/decimal_text.h"

namespace vantrel::windows_tree {

using window_system::GetWindowCommand;
using window_system::kHwndMessage;
using window_system::kWsVisible;
using window_system::WindowLong;

DesktopReader::DesktopReader(window_system::WindowSystem& windows)
    : windows_(windows), topLevel_(windows.EnumWindows()) {}

DesktopReader::DesktopReader(window_system::WindowSystem& windows,
                             std::vector<WindowHandle> topLevel, bool messageOnly)
    : windows_(windows), topLevel_(std::move(topLevel)), messageOnly_(messageOnly) {}

bool DesktopReader::Read(int count) {
  for (int done = 0; done < count && stage_ != Stage::Done; ++done) {
    if (!levels_.empty()) {
      // The deepest level first: a window's children come before its next sibling.
      Level& level = levels_.back();
      const WindowHandle window = level.next;
      if (!window) {
        levels_.pop_back();
        continue;
      }
      // Taken before the window's own children are started on, which may move the level.
      level.next = windows_.GetWindow(window, GetWindowCommand::Next);
      ReadWindow(window, *level.siblings);
    } else if (stage_ == Stage::TopLevel) {
      if (nextTopLevel_ == topLevel_.size()) {
        stage_ = messageOnly_ ? Stage::MessageOnly : Stage::Done;
        continue;
      }
      ReadWindow(topLevel_[nextTopLevel_++], desktop_.topLevel);
    } else {
      const WindowHandle window = windows_.FindWindowExW(kHwndMessage, lastMessageOnly_, "");
      if (!window) {
        stage_ = Stage::Done;
        continue;
      }
      lastMessageOnly_ = window;
      ReadWindow(window, desktop_.messageOnly);
    }
  }
  return stage_ == Stage::Done;
}

bool DesktopReader::ReadWindow(WindowHandle window, std::vector<WindowEntry>& siblings) {
  WindowEntry entry{.handle = window};
  // Every window has a class name: none means the window has gone.
  entry.className = windows_.GetClassNameW(window);
  if (entry.className.empty()) return false;
  entry.title = windows_.GetWindowTextW(window);
  entry.hidden =
      (windows_.GetWindowLongPtrW(window, WindowLong::Style) & std::int64_t{kWsVisible}) == 0;
  entry.processId = windows_.GetWindowThreadProcessId(window).processId;
  entry.process = ProcessName(entry.processId);
  ++read_;
  siblings.push_back(std::move(entry));
  // The children are read before the next sibling, so the list they go into stays put.
  levels_.push_back(
      {&siblings.back().children, windows_.GetWindow(window, GetWindowCommand::Child)});
  return true;
}

// One query per process, however many windows it has.
std::string DesktopReader::ProcessName(std::uint32_t processId) {
  if (processId == 0) return {};
  const auto known = processNames_.find(processId);
  if (known != processNames_.end()) return known->second;
  const std::string path = windows_.QueryFullProcessImageNameW(processId).path;
  const std::size_t slash = path.find_last_of("\\/");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  processNames_.emplace(processId, name);
  return name;
}

DesktopWindows ReadDesktop(window_system::WindowSystem& windows) {
  DesktopReader reader(windows);
  while (!reader.Read(1000)) {
  }
  return reader.Windows();
}

struct BackgroundRead::Shared {
  std::mutex mutex;
  std::vector<DesktopWindows> parts;
  int pending = 0;
};

BackgroundRead::BackgroundRead(window_system::WindowSystem& windows, int threads)
    : shared_(std::make_shared<Shared>()) {
  const std::vector<WindowHandle> topLevel = windows.EnumWindows();
  const auto count = static_cast<std::size_t>(std::max(threads, 1));
  shared_->parts.resize(count);
  shared_->pending = static_cast<int>(count);
  for (std::size_t part = 0; part < count; ++part) {
    // Contiguous runs, so the parts put together keep the z-order.
    const auto begin =
        topLevel.begin() + static_cast<std::ptrdiff_t>(topLevel.size() * part / count);
    const auto end =
        topLevel.begin() + static_cast<std::ptrdiff_t>(topLevel.size() * (part + 1) / count);
    threads_.emplace_back([shared = shared_, &windows, part,
                           mine = std::vector<WindowHandle>(begin, end),
                           last = part + 1 == count]() mutable {
      DesktopReader reader(windows, std::move(mine), last);
      while (!reader.Read(1000)) {
      }
      const std::lock_guard lock(shared->mutex);
      shared->parts[part] = reader.Windows();
      --shared->pending;
    });
  }
}

BackgroundRead::~BackgroundRead() {
  for (std::thread& thread : threads_) thread.join();
}

std::optional<DesktopWindows> BackgroundRead::Take() {
  const std::lock_guard lock(shared_->mutex);
  if (shared_->pending > 0) return std::nullopt;
  DesktopWindows whole;
  for (DesktopWindows& part : shared_->parts) {
    std::move(part.topLevel.begin(), part.topLevel.end(), std::back_inserter(whole.topLevel));
    std::move(part.messageOnly.begin(), part.messageOnly.end(),
              std::back_inserter(whole.messageOnly));
  }
  return whole;
}

std::string ItemText(const WindowEntry& entry) {
  std::string text = DecimalText(std::int64_t{entry.handle.value});
  text += "  \"" + entry.title + "\"  " + entry.className + "  [";
  text +=
      entry.process.empty() ? "PID " + DecimalText(std::int64_t{entry.processId}) : entry.process;
  text += "]";
  if (entry.hidden) text += "  hidden";
  return text;
}

namespace {

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool Contains(std::string_view text, std::string_view part) {
  return std::search(text.begin(), text.end(), part.begin(), part.end(),
                     [](char a, char b) { return Lower(a) == Lower(b); }) != text.end();
}

void AppendToolkitItems(const std::vector<WindowEntry>& windows,
                        std::vector<toolkit::TreeItem>& items) {
  for (const WindowEntry& entry : windows) {
    toolkit::TreeItem item{.key = entry.handle.value, .text = ItemText(entry)};
    AppendToolkitItems(entry.children, item.children);
    items.push_back(std::move(item));
  }
}

bool HoldsIn(const std::vector<WindowEntry>& windows, WindowHandle window) {
  return std::any_of(windows.begin(), windows.end(), [window](const WindowEntry& entry) {
    return entry.handle == window || HoldsIn(entry.children, window);
  });
}

std::size_t CountIn(const std::vector<WindowEntry>& windows) {
  std::size_t count = windows.size();
  for (const WindowEntry& entry : windows) count += CountIn(entry.children);
  return count;
}

}  // namespace

std::size_t CountWindows(const DesktopWindows& desktop) {
  return CountIn(desktop.topLevel) + CountIn(desktop.messageOnly);
}

bool Holds(const DesktopWindows& desktop, WindowHandle window) {
  return HoldsIn(desktop.topLevel, window) || HoldsIn(desktop.messageOnly, window);
}

bool Matches(const WindowEntry& entry, std::string_view text) {
  return Contains(entry.title, text) || Contains(entry.className, text) ||
         Contains(entry.process, text) ||
         Contains(DecimalText(std::int64_t{entry.handle.value}), text);
}

std::vector<WindowEntry> Filtered(const std::vector<WindowEntry>& windows, std::string_view text) {
  std::vector<WindowEntry> kept;
  for (const WindowEntry& entry : windows) {
    std::vector<WindowEntry> children = Filtered(entry.children, text);
    if (children.empty() && !Matches(entry, text)) continue;
    kept.push_back(WindowEntry{.handle = entry.handle,
                               .title = entry.title,
                               .className = entry.className,
                               .process = entry.process,
                               .processId = entry.processId,
                               .hidden = entry.hidden,
                               .children = std::move(children)});
  }
  return kept;
}

std::vector<toolkit::TreeItem> TreeItems(const DesktopWindows& desktop, std::string_view filter) {
  std::vector<toolkit::TreeItem> items;
  AppendToolkitItems(filter.empty() ? desktop.topLevel : Filtered(desktop.topLevel, filter), items);
  const std::vector<WindowEntry> messageOnly =
      filter.empty() ? desktop.messageOnly : Filtered(desktop.messageOnly, filter);
  if (!messageOnly.empty()) {
    toolkit::TreeItem root{.key = kMessageOnlyKey, .text = kMessageOnlyCaption};
    AppendToolkitItems(messageOnly, root.children);
    items.push_back(std::move(root));
  }
  return items;
}

}  // namespace vantrel::windows_tree
