// The program: the inspector form over the real window manager, until its window closes.
#include <windows.h>

#include "inspector/frm_main.h"
#include "toolkit/win32/win32_desktop.h"
#include "window_system/win32_window_system.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  vantrel::Win32WindowSystem windows;
  vantrel::toolkit::Win32Desktop desktop(instance);
  vantrel::frmMain form(windows, desktop);
  desktop.Show(form, nullptr);
  return desktop.Run();
}
