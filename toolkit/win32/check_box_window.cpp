#include "toolkit/win32/check_box_window.h"

namespace vantrel::toolkit::win32 {

ChildWindow::WindowDesign CheckBoxWindow::Design() const {
  // Caption-less: the form's labels say what the box is for.
  return {L"Button", BS_AUTOCHECKBOX | WS_TABSTOP, 0, ""};
}

void CheckBoxWindow::OnCommand(UINT code) {
  if (code != BN_CLICKED) return;
  const bool checked = SendMessageW(Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED;
  box_.UserSetValue(checked ? 1 : 0);
}

}  // namespace vantrel::toolkit::win32
