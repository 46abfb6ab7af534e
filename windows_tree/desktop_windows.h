// The desktop's windows as a tree, read through the window system's queries that send no
// window a message, so that a hung program holds nothing up: the top-level windows from
// the top of the z-order down, each with its children as GetWindow(Child, then Next)
// gives them, and the message-only windows, as FindWindowExW lists them, with theirs.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "common/types.h"
#include "toolkit/control.h"
#include "window_system/window_system.h"

namespace vantrel::windows_tree {

struct WindowEntry {
  WindowHandle handle;
  std::string title{};
  std::string className{};
  // The process's image name ("notepad.exe"); empty where the image cannot be read.
  std::string process{};
  std::uint32_t processId = 0;
  bool hidden = false;  // no WS_VISIBLE of its own
  std::vector<WindowEntry> children{};
};

struct DesktopWindows {
  std::vector<WindowEntry> topLevel;
  std::vector<WindowEntry> messageOnly;
};

// Reads the desktop a slice at a time, so that a form can read many windows between two
// ticks of the inspector without holding either up. A window gone between being listed and
// being read is left out, with what lay below it.
class DesktopReader {
 public:
  explicit DesktopReader(window_system::WindowSystem& windows);
  // Only these top-level windows, and the message-only windows or not.
  DesktopReader(window_system::WindowSystem& windows, std::vector<WindowHandle> topLevel,
                bool messageOnly);

  // Reads up to count more windows; returns true once every window is read.
  bool Read(int count);
  bool Done() const { return stage_ == Stage::Done; }
  // The windows read so far.
  const DesktopWindows& Windows() const { return desktop_; }
  int WindowsRead() const { return read_; }

 private:
  enum class Stage { TopLevel, MessageOnly, Done };
  // One level being walked: where its windows go, and the last window read of it.
  struct Level {
    std::vector<WindowEntry>* siblings;
    WindowHandle next;
  };

  // Reads window into siblings and starts on its children; false when it is gone.
  bool ReadWindow(WindowHandle window, std::vector<WindowEntry>& siblings);
  std::string ProcessName(std::uint32_t processId);

  window_system::WindowSystem& windows_;
  DesktopWindows desktop_;
  Stage stage_ = Stage::TopLevel;
  std::vector<WindowHandle> topLevel_;
  std::size_t nextTopLevel_ = 0;
  bool messageOnly_ = true;
  WindowHandle lastMessageOnly_;
  std::vector<Level> levels_;
  std::map<std::uint32_t, std::string> processNames_;
  int read_ = 0;
};

// All of it at once.
DesktopWindows ReadDesktop(window_system::WindowSystem& windows);

// Reads the desktop on threads of its own, for a window system that answers from any
// thread: each round trip to the window manager waits, and several wait at once. The
// top-level windows are shared out among the threads in order. The threads end by
// themselves, also after the object has gone; windows must outlive them.
class BackgroundRead {
 public:
  BackgroundRead(window_system::WindowSystem& windows, int threads);
  // Waits for the threads: they use the window system, which may go right after. They make
  // only queries that send no message, so no other program can hold them up.
  ~BackgroundRead();
  BackgroundRead(const BackgroundRead&) = delete;
  BackgroundRead& operator=(const BackgroundRead&) = delete;
  // The windows once all are read, as ReadDesktop gives them; empty until then.
  std::optional<DesktopWindows> Take();

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
  std::vector<std::thread> threads_;
};

// How many windows were read.
std::size_t CountWindows(const DesktopWindows& desktop);

// Whether the window is among those read.
bool Holds(const DesktopWindows& desktop, WindowHandle window);

// The item's text: handle  "title"  class  [process.exe], and "hidden" after a hidden
// window. A process whose image cannot be read shows its ID.
std::string ItemText(const WindowEntry& entry);

// Whether the window's title, class, process name or handle (in decimal) contains text,
// without regard to case (of the ASCII letters); an empty text matches every window.
bool Matches(const WindowEntry& entry, std::string_view text);
// The windows that match, each with its ancestors, and nothing else.
std::vector<WindowEntry> Filtered(const std::vector<WindowEntry>& windows, std::string_view text);

// The tree control's items: the top-level windows, then one item holding the message-only
// windows (when there are any), keyed kMessageOnlyKey.
inline constexpr std::int64_t kMessageOnlyKey = window_system::kHwndMessage.value;
inline constexpr const char* kMessageOnlyCaption = "Message-only windows";
std::vector<toolkit::TreeItem> TreeItems(const DesktopWindows& desktop, std::string_view filter);

}  // namespace vantrel::windows_tree
