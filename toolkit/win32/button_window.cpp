#include "toolkit/win32/button_window.h"

namespace vantrel::toolkit::win32 {

ChildWindow::WindowDesign ButtonWindow::Design() const {
  // Never BS_DEFPUSHBUTTON: Enter presses no button.
  return {L"Button", BS_PUSHBUTTON | WS_TABSTOP, 0, button_.Caption()};
}

void ButtonWindow::OnCommand(UINT code) {
  if (code == BN_CLICKED) button_.RaiseClick();
}

}  // namespace vantrel::toolkit::win32
