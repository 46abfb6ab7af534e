/*
 * Moves a form into or out of the topmost windows through the given WindowSystem, leaving its
 * position and size alone.
 */
#include "window_system/mod_gen.h"

namespace vantrel::ModGen {

void SetTopmost(WindowSystem& windows, const toolkit::Form& form) {
  windows.SetWindowPos(form.hWnd(), kHwndTopmost, 0, 0, 0, 0, kSwpNoMove | kSwpNoSize);
}

void ClearTopmost(WindowSystem& windows, const toolkit::Form& form) {
  windows.SetWindowPos(form.hWnd(), kHwndNoTopmost, 0, 0, 0, 0, kSwpNoMove | kSwpNoSize);
}

}  // namespace vantrel::ModGen
