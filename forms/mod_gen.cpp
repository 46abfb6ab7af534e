#include "forms/mod_gen.h"

namespace vantrel::ModGen {

void SetTopmost(window_system::WindowSystem& windows, const toolkit::Form& form) {
  windows.SetWindowPos(form.hWnd(), window_system::kHwndTopmost, 0, 0, 0, 0,
                       window_system::kSwpNoMove | window_system::kSwpNoSize);
}

void ClearTopmost(window_system::WindowSystem& windows, const toolkit::Form& form) {
  windows.SetWindowPos(form.hWnd(), window_system::kHwndNoTopmost, 0, 0, 0, 0,
                       window_system::kSwpNoMove | window_system::kSwpNoSize);
}

}  // namespace vantrel::ModGen
