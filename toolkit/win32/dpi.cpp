#include "toolkit/win32/dpi.h"

#include <cmath>

namespace vantrel::toolkit::win32 {
namespace {

// GetProcAddress hands back a generic function pointer; going through void(*)() is the
// conversion compilers accept without a cast-function-type warning.
template <typename Function>
Function Lookup(HMODULE module, const char* name) {
  if (module == nullptr) return nullptr;
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

UINT ScreenDpi() {
  const HDC screen = GetDC(nullptr);
  const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
  if (screen != nullptr) ReleaseDC(nullptr, screen);
  return dpi > 0 ? static_cast<UINT>(dpi) : USER_DEFAULT_SCREEN_DPI;
}

}  // namespace

int FontHeight(double points, UINT dpi) {
  // Hundredths of a point keep sizes like 8.25 exact; MulDiv rounds to the nearest pixel.
  const int hundredths = static_cast<int>(std::lround(points * 100));
  return -MulDiv(hundredths, static_cast<int>(dpi), kPointsPerInch * 100);
}

DpiApi::DpiApi() {
  const HMODULE user32 = GetModuleHandleW(L"user32.dll");
  getDpiForWindow_ = Lookup<GetDpiForWindowFn>(user32, "GetDpiForWindow");
  adjustWindowRectExForDpi_ =
      Lookup<AdjustWindowRectExForDpiFn>(user32, "AdjustWindowRectExForDpi");
  setProcessDpiAwarenessContext_ =
      Lookup<SetProcessDpiAwarenessContextFn>(user32, "SetProcessDpiAwarenessContext");
}

void DpiApi::BecomePerMonitorAware() const {
  if (setProcessDpiAwarenessContext_ != nullptr) {
    setProcessDpiAwarenessContext_(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
  }
}

UINT DpiApi::ForWindow(HWND window) const {
  if (getDpiForWindow_ != nullptr) {
    const UINT dpi = getDpiForWindow_(window);
    if (dpi != 0) return dpi;
  }
  return ScreenDpi();
}

RECT DpiApi::OuterRect(const RECT& client, DWORD style, DWORD exStyle, UINT dpi) const {
  RECT outer = client;
  if (adjustWindowRectExForDpi_ != nullptr) {
    adjustWindowRectExForDpi_(&outer, style, FALSE, exStyle, dpi);
  } else {
    AdjustWindowRectEx(&outer, style, FALSE, exStyle);
  }
  return outer;
}

}  // namespace vantrel::toolkit::win32
