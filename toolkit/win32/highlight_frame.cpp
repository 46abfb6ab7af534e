#include "toolkit/win32/highlight_frame.h"

#include <algorithm>

namespace vantrel::toolkit::win32 {
namespace {

// Shown, hidden, shown, hidden, shown, hidden: three flashes in a second.
constexpr int kPhases = 6;
constexpr UINT kPhaseMs = 1000 / kPhases;
constexpr UINT_PTR kFlashTimer = 1;
// The frame's width at 96 dpi; it grows with the monitor's scale.
constexpr int kFrameWidth = 3;
// A colour that stands out on most windows, the usual one for such frames.
constexpr COLORREF kFrameColour = RGB(255, 0, 0);

// Never activated, never in the taskbar or Alt+Tab, and skipped by the system's hit tests
// (layered and transparent together), on top of every other window.
constexpr DWORD kFrameExStyle =
    WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE | WS_EX_TOPMOST;
// Disabled, so that nothing of the user's input can ever reach it.
constexpr DWORD kFrameStyle = WS_POPUP | WS_DISABLED;

void ShowOnTop(HWND window) {
  SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

}  // namespace

std::optional<RECT> OnScreen(const RECT& rect) {
  const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
  const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
  const RECT screen{left, top, left + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                    top + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
  RECT shown{};
  if (IntersectRect(&shown, &rect, &screen) == FALSE) return std::nullopt;
  return shown;
}

HighlightFrame::HighlightFrame(HINSTANCE instance, const RECT& place, const DpiApi& dpi)
    : brush_(CreateSolidBrush(kFrameColour)) {
  const HWND created = CreateWindowExW(kFrameExStyle, kHighlightWindowClass, L"", kFrameStyle,
                                       place.left, place.top, place.right - place.left,
                                       place.bottom - place.top, nullptr, nullptr, instance, this);
  if (created == nullptr) return;
  window_.reset(created);
  // Opaque: the ring's shape alone leaves the inside clear.
  SetLayeredWindowAttributes(Window(), 0, 255, LWA_ALPHA);
  ShapeAsFrame(dpi.ForWindow(Window()));
  ShowOnTop(Window());
  timer_.emplace(Window(), kFlashTimer, kPhaseMs);
}

HighlightFrame::~HighlightFrame() {
  // The window's last messages must not reach a half-destroyed object.
  Detach();
}

void HighlightFrame::ShapeAsFrame(UINT dpi) const {
  RECT client{};
  GetClientRect(Window(), &client);
  const int width = std::max(1, MulDiv(kFrameWidth, static_cast<int>(dpi), 96));
  UniqueRegion ring(CreateRectRgn(0, 0, client.right, client.bottom));
  const UniqueRegion inside(
      CreateRectRgn(width, width, client.right - width, client.bottom - width));
  if (!ring || !inside) return;
  // A rectangle too small for a hole stays whole.
  if (client.right > 2 * width && client.bottom > 2 * width) {
    CombineRgn(ring.get(), ring.get(), inside.get(), RGN_DIFF);
  }
  // The system owns the region once the window has it.
  if (SetWindowRgn(Window(), ring.get(), FALSE) != 0) static_cast<void>(ring.release());
}

std::optional<LRESULT> HighlightFrame::OnMessage(UINT message, WPARAM wParam, LPARAM /*lParam*/) {
  switch (message) {
    case WM_NCHITTEST:
      // The program's own WindowFromPoint asks windows of its thread; this one is not there.
      return HTTRANSPARENT;
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    case WM_ERASEBKGND:
      return 1;  // painted whole in WM_PAINT
    case WM_PAINT:
      OnPaint();
      return 0;
    case WM_TIMER:
      if (wParam != kFlashTimer) return std::nullopt;
      OnTimer();
      return 0;
    default:
      return std::nullopt;
  }
}

void HighlightFrame::OnPaint() const {
  const PaintScope paint(Window());
  RECT client{};
  GetClientRect(Window(), &client);
  FillRect(paint.Dc(), &client, brush_.get());
}

void HighlightFrame::OnTimer() {
  if (++phase_ < kPhases) {
    if (phase_ % 2 == 0) {
      ShowOnTop(Window());
    } else {
      ShowWindow(Window(), SW_HIDE);
    }
    return;
  }
  // Over: nothing is left behind. The object stays, windowless, until the next frame or
  // the desktop's end.
  timer_.reset();
  window_.reset();
}

}  // namespace vantrel::toolkit::win32
