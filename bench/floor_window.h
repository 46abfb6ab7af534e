// The floor: the least that a correct program with real label windows can do to show what
// the inspector shows. The benchmark weighs vantrel.exe against it; no user runs it.
//
// It has the inspector's 44 transparent Static labels at the inspector's boxes (read from
// the inspector's own layout table), in the inspector's font, in a window of the
// inspector's styles, size and place. Every 50 ms it asks the window manager what one tick
// of the inspector asks (GetCursorPos, WindowFromPoint) and, when the window under the
// cursor changed or the inspector's forced refresh is due, what the inspector's report of
// the main section asks, in the same order. It rewrites only the labels whose text changed,
// and each changed label is drawn exactly once: the form's background is put over the
// label's box and the static then draws its new text, back to back in the same call, so
// the old text is gone and nothing flickers. No paint message is involved, and labels that
// did not change are not touched. (Holding the static's own drawing back and letting a
// paint of the form's box and then of the label do both costs about three times as much
// under Wine.)
//
// Deliberately absent: the check boxes, section headers and rules (never redrawn by a
// report of the main section), the popup menu, parent levels and DPI changes.
#pragma once

#include <windows.h>

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "inspector/frm_main_layout.h"
#include "toolkit/win32/win32_resources.h"

namespace vantrel::bench {

inline constexpr std::wstring_view kFloorWindowClass = L"VantrelFloor";
inline constexpr auto kFloorLabels = static_cast<std::size_t>(inspector::kLabel1Count);

class FloorWindow {
 public:
  // Makes the window, hidden, with its labels; throws std::system_error when it cannot.
  explicit FloorWindow(HINSTANCE instance);
  ~FloorWindow();
  FloorWindow(const FloorWindow&) = delete;
  FloorWindow& operator=(const FloorWindow&) = delete;

  void Show() const;
  // Null once the window is destroyed.
  HWND Handle() const { return window_.get(); }
  HWND Label(std::size_t index) const { return labels_[index]; }
  // The label's box in the form's client area, in pixels.
  const RECT& Box(std::size_t index) const { return boxes_[index]; }

  // One tick of the tracking timer.
  void Tick();
  // Shows text in a label, unless it shows that already.
  void Write(std::size_t index, std::wstring_view text);
  // How often a label has drawn itself: each drawing asks the form for its colours once.
  int Paints(std::size_t index) const { return paints_[index]; }

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void CreateLabels(HINSTANCE instance);
  void Report(HWND window);

  toolkit::win32::WindowClass class_;
  toolkit::win32::UniqueFont font_;  // outlives the labels that use it
  toolkit::win32::UniqueWindow window_;
  UINT dpi_ = USER_DEFAULT_SCREEN_DPI;
  std::array<HWND, kFloorLabels> labels_{};  // children: they go with the window
  std::array<RECT, kFloorLabels> boxes_{};
  std::array<std::wstring, kFloorLabels> texts_{};
  std::array<int, kFloorLabels> paints_{};
  HWND shown_ = nullptr;
  int counter_ = 0;
};

// Runs the floor program: its window and message loop until the window is closed or gets
// the inspector's exit command. Returns the exit code.
int RunFloor(HINSTANCE instance);

}  // namespace vantrel::bench
