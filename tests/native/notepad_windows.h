// The simulated windows the Properties lines and the command line are tested over: a
// notepad-like window with its controls, and a second top-level window.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "window_system/simulated/simulated_window_system.h"

namespace vantrel::testing {

using window_system::DpiAwareness;
using window_system::ProcessQueryFailure;
using window_system::simulated::SimulatedWindowSystem;

inline constexpr std::uint32_t kNotepadProcess = 4242;
inline constexpr std::uint32_t kLockedProcess = 4;
inline constexpr WindowHandle kOther{0x20000};

// A notepad-like window with an edit control, a toolbar holding two more edits, and a
// status bar, in a process whose image the system reads; and a second top-level window
// with an edit of its own, whose place must not count in the first window's.
struct Notepad {
  Notepad() {
    windows.SetProcess(kNotepadProcess, {"C:\\Windows\\System32\\notepad.exe"});
    windows.SetProcess(kLockedProcess, {{}, ProcessQueryFailure::AccessDenied, 5});
    other = windows.CreateWithHandle(kOther, {.className = "Edit", .style = 0x10CF0000});
    windows.Create({.className = "Edit", .parent = other, .style = 0x50000000});
    main = windows.CreateWithHandle(WindowHandle{0x10068},
                                    {.text = "Untitled - Notepad",
                                     .className = "Notepad",
                                     .rect = {10, 20, 650, 500},
                                     .style = 0x14CF0000,
                                     .exStyle = 0x00000100,
                                     .id = 0x2A0B,
                                     .threadProcess = {5678, kNotepadProcess},
                                     .clientRect = {18, 51, 642, 492},
                                     .dpi = 120,
                                     .awareness = DpiAwareness::PerMonitorAwareV2});
    // Created bottom first: in the simulation each new sibling lies on top, and
    // EnumChildWindows goes from the top down.
    status = Child("msctls_statusbar32", 3);
    toolbar = Child("ToolbarWindow32", 2);
    nested1 = Child("Edit", 21, toolbar);
    nested2 = Child("Edit", 22, toolbar);
    edit = Child("Edit", 15);
  }

  WindowHandle Child(const std::string& className, std::int64_t id,
                     std::optional<WindowHandle> parent = std::nullopt) {
    return windows.Create({.className = className,
                           .rect = {12, 53, 640, 470},
                           .parent = parent.value_or(main),
                           .style = 0x50010000,
                           .id = id,
                           .threadProcess = {5678, kNotepadProcess}});
  }

  SimulatedWindowSystem::WindowState& State(WindowHandle window) {
    return windows.Find(window)->state;
  }

  SimulatedWindowSystem windows;
  WindowHandle other, main, status, toolbar, nested1, nested2, edit;
};

}  // namespace vantrel::testing
