#include "bench/floor_window.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <system_error>
#include <vector>

#include "common/decimal_text.h"
#include "common/utf.h"
#include "inspector/frm_main_layout.h"
#include "inspector/titles.h"
#include "toolkit/win32/form_font.h"
#include "window_system/window_system.h"

namespace vantrel::bench {
namespace {

using toolkit::win32::UniqueFont;
using toolkit::win32::WindowDc;

constexpr DWORD kFormStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kFormExStyle = WS_EX_TOOLWINDOW;
constexpr UINT_PTR kTimerId = 1;
constexpr UINT kTickMs = 50;
// The inspector's tick counter: its design value, the end of its warm-up, and its cycle
// from -5 to 5 with a forced report at 0.
constexpr int kCounterStart = 10;
constexpr int kEndOfWarmUp = 100;
constexpr int kEndOfCycle = 6;
constexpr int kRestart = -5;
constexpr int kForcedRefresh = 0;

int Pixels(int twips, UINT dpi) {
  return MulDiv(twips, static_cast<int>(dpi), 1440);
}

RECT PixelBox(const toolkit::TwipsRect& box, UINT dpi) {
  const int left = Pixels(box.left, dpi);
  const int top = Pixels(box.top, dpi);
  return RECT{left, top, left + Pixels(box.width, dpi), top + Pixels(box.height, dpi)};
}

// GetProcAddress hands back a generic function pointer; going through void(*)() is the
// conversion compilers accept without a cast-function-type warning.
template <typename Function>
Function User32(const char* name) {
  return reinterpret_cast<Function>(
      reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

UINT DpiOf(HWND window) {
  using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
  static const auto getDpiForWindow = User32<GetDpiForWindowFn>("GetDpiForWindow");
  const UINT dpi = getDpiForWindow != nullptr ? getDpiForWindow(window) : 0;
  return dpi != 0 ? dpi : USER_DEFAULT_SCREEN_DPI;
}

RECT OuterRect(RECT client, UINT dpi) {
  using AdjustForDpiFn = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
  static const auto adjustForDpi = User32<AdjustForDpiFn>("AdjustWindowRectExForDpi");
  if (adjustForDpi != nullptr) {
    adjustForDpi(&client, kFormStyle, FALSE, kFormExStyle, dpi);
  } else {
    AdjustWindowRectEx(&client, kFormStyle, FALSE, kFormExStyle);
  }
  return client;
}

// The inspector's labels: left aligned, wrapping or on one line as their design says.
DWORD AlignmentStyle(const toolkit::LabelArgs& label) {
  const DWORD singleLine = label.wordWrap ? 0 : SS_CENTERIMAGE;
  switch (label.alignment) {
    case toolkit::Alignment::Right:
      return SS_RIGHT | singleLine;
    case toolkit::Alignment::Center:
      return SS_CENTER | singleLine;
    case toolkit::Alignment::Left:
      break;
  }
  return label.wordWrap ? SS_LEFT : SS_LEFTNOWORDWRAP;
}

// A one-line label that marks a cut draws an ellipsis there.
DWORD StaticStyle(const toolkit::LabelArgs& label) {
  const bool ellipsis = label.endEllipsis && !label.wordWrap;
  return AlignmentStyle(label) | (ellipsis ? SS_ENDELLIPSIS : 0);
}

}  // namespace

FloorWindow::FloorWindow(HINSTANCE instance)
    : class_(std::wstring(kFloorWindowClass), instance, Procedure, COLOR_BTNFACE,
             LoadCursorW(nullptr, IDC_ARROW)),
      counter_(kCounterStart) {
  const toolkit::FormArgs design = inspector::MainFormDesign();
  const std::wstring caption = ToWide(design.caption);
  window_.reset(CreateWindowExW(kFormExStyle, class_.Name().c_str(), caption.c_str(), kFormStyle, 0,
                                0, 0, 0, nullptr, nullptr, instance, this));
  if (!window_) {
    throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                            "CreateWindowExW");
  }
  dpi_ = DpiOf(window_.get());
  const toolkit::TwipsPoint origin = design.clientOrigin.value_or(toolkit::TwipsPoint{});
  const RECT client{Pixels(origin.x, dpi_), Pixels(origin.y, dpi_),
                    Pixels(origin.x + design.clientWidth, dpi_),
                    Pixels(origin.y + design.clientHeight, dpi_)};
  const RECT outer = OuterRect(client, dpi_);
  SetWindowPos(window_.get(), HWND_TOPMOST, outer.left, outer.top, outer.right - outer.left,
               outer.bottom - outer.top, SWP_NOACTIVATE);

  // The inspector's font: its design size, made as much smaller as its widest figures need.
  const std::vector<toolkit::win32::WholeText> widest =
      toolkit::win32::WidestTexts(inspector::kLabel1Design);
  font_ = toolkit::win32::MakeFont(design.font,
                                   toolkit::win32::FittedFontHeight(design.font, dpi_, widest));
  CreateLabels(instance);
  SetTimer(window_.get(), kTimerId, kTickMs, nullptr);
}

FloorWindow::~FloorWindow() {
  if (window_) SetWindowLongPtrW(window_.get(), GWLP_USERDATA, 0);
}

void FloorWindow::CreateLabels(HINSTANCE instance) {
  // The inspector makes its later labels first, so that an earlier one lies below a later
  // one where their boxes overlap; the same z-order here.
  for (std::size_t i = kFloorLabels; i-- > 0;) {
    const toolkit::LabelArgs& design = inspector::kLabel1Design[i];
    boxes_[i] = PixelBox(design.box, dpi_);
    texts_[i] = ToWide(design.caption);
    const RECT& box = boxes_[i];
    labels_[i] = CreateWindowExW(
        0, L"Static", texts_[i].c_str(), WS_CHILD | WS_VISIBLE | StaticStyle(design), box.left,
        box.top, box.right - box.left, box.bottom - box.top, window_.get(),
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(inspector::kLabel1FirstId + i)), instance,
        nullptr);
    if (labels_[i] == nullptr) {
      throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                              "CreateWindowExW Static");
    }
    SendMessageW(labels_[i], WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
  }
}

void FloorWindow::Show() const {
  ShowWindow(window_.get(), SW_SHOW);
}

void FloorWindow::Tick() {
  ++counter_;
  if (counter_ == kEndOfWarmUp) {
    SetWindowTextW(window_.get(), ToWide(inspector::IdleTitle()).c_str());
    counter_ = kRestart;
  }
  if (counter_ == kEndOfCycle) counter_ = kRestart;

  POINT cursor{};
  GetCursorPos(&cursor);
  const HWND hit = WindowFromPoint(cursor);
  if (hit != shown_ || counter_ == kForcedRefresh) {
    shown_ = hit;
    Report(hit);
  }
}

void FloorWindow::Report(HWND window) {
  // The inspector's queries in its order: text, class, rectangle, then the parent count,
  // which asks twice per step and once more at the top.
  std::array<wchar_t, window_system::kTextBufferLength> text{};
  if (GetWindowTextW(window, text.data(), window_system::kTextQueryCount) == 0) text[0] = L'\0';
  std::array<wchar_t, window_system::kTextBufferLength> className{};
  if (GetClassNameW(window, className.data(), window_system::kTextQueryCount) == 0)
    className[0] = L'\0';
  RECT rect{};
  GetWindowRect(window, &rect);
  int parents = 0;
  for (HWND current = window; GetParent(current) != nullptr;) {
    current = GetParent(current);
    if (++parents > 100) break;  // a loop, or a chain too long to be one
  }

  const std::int64_t height = std::int64_t{rect.bottom} - rect.top;
  const std::int64_t width = std::int64_t{rect.right} - rect.left;
  const std::string handle = PadNumber(static_cast<std::int32_t>(HandleToLong(window)), 4);
  Write(0, L" Window Handle: " + std::wstring(handle.begin(), handle.end()));
  Write(2, L" Window Text: " + std::wstring(text.data()));
  Write(3, L"Classname: " + std::wstring(className.data()));
  Write(4, L"Left: " + std::to_wstring(rect.left));
  Write(5, L"Top: " + std::to_wstring(rect.top));
  Write(6, L"Height: " + std::to_wstring(height));
  Write(7, L" Width: " + std::to_wstring(width));
  Write(8, L"Right: " + std::to_wstring(rect.right));
  Write(9, L"Bottom: " + std::to_wstring(rect.bottom));
  Write(1, L"Pixel Count: " + std::to_wstring(height * width));
  Write(10, L"Parent Count: " + std::to_wstring(parents));
}

void FloorWindow::Write(std::size_t index, std::wstring_view text) {
  if (texts_[index] == text) return;
  texts_[index] = text;
  // The form's background goes over the label's box, then the static draws its new text
  // over that, as it does at once on WM_SETTEXT: one drawing of each, back to back, and no
  // paint messages. The form has no WS_CLIPCHILDREN, so its device context reaches under
  // the label; the strip of a neighbour's box that the box overlaps holds none of its ink.
  FillRect(WindowDc(window_.get()).Get(), &boxes_[index], GetSysColorBrush(COLOR_BTNFACE));
  SetWindowTextW(labels_[index], texts_[index].c_str());
}

LRESULT CALLBACK FloorWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<FloorWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  return self->HandleMessage(window, message, wParam, lParam);
}

// The window is given: during CreateWindowExW it is not yet in window_.
LRESULT FloorWindow::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_TIMER:
      if (wParam == kTimerId) Tick();
      return 0;
    case WM_CTLCOLORSTATIC: {
      const auto label = std::find(labels_.begin(), labels_.end(), reinterpret_cast<HWND>(lParam));
      if (label != labels_.end()) ++paints_[static_cast<std::size_t>(label - labels_.begin())];
      const auto dc = reinterpret_cast<HDC>(wParam);
      SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
      SetBkMode(dc, TRANSPARENT);
      return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == inspector::kMnuExitId) DestroyWindow(window);
      return 0;
    case WM_NCDESTROY:
      // Destroyed, by its close button or the exit command: nothing left to destroy.
      SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      static_cast<void>(window_.release());
      return DefWindowProcW(window, message, wParam, lParam);
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

int RunFloor(HINSTANCE instance) {
  FloorWindow floor(instance);
  floor.Show();
  MSG message{};
  while (floor.Handle() != nullptr && GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}

}  // namespace vantrel::bench
