// The bare tick: the least a tracking program does. A topmost tool window where the
// inspector's would be, whose 50 ms timer asks where the cursor is and what window is
// under it, and nothing more. The benchmark weighs vantrel.exe's still-cursor cost
// against it; it takes the inspector's exit command.
#include "bench/bare_tick.h"

#include <windows.h>

#include <string>
#include <system_error>

#include "inspector/frm_main_layout.h"
#include "toolkit/win32/win32_resources.h"

namespace {

constexpr UINT_PTR kTimerId = 1;
constexpr UINT kTickMs = 50;
const wchar_t* const kClassName = vantrel::bench::kBareTickWindowClass.data();

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_TIMER: {
      POINT cursor{};
      GetCursorPos(&cursor);
      WindowFromPoint(cursor);
      return 0;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == vantrel::inspector::kMnuExitId) DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) try {
  const vantrel::toolkit::win32::WindowClass registered(
      kClassName, instance, Procedure, COLOR_BTNFACE, LoadCursorW(nullptr, IDC_ARROW));
  vantrel::toolkit::win32::UniqueWindow window(
      CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kClassName, L"bare tick",
                      WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 10, 26, 280, 80, nullptr,
                      nullptr, instance, nullptr));
  if (!window) return 1;
  SetTimer(window.get(), kTimerId, kTickMs, nullptr);
  MSG message{};
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  // The window has destroyed itself.
  static_cast<void>(window.release());
  return 0;
} catch (const std::system_error&) {
  return 1;  // the class could not be registered
}
