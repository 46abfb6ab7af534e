// The program: the inspector form over the real window manager, until its window closes.
#include <windows.h>

#include "accessibility/win32/win32_accessibility.h"
#include "inspector/frm_main.h"
#include "toolkit/win32/win32_desktop.h"
#include "window_system/win32/win32_window_system.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  vantrel::window_system::win32::Win32WindowSystem windows;
  vantrel::accessibility::win32::Win32Accessibility accessibility;
  vantrel::toolkit::win32::Win32Desktop desktop(instance);
  vantrel::frmMain form(windows, accessibility, desktop);
  desktop.Show(form, nullptr);
  return desktop.Run();
}
