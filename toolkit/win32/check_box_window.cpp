#include "toolkit/win32/check_box_window.h"

namespace vantrel::toolkit::win32 {

ChildWindow::WindowDesign CheckBoxWindow::Design() const {
  // Caption-less: the form's labels say what the box is for. A group of its own, so that
  // the arrow keys, which move the focus within a group, never take it to a box out of view.
  return {L"Button", BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, 0, ""};
}

void CheckBoxWindow::OnCommand(UINT code) {
  if (code != BN_CLICKED) return;
  const bool checked = SendMessageW(Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED;
  box_.UserSetValue(checked ? 1 : 0);
}

}  // namespace vantrel::toolkit::win32
