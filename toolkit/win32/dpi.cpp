#include "toolkit/win32/dpi.h"

#include <cmath>
#include <cstddef>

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

// Whether [address, address + size) lies wholly in committed memory that can be read
// without a fault, guard pages included.
bool Readable(const void* address, std::size_t size) {
  const auto* at = static_cast<const char*>(address);
  const char* const end = at + size;
  while (at < end) {
    MEMORY_BASIC_INFORMATION region{};
    if (VirtualQuery(at, &region, sizeof(region)) == 0) return false;
    constexpr DWORD kReadable = PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY |
                                PAGE_EXECUTE_READ | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
    if (region.State != MEM_COMMIT || (region.Protect & kReadable) == 0 ||
        (region.Protect & PAGE_GUARD) != 0) {
      return false;
    }
    at = static_cast<const char*>(region.BaseAddress) + region.RegionSize;
  }
  return true;
}

}  // namespace

std::optional<DpiChange> SaneDpiChange(WPARAM wParam, LPARAM lParam) {
  const UINT dpi = LOWORD(wParam);
  if (dpi < kLowestDpi || dpi > kHighestDpi || HIWORD(wParam) != dpi) return std::nullopt;
  // The pointer is the only thing in the message that could fault.
  const auto* suggested = reinterpret_cast<const RECT*>(lParam);
  if (suggested == nullptr || !Readable(suggested, sizeof(RECT))) return std::nullopt;
  const RECT rect = *suggested;
  if (rect.left >= rect.right || rect.top >= rect.bottom) return std::nullopt;
  if (MonitorFromRect(&rect, MONITOR_DEFAULTTONULL) == nullptr) return std::nullopt;
  return DpiChange{dpi, rect};
}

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
