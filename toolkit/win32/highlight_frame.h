// The frame that Highlight flashes along the edges of a screen rectangle: a topmost window
// of the program's own, shaped to a ring, that shows and hides three times in a second and
// then destroys itself. The mouse passes through it, to the windows under it and to the
// program's own hit tests alike, and it is never activated.
#pragma once

#include <windows.h>

#include <optional>

#include "toolkit/win32/dpi.h"
#include "toolkit/win32/win32_resources.h"
#include "toolkit/win32/window_procedure.h"

namespace vantrel::toolkit::win32 {

inline constexpr const wchar_t* kHighlightWindowClass = L"VantrelHighlight";

// The part of rect on the screen (all monitors together); empty when none of it is.
std::optional<RECT> OnScreen(const RECT& rect);

class HighlightFrame : private WindowProcedure<HighlightFrame> {
 public:
  // Shows the frame over place, a rectangle on the screen, at once. The window class
  // kHighlightWindowClass must be registered with Procedure. Shows nothing when the window
  // cannot be made.
  HighlightFrame(HINSTANCE instance, const RECT& place, const DpiApi& dpi);
  // Takes the frame away, flashing or not.
  ~HighlightFrame();
  HighlightFrame(const HighlightFrame&) = delete;
  HighlightFrame& operator=(const HighlightFrame&) = delete;

  // Null once the flashing is over.
  HWND Handle() const { return Window(); }

  using WindowProcedure::Procedure;

 private:
  friend WindowProcedure;

  std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void OnTimer();
  void OnPaint() const;
  // Cuts the window to a ring of the frame's width along its edges.
  void ShapeAsFrame(UINT dpi) const;

  UniqueBrush brush_;
  int phase_ = 0;
  // Declared after what the window's messages use, so it goes first; the timer before it.
  UniqueWindow window_;
  std::optional<WindowTimer> timer_;
};

}  // namespace vantrel::toolkit::win32
