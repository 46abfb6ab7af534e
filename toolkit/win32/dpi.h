// Twips, points and pixels at a window's DPI. The per-monitor DPI calls exist only on
// newer systems, so they are looked up at run time; without them every window has the
// screen's DPI.
#pragma once

#include <windows.h>

#include <optional>

#include "toolkit/control.h"

namespace vantrel::toolkit::win32 {

inline constexpr int kTwipsPerInch = 1440;
inline constexpr int kPointsPerInch = 72;

inline int TwipsToPixels(int twips, UINT dpi) {
  return MulDiv(twips, static_cast<int>(dpi), kTwipsPerInch);
}

// Each edge and extent is converted on its own, as the design gives them.
inline RECT TwipsToPixels(const TwipsRect& box, UINT dpi) {
  const int left = TwipsToPixels(box.left, dpi);
  const int top = TwipsToPixels(box.top, dpi);
  return RECT{left, top, left + TwipsToPixels(box.width, dpi),
              top + TwipsToPixels(box.height, dpi)};
}

// The LOGFONT height for a size in points: negative, so it is the character height
// without internal leading; 8.25 points at 96 dpi are -11.
int FontHeight(double points, UINT dpi);

// The lowest and highest DPI a WM_DPICHANGED may carry to be taken: from half to ten
// times the classic 96.
inline constexpr UINT kLowestDpi = 48;
inline constexpr UINT kHighestDpi = 960;

struct DpiChange {
  UINT dpi;
  RECT suggested;  // the window rectangle the system proposes at the new DPI
};

// What a WM_DPICHANGED says, when it is one that could have come from the system. Any
// program can send or post it, with any numbers and any pointer: so the DPI must lie in
// range, the same on both axes; the rectangle pointer must lead to readable memory of this
// process (it is never checked by touching it), and the rectangle must lie at least partly
// on a monitor. Anything else is empty, and the message gets the default handling only.
std::optional<DpiChange> SaneDpiChange(WPARAM wParam, LPARAM lParam);

class DpiApi {
 public:
  // Looks the calls up in user32.
  DpiApi();

  // Asks for per-monitor (v2) awareness where the system has it; the manifest normally
  // did already, and a refusal changes nothing.
  void BecomePerMonitorAware() const;
  UINT ForWindow(HWND window) const;
  // The window rectangle that gives client its place and size at dpi.
  RECT OuterRect(const RECT& client, DWORD style, DWORD exStyle, UINT dpi) const;

 private:
  using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
  using AdjustWindowRectExForDpiFn = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
  using SetProcessDpiAwarenessContextFn = BOOL(WINAPI*)(DPI_AWARENESS_CONTEXT);

  GetDpiForWindowFn getDpiForWindow_ = nullptr;
  AdjustWindowRectExForDpiFn adjustWindowRectExForDpi_ = nullptr;
  SetProcessDpiAwarenessContextFn setProcessDpiAwarenessContext_ = nullptr;
};

}  // namespace vantrel::toolkit::win32
